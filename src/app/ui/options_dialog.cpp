#include "app/ui/options_dialog.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/user_prompt.h"
#include "app/version_check.h"

namespace gw {

namespace {

// A hidden control keeps its place: the page does not change size when the
// language slots or page buttons come and go.
void keepPlaceWhenHidden(QWidget *widget)
{
    QSizePolicy policy = widget->sizePolicy();
    policy.setRetainSizeWhenHidden(true);
    widget->setSizePolicy(policy);
}

const QSize kFlagSize(32, 22);

QString linkText(const QString &target, const QString &text)
{
    return QStringLiteral("<a href=\"") + target + QStringLiteral("\">") + text + QStringLiteral("</a>");
}

} // namespace

OptionsDialog::OptionsDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("optionsDialog"), parent),
      m_state(context),
      m_prompt(prompt),
      m_pages(context.folders.languageDir)
{
    // Created before the pages because applyEnablingRule(), which their check boxes trigger, asks
    // it whether a check is running.
    m_checker = new VersionCheck(context.variant, this);
    m_checker->setObjectName(QStringLiteral("versionCheck"));
    connect(m_checker, &VersionCheck::finished, this, &OptionsDialog::checkFinished);

    m_pageStack = new QStackedWidget(this);
    m_pageStack->setObjectName(QStringLiteral("pages"));
    // The page constants serve as stack positions here and as subtitle positions in showPage(), so
    // the three must stay in step.
    m_pageStack->insertWidget(MainPage, buildMainPage());
    m_pageStack->insertWidget(LanguagePage, buildLanguagePage());
    m_pageStack->insertWidget(ConnectionPage, buildConnectionPage());
    body()->addWidget(m_pageStack);

    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    applyTexts();
}

OptionsDialog::~OptionsDialog() = default;

QWidget *OptionsDialog::buildMainPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("mainPage"));
    auto *column = new QVBoxLayout(page);
    m_languageButton = makeButton(QStringLiteral("languageButton"), QStyle::SP_FileDialogListView, page);
    m_connectionButton = makeButton(QStringLiteral("connectionButton"), QStyle::SP_DriveNetIcon, page);
    for (QPushButton *button : {m_languageButton, m_connectionButton}) {
        button->setMinimumWidth(240);
        column->addWidget(button, 0, Qt::AlignHCenter);
    }
    column->addStretch(1);
    connect(m_languageButton, &QPushButton::clicked, this, &OptionsDialog::openLanguagePage);
    connect(m_connectionButton, &QPushButton::clicked, this, &OptionsDialog::openConnectionPage);
    return page;
}

QWidget *OptionsDialog::buildLanguagePage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("languagePage"));
    auto *column = new QVBoxLayout(page);

    m_selectedLanguageLabel = new QLabel(page);
    m_selectedLanguageLabel->setObjectName(QStringLiteral("selectedLanguageLabel"));
    m_selectedLanguageLabel->setStyleSheet(QStringLiteral("font-weight: bold;"));
    column->addWidget(m_selectedLanguageLabel);

    // Each slot is one flat button carrying the flag and the name, so the
    // picture and the name are both clickable, and by keyboard too.
    auto *grid = new QGridLayout;
    for (int k = 0; k < LanguagePages::kSlots; ++k) {
        auto *slot = new QToolButton(page);
        slot->setObjectName(QStringLiteral("languageSlot%1").arg(k));
        slot->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        slot->setAutoRaise(true);
        slot->setIconSize(kFlagSize);
        slot->setCursor(Qt::PointingHandCursor);
        slot->setMinimumWidth(150);
        // Fills two columns row by row: slot 3 lands in row 1, column 1.
        grid->addWidget(slot, k / 2, k % 2);
        // The button knows only its position; slotClicked() looks up the name that fillPage() last
        // put there.
        connect(slot, &QToolButton::clicked, this, [this, k] { slotClicked(k); });
        keepPlaceWhenHidden(slot);
        m_slots << slot;
    }
    column->addLayout(grid);
    column->addStretch(1);

    auto *row = new QHBoxLayout;
    m_languageBackButton = makeButton(QStringLiteral("languageBackButton"), QStyle::SP_ArrowBack, page);
    m_previousPageButton = makeButton(QStringLiteral("previousPageButton"), QStyle::SP_MediaSeekBackward, page);
    m_pageLabel = new QLabel(page);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_nextPageButton = makeButton(QStringLiteral("nextPageButton"), QStyle::SP_MediaSeekForward, page);
    row->addWidget(m_languageBackButton);
    row->addStretch(1);
    row->addWidget(m_previousPageButton);
    row->addWidget(m_pageLabel);
    row->addWidget(m_nextPageButton);
    column->addLayout(row);
    keepPlaceWhenHidden(m_previousPageButton);
    keepPlaceWhenHidden(m_nextPageButton);

    connect(m_languageBackButton, &QPushButton::clicked, this, [this] { showPage(MainPage); });
    // Paging only moves the position inside m_pages; the buttons change when fillPage() reads it.
    connect(m_previousPageButton, &QPushButton::clicked, this, [this] {
        m_pages.prev();
        fillPage();
    });
    connect(m_nextPageButton, &QPushButton::clicked, this, [this] {
        m_pages.next();
        fillPage();
    });
    return page;
}

