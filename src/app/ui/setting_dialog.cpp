/*
 * Shows the software options on three stacked pages: a main page that leads to a language page and
 * a connection page, each with a button back. The shared settings change at two moments: a
 * confirmed language is stored and loaded immediately, while the two check boxes are copied into
 * the settings on OK. The boxes are filled from the settings again whenever the dialog or the
 * connection page opens. A check on demand reports back through checkFinished(), and one enabling
 * rule decides after each change which controls can be used.
 */
#include "app/ui/setting_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/comon.h"
#include "app/user_prompt.h"
#include "app/version_check.h"

namespace gw {

namespace {

const QSize kFlagSize(32, 22);

QString linkText(const QString &target, const QString &text)
{
    return QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

} // namespace

// m_state is the reference through which this class writes settings; the reads go through m_comon.
TFSetting::TFSetting(Comon &comon, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(comon, QStringLiteral("TFSetting"), parent),
      m_state(comon),
      m_prompt(prompt),
      m_pages(comon.folders.Dir_Language)
{
    // Has to exist before applyEnablingRule() or done() can run, since both use it.
    m_checker = new Check_Version(comon.variant, this);
    m_checker->setObjectName(QStringLiteral("Check_Version"));
    connect(m_checker, &Check_Version::finished, this, &TFSetting::checkFinished);

    P_Pages = new QStackedWidget(this);
    P_Pages->setObjectName(QStringLiteral("P_Pages"));
    // The Page values serve as stack indexes, so the pages are inserted in the order of the enum.
    P_Pages->insertWidget(MainPage, buildMainPage());
    P_Pages->insertWidget(LanguagePage, buildLanguagePage());
    P_Pages->insertWidget(ConnectionPage, buildConnectionPage());
    body()->addWidget(P_Pages);

    Btn_OK = addButton(QStringLiteral("Btn_OK"), QStyle::SP_DialogOkButton);
    Btn_Cancel = addButton(QStringLiteral("Btn_Cancel"), QStyle::SP_DialogCancelButton);
    Btn_OK->setDefault(true);
    connect(Btn_OK, &QPushButton::clicked, this, &TFSetting::Btn_OKClick);
    connect(Btn_Cancel, &QPushButton::clicked, this, &QDialog::reject);
    // Comes last because it sets texts on widgets from all the pages and on both dialog buttons.
    Set_Lang();
}

TFSetting::~TFSetting() = default;

QWidget *TFSetting::buildMainPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("P_Main"));
    auto *column = new QVBoxLayout(page);
    Btn_Language = makeButton(QStringLiteral("Btn_Language"), QStyle::SP_FileDialogListView, page);
    Btn_Connection = makeButton(QStringLiteral("Btn_Connection"), QStyle::SP_DriveNetIcon, page);
    for (QPushButton *button : {Btn_Language, Btn_Connection}) {
        button->setMinimumWidth(240);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    connect(Btn_Language, &QPushButton::clicked, this, &TFSetting::openLanguagePage);
    connect(Btn_Connection, &QPushButton::clicked, this, &TFSetting::openConnectionPage);
    return page;
}

QWidget *TFSetting::buildLanguagePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("P_Language"));
    auto *column = new QVBoxLayout(page);

    L_Selected_Language = new QLabel(page);
    L_Selected_Language->setObjectName(QStringLiteral("L_Selected_Language"));
    L_Selected_Language->setStyleSheet(QStringLiteral("font-weight: bold;"));
    column->addWidget(L_Selected_Language);

    // Each slot is one flat button carrying the flag and the name, so the
    // picture and the name are both clickable, and by keyboard too.
    auto *grid = new QGridLayout;
    // Two columns, filled row by row: slot 3 lands in row 1, column 1. The captured k is also the
    // index into m_slotNames, which is how a click finds its language.
    for (int k = 0; k < LanguagePages::kSlots; ++k) {
        auto *slot = new QToolButton(page);
        slot->setObjectName(QStringLiteral("Btn_Lang%1").arg(k));
        slot->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        slot->setAutoRaise(true);
        slot->setIconSize(kFlagSize);
        slot->setCursor(Qt::PointingHandCursor);
        slot->setMinimumWidth(150);
        grid->addWidget(slot, k / 2, k % 2);
        connect(slot, &QToolButton::clicked, this, [this, k] { slotClicked(k); });
        m_slots << slot;
    }
    column->addLayout(grid);
    column->addStretch(1);

    auto *row = new QHBoxLayout;
    Btn_Back_Language = makeButton(QStringLiteral("Btn_Back_Language"), QStyle::SP_ArrowBack, page);
    Btn_Prev = makeButton(QStringLiteral("Btn_Prev"), QStyle::SP_MediaSeekBackward, page);
    L_Page = new QLabel(page);
    L_Page->setObjectName(QStringLiteral("L_Page"));
    L_Page->setAlignment(Qt::AlignCenter);
    Btn_Next = makeButton(QStringLiteral("Btn_Next"), QStyle::SP_MediaSeekForward, page);
    row->addWidget(Btn_Back_Language);
    row->addStretch(1);
    row->addWidget(Btn_Prev);
    row->addWidget(L_Page);
    row->addWidget(Btn_Next);
    column->addLayout(row);

    connect(Btn_Back_Language, &QPushButton::clicked, this, [this] { showPage(MainPage); });
    // m_pages keeps the current position; fillPage() then redraws the slots and decides whether
    // the two paging buttons are still visible.
    connect(Btn_Prev, &QPushButton::clicked, this, [this] {
        m_pages.prev();
        fillPage();
    });
    connect(Btn_Next, &QPushButton::clicked, this, [this] {
        m_pages.next();
        fillPage();
    });
    return page;
}

QWidget *TFSetting::buildConnectionPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("P_Connection"));
    auto *column = new QVBoxLayout(page);
    CB_Internet = new QCheckBox(page);
    CB_Internet->setObjectName(QStringLiteral("CB_Internet"));
    CB_Update = new QCheckBox(page);
    CB_Update->setObjectName(QStringLiteral("CB_Update"));
    Btn_Check_Update = makeButton(QStringLiteral("Btn_Check_Update"), QStyle::SP_BrowserReload, page);
    LL_Check_Update = new QLabel(page);
    LL_Check_Update->setObjectName(QStringLiteral("LL_Check_Update"));
    // Qt opens the clicked link itself, so no slot handles it. The label stays hidden until a
    // check has a result.
    LL_Check_Update->setOpenExternalLinks(true);
    LL_Check_Update->setTextInteractionFlags(Qt::TextBrowserInteraction);
    LL_Check_Update->hide();
    Btn_Back_Connection = makeButton(QStringLiteral("Btn_Back_Connection"), QStyle::SP_ArrowBack, page);

    column->addWidget(CB_Internet);
    column->addWidget(CB_Update);
    column->addWidget(Btn_Check_Update, 0, Qt::AlignLeft);
    column->addWidget(LL_Check_Update);
    column->addStretch(1);
    column->addWidget(Btn_Back_Connection, 0, Qt::AlignLeft);

    // toggled also fires when code changes a box, so the rule follows setChecked() as well as the
    // user's clicks.
    connect(CB_Internet, &QCheckBox::toggled, this, &TFSetting::applyEnablingRule);
    connect(CB_Update, &QCheckBox::toggled, this, &TFSetting::applyEnablingRule);
    connect(Btn_Check_Update, &QPushButton::clicked, this, &TFSetting::Btn_Check_UpdateClick);
    connect(Btn_Back_Connection, &QPushButton::clicked, this, [this] { showPage(MainPage); });
    return page;
}

void TFSetting::Set_Lang()
{
    const Comon &c = m_comon;
    setWindowTitle(c.text(367));
    Btn_Language->setText(c.text(369));
    Btn_Connection->setText(c.text(370));
    Btn_Prev->setText(c.text(374));
    Btn_Prev->setToolTip(c.text(375));
    Btn_Next->setText(c.text(376));
    Btn_Next->setToolTip(c.text(377));
    CB_Internet->setText(c.text(378));
    CB_Update->setText(c.text(379));
    Btn_Check_Update->setText(c.text(380));
    Btn_Back_Language->setToolTip(c.text(381));
    Btn_Back_Connection->setToolTip(c.text(381));
    Btn_OK->setText(c.text(382));
    Btn_Cancel->setText(c.text(383));
    // Selects the page that is already current, just to renew its subtitle in the new language.
    showPage(static_cast<Page>(P_Pages->currentIndex()));
    // The language page also shows texts that come from m_pages. The test keeps the constructor
    // from filling it before load(), as the main page is current then.
    if (P_Pages->currentIndex() == LanguagePage)
        fillPage();
}

void TFSetting::showEvent(QShowEvent *event)
{
    // Each showing starts on the main page with the stored flags, which drops ticks left over from
    // a cancelled showing.
    showPage(MainPage);
    setChecksFromFlags();
    DialogFrame::showEvent(event);
}

// accept() and reject() both end here, so OK and Cancel alike stop a running check.
void TFSetting::done(int result)
{
    // A check still running belongs to this showing only.
    m_checker->cancel();
    DialogFrame::done(result);
}

void TFSetting::showPage(Page page)
{
    // Text numbers indexed by Page: LanguagePage is 1 and takes 390. A new page needs an entry
    // here at the same position.
    static constexpr int kSubtitles[] = {368, 390, 391};
    P_Pages->setCurrentIndex(page);
    setSubtitle(m_comon.text(kSubtitles[page]));
}