QWidget *OptionsDialog::buildConnectionPage()
{
    auto *page = new QWidget(this);
    page->setObjectName(QStringLiteral("connectionPage"));
    auto *column = new QVBoxLayout(page);
    m_internetCheck = new QCheckBox(page);
    m_internetCheck->setObjectName(QStringLiteral("internetCheck"));
    m_updateCheckBox = new QCheckBox(page);
    m_updateCheckBox->setObjectName(QStringLiteral("updateCheckBox"));
    m_checkNowButton = makeButton(QStringLiteral("checkNowButton"), QStyle::SP_BrowserReload, page);
    m_checkResultLink = new QLabel(page);
    m_checkResultLink->setObjectName(QStringLiteral("checkResultLink"));
    m_checkResultLink->setOpenExternalLinks(true);
    m_checkResultLink->setTextInteractionFlags(Qt::TextBrowserInteraction);
    // Stays out of sight until checkFinished() has a result to show.
    m_checkResultLink->hide();
    m_connectionBackButton = makeButton(QStringLiteral("connectionBackButton"), QStyle::SP_ArrowBack, page);

    column->addWidget(m_internetCheck);
    column->addWidget(m_updateCheckBox);
    column->addWidget(m_checkNowButton, 0, Qt::AlignLeft);
    column->addWidget(m_checkResultLink);
    column->addStretch(1);
    column->addWidget(m_connectionBackButton, 0, Qt::AlignLeft);

    // toggled also fires when code changes the tick, so the rule holds after setChecksFromFlags()
    // too.
    connect(m_internetCheck, &QCheckBox::toggled, this, &OptionsDialog::applyEnablingRule);
    connect(m_updateCheckBox, &QCheckBox::toggled, this, &OptionsDialog::applyEnablingRule);
    connect(m_checkNowButton, &QPushButton::clicked, this, &OptionsDialog::checkForNewVersion);
    connect(m_connectionBackButton, &QPushButton::clicked, this, [this] { showPage(MainPage); });
    return page;
}

void OptionsDialog::applyTexts()
{
    const AppContext &c = m_context;
    setWindowTitle(c.text(367));
    m_languageButton->setText(c.text(369));
    m_connectionButton->setText(c.text(370));
    m_previousPageButton->setText(c.text(374));
    m_previousPageButton->setToolTip(c.text(375));
    m_nextPageButton->setText(c.text(376));
    m_nextPageButton->setToolTip(c.text(377));
    m_internetCheck->setText(c.text(378));
    m_updateCheckBox->setText(c.text(379));
    m_checkNowButton->setText(c.text(380));
    m_languageBackButton->setToolTip(c.text(381));
    m_connectionBackButton->setToolTip(c.text(381));
    m_okButton->setText(c.text(382));
    m_cancelButton->setText(c.text(383));
    // Shows the page already open once more, since that is what writes its subtitle in the new
    // language.
    showPage(static_cast<Page>(m_pageStack->currentIndex()));
    fillPage();
    // Comes last, as the new texts may need more or less room than the old ones.
    fixSize();
}

void OptionsDialog::fixSize()
{
    // Lifts the limits set by the previous call before the new size is worked out and fixed. The
    // width is at least 420: a hint of 380 by 300 gives 420 by 300.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    const QSize size = sizeHint().expandedTo(QSize(420, 0));
    setFixedSize(size);
    // A visible dialog has just changed its size around its old corner, so it is centred again.
    if (isVisible())
        centreOnScreen(*this);
}

void OptionsDialog::showEvent(QShowEvent *event)
{
    // Each showing starts on the main page with the stored flags, so ticks abandoned by Cancel do
    // not come back.
    showPage(MainPage);
    setChecksFromFlags();
    DialogFrame::showEvent(event);
}

// Both accept() and reject() end here, so the running check is stopped whichever way the dialog
// closes.
void OptionsDialog::done(int result)
{
    // A check still running belongs to this showing only.
    m_checker->cancel();
    DialogFrame::done(result);
}

void OptionsDialog::showPage(Page page)
{
    static constexpr int kSubtitles[] = {368, 390, 391};
    m_pageStack->setCurrentIndex(page);
    setSubtitle(m_context.text(kSubtitles[page]));
}

void OptionsDialog::openLanguagePage()
{
    // The languages are loaded before fillPage(), which takes its entries from m_pages.
    m_pages.load();
    fillPage();
    showPage(LanguagePage);
}

void OptionsDialog::openConnectionPage()
{
    // A result from an earlier visit would no longer belong to what the page shows.
    m_checkResultLink->hide();
    setChecksFromFlags();
    showPage(ConnectionPage);
}

void OptionsDialog::setChecksFromFlags()
{
    m_internetCheck->setChecked(m_context.settings.internetEnabled);
    m_updateCheckBox->setChecked(m_context.settings.updateCheckEnabled);
    // Called explicitly because setChecked() sends no signal when the tick already has the wanted
    // value.
    applyEnablingRule();
}

void OptionsDialog::applyEnablingRule()
{
    m_updateCheckBox->setEnabled(m_internetCheck->isChecked());
    m_checkNowButton->setEnabled(m_internetCheck->isChecked() && m_updateCheckBox->isChecked() && !m_checker->isRunning());
}

void OptionsDialog::fillPage()
{
    const LanguagePages::Page page = m_pages.page(m_context.language, m_context.settings.languageName);
    m_selectedLanguageLabel->setText(page.selectedLabel);
    m_pageLabel->setText(page.pageLabel);
    m_previousPageButton->setVisible(page.prevVisible);
    m_nextPageButton->setVisible(page.nextVisible);
    // Rebuilt together with the buttons, so that entry k is always the name shown on slot k. With
    // three entries, slots 0 to 2 are shown and the rest are hidden.
    m_slotNames.clear();
    for (int k = 0; k < m_slots.size(); ++k) {
        QToolButton *slot = m_slots[k];
        if (k >= page.entries.size()) {
            slot->hide();
            continue;
        }
        const LanguagePages::Slot &entry = page.entries[k];
        m_slotNames << entry.name;
        slot->setText(entry.name);
        QPixmap flag;
        // The flag is fitted into 32 by 22 without distortion: a picture of 64 by 32 becomes 32 by
        // 16. If it is missing or cannot be loaded, the slot shows the name alone.
        if (!entry.picture.isEmpty() && flag.load(entry.picture))
            flag = flag.scaled(kFlagSize, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Set even when there is no flag, or the picture of the previous page would remain.
        slot->setIcon(flag.isNull() ? QIcon() : QIcon(flag));
        slot->show();
    }
}

void OptionsDialog::slotClicked(int slot)
{
    // A slot without an entry has no name to look up.
    if (slot >= m_slotNames.size())
        return;
    // This must be a copy: fillPage() clears m_slotNames, and a reference into the list would not
    // survive that.
    const QString name = m_slotNames[slot];
    const AppContext &c = m_context;
    if (!m_prompt.question(c.text(384) + c.settings.languageName + c.text(385) + name + c.text(386)))
        return;
    // The name is stored first because loadLanguage() is given no argument. Listeners are told
    // only after the load, when the texts can be read in the new language. Cancel does not undo
    // this step.
    m_state.settings.languageName = name;
    m_state.loadLanguage();
    emit languageChanged();
    fillPage();
}

void OptionsDialog::checkForNewVersion()
{
    // The button is enabled only while Internet access is ticked.
    if (!m_checker->start(m_internetCheck->isChecked()))
        return;
    // Now that the check is running, this disables the button until checkFinished() applies the
    // rule again.
    applyEnablingRule();
}

void OptionsDialog::checkFinished(bool newer)
{
    if (newer) {
        // The format follows the content: rich text makes the download link clickable, while the
        // other message is shown literally.
        m_checkResultLink->setTextFormat(Qt::RichText);
        m_checkResultLink->setText(linkText(m_context.variant.downloadLink(), m_context.text(388)));
    } else {
        m_checkResultLink->setTextFormat(Qt::PlainText);
        m_checkResultLink->setText(m_context.text(389));
    }
    m_checkResultLink->show();
    applyEnablingRule();
}

void OptionsDialog::confirm()
{
    // The only place where the ticks reach the settings; leaving by Cancel keeps the stored flags.
    m_state.settings.internetEnabled = m_internetCheck->isChecked();
    m_state.settings.updateCheckEnabled = m_updateCheckBox->isChecked();
    accept();
}

} // namespace gw