void TFSetting::openLanguagePage()
{
    // Loading comes first because fillPage() shows what m_pages holds; the page appears only after
    // it is filled.
    m_pages.load();
    fillPage();
    showPage(LanguagePage);
}

void TFSetting::openConnectionPage()
{
    // Removes the result of an earlier check. The boxes then return to the stored flags, so ticks
    // survive going back and pressing OK, but not opening this page a second time before OK.
    LL_Check_Update->hide();
    setChecksFromFlags();
    showPage(ConnectionPage);
}

void TFSetting::setChecksFromFlags()
{
    CB_Internet->setChecked(m_comon.settings.Internet_Enabled);
    CB_Update->setChecked(m_comon.settings.Update_Check_Enabled);
    // Called explicitly because setChecked() emits no toggled signal when the box already has that
    // state.
    applyEnablingRule();
}

void TFSetting::applyEnablingRule()
{
    // Disabling the update box does not untick it. With Internet access off and the update box
    // ticked, OK stores false and true, and the choice is still there when access is turned on
    // again.
    CB_Update->setEnabled(CB_Internet->isChecked());
    Btn_Check_Update->setEnabled(CB_Internet->isChecked() && CB_Update->isChecked() && !m_checker->isRunning());
}

void TFSetting::fillPage()
{
    const LanguagePages::Page page = m_pages.page(m_comon.language, m_comon.settings.Language_Name);
    L_Selected_Language->setText(page.selectedLabel);
    L_Page->setText(page.pageLabel);
    Btn_Prev->setVisible(page.prevVisible);
    Btn_Next->setVisible(page.nextVisible);
    m_slotNames.clear();
    for (int k = 0; k < m_slots.size(); ++k) {
        QToolButton *slot = m_slots[k];
        // Entries fill the slots from the front. With 4 entries, the slots from index 4 on are
        // hidden and m_slotNames holds 4 names, so both lists keep matching indexes.
        if (k >= page.entries.size()) {
            slot->hide();
            continue;
        }
        const LanguagePages::Slot &entry = page.entries[k];
        m_slotNames << entry.name;
        slot->setText(entry.name);
        // A missing or unreadable picture leaves this null, and the empty icon then clears the
        // flag of the page shown before. Scaling keeps the proportions: a 64 by 64 picture becomes
        // 22 by 22 within the 32 by 22 box.
        QPixmap flag;
        if (!entry.picture.isEmpty() && flag.load(entry.picture))
            flag = flag.scaled(kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        slot->setIcon(flag.isNull() ? QIcon() : QIcon(flag));
        slot->show();
    }
}

void TFSetting::slotClicked(int slot)
{
    if (slot >= m_slotNames.size())
        return;
    // A copy, because fillPage() clears m_slotNames, and a receiver of languageChanged() may
    // already trigger that through Set_Lang().
    const QString name = m_slotNames[slot];
    const Comon &c = m_comon;
    // Three texts surround the current and the new name to form one question. Answering No leaves
    // everything as it was.
    if (!m_prompt.question(c.text(384) + c.settings.Language_Name + c.text(385) + name + c.text(386)))
        return;
    // The name is stored and the language loaded before the signal, so receivers that re-apply
    // their texts get the new ones. The final fillPage() renews the selected language even if no
    // receiver calls Set_Lang().
    m_state.settings.Language_Name = name;
    m_state.loadLanguage();
    emit languageChanged();
    fillPage();
}

void TFSetting::Btn_Check_UpdateClick()
{
    // The button is enabled only while Internet access is ticked.
    if (!m_checker->start(CB_Internet->isChecked()))
        return;
    // Disables the button while the check runs; checkFinished() applies the rule again.
    applyEnablingRule();
}

void TFSetting::checkFinished(bool newer)
{
    if (newer) {
        // The format is set for each result, since the same label shows either a link or plain
        // words that must not be read as markup.
        LL_Check_Update->setTextFormat(Qt::RichText);
        LL_Check_Update->setText(linkText(m_comon.variant.downloadLink(), m_comon.text(388)));
    } else {
        LL_Check_Update->setTextFormat(Qt::PlainText);
        LL_Check_Update->setText(m_comon.text(389));
    }
    LL_Check_Update->show();
    // For the button to come back, isRunning() must already be false when finished is emitted.
    applyEnablingRule();
}

void TFSetting::Btn_OKClick()
{
    // Takes the boxes as they stand, whichever page is showing and even if the update box is
    // disabled.
    m_state.settings.Internet_Enabled = CB_Internet->isChecked();
    m_state.settings.Update_Check_Enabled = CB_Update->isChecked();
    accept();
}

} // namespace gw
