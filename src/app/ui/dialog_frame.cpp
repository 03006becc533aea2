#include "app/ui/dialog_frame.h"

#include <QApplication>
#include <QFontDatabase>
#include <QIcon>
#include <QIconEngine>
#include <QPainter>
#include <QVariant>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "app/user_prompt.h"

namespace gw {

QString houseStyleSheet()
{
    // A pressed button usually has the mouse over it too. Both rules weigh the same and the later
    // one wins, so :pressed must stay behind :hover.
    return QStringLiteral(
        "QDialog, QWidget#TFDizureduvoeFirmWare { background-color: rgb(248, 247, 237); }"
        "QWidget#P_Title { background-color: rgb(255, 255, 255); border-bottom: 1px solid rgb(200, 196, 180); }"
        "QWidget#P_Button, QWidget#P_Bottom { background-color: rgb(236, 233, 216); border-top: 1px solid rgb(200, 196, 180); }"
        "QLabel#L_SW_Code { color: rgb(128, 128, 128); font-size: 20pt; font-weight: bold; }"
        "QLabel#L_SW_Desc { color: rgb(128, 128, 128); font-weight: bold; }"
        "QPushButton { background-color: rgb(252, 251, 246); border: 1px solid rgb(170, 166, 150); border-radius: 3px;"
        "  padding: 5px 12px; min-height: 20px; }"
        "QPushButton:hover { background-color: rgb(255, 255, 0); }"
        "QPushButton:pressed { background-color: rgb(255, 128, 0); }"
        "QPushButton:focus { border: 1px solid rgb(90, 90, 90); }"
        "QPushButton:disabled { color: rgb(160, 160, 160); }");
}

QFont houseFont()
{
    // Only installed families are named: for one that is not, the font
    // matcher lists every fallback, a noticeable part of a window's start.
    static const QStringList families = [] {
        const QStringList known = QFontDatabase::families();
        QStringList installed;
        for (const QString &family : {QStringLiteral("Verdana"), QStringLiteral("DejaVu Sans")})
            if (known.contains(family, Qt::CaseInsensitive))
                installed << family;
        return installed;
    }();
    QFont font;
    if (!families.isEmpty())
        font.setFamilies(families);
    font.setPointSize(9);
    return font;
}

// Font and style sheet pass down to child widgets, also to ones added later, so a call on the
// top-level window is enough.
void applyHouseStyle(QWidget &window)
{
    window.setFont(houseFont());
    window.setStyleSheet(houseStyleSheet());
}

namespace {

// A standard icon of the style, looked up once per run: each lookup searches
// the icon theme and reads picture files, and a window's buttons share a
// few icons. The icons live as long as the application object.
QIcon standardIcon(QStyle::StandardPixmap which)
{
    // The number of the icon is part of the property name, which gives each standard icon its own
    // slot.
    const QByteArray key = "gwStandardIcon" + QByteArray::number(int(which));
    const QVariant known = qApp->property(key.constData());
    // A property that was not set yields an invalid QVariant. A null icon is stored as a valid
    // one, so even an icon the style lacks is looked up only once.
    if (known.isValid())
        return known.value<QIcon>();
    const QIcon icon = QApplication::style()->standardIcon(which);
    qApp->setProperty(key.constData(), icon);
    return icon;
}

// A button's standard icon, looked up when it is first drawn: a window is
// shown before its buttons are painted, and a dialog may never be.
class DeferredStandardIcon : public QIconEngine {
public:
    explicit DeferredStandardIcon(QStyle::StandardPixmap which) : m_which(which) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, mode, state);
    }
    // QIcon clones its engine when a shared icon is about to be changed. The copy takes along an
    // icon already fetched.
    QIconEngine *clone() const override { return new DeferredStandardIcon(*this); }

private:
    const QIcon &icon()
    {
        if (m_icon.isNull())
            m_icon = standardIcon(m_which);
        return m_icon;
    }

    QStyle::StandardPixmap m_which;
    QIcon m_icon;
};

} // namespace

// The dialog's own controls: as large as they ask to be while the screen
// has the room, scrolled once it has not (a laptop screen less its taskbar).
class DialogFrame::BodyArea : public QScrollArea {
public:
    explicit BodyArea(QWidget *parent) : QScrollArea(parent)
    {
        setObjectName(QStringLiteral("bodyArea"));
        setFrameShape(QFrame::NoFrame);
        setWidgetResizable(true);
        setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    }
    // Room for the vertical scroll bar beside the controls, so that they
    // keep their width when they scroll.
    void setScrolls(bool scrolls)
    {
        if (m_scrolls == scrolls)
            return;
        m_scrolls = scrolls;
        updateGeometry();
    }
    QSize sizeHint() const override { return withBar(widget()->sizeHint()); }
    // The controls changed what they ask for: so does the area, and the
    // dialog's layout asks again.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == widget() && event->type() == QEvent::LayoutRequest)
            updateGeometry();
        return QScrollArea::eventFilter(watched, event);
    }
    QSize minimumSizeHint() const override
    {
        const QSize controls = widget()->minimumSizeHint();
        return withBar(QSize(controls.width(), std::min(controls.height(), 120)));
    }

private:
    QSize withBar(QSize size) const
    {
        if (m_scrolls)
            size.rwidth() += style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, this);
        return size;
    }
    bool m_scrolls = false;
};

QPushButton *makeButton(const QString &objectName, QStyle::StandardPixmap icon, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(objectName);
    // The QIcon takes ownership of the engine, and the parent owns the button.
    button->setIcon(QIcon(new DeferredStandardIcon(icon)));
    button->setCursor(Qt::PointingHandCursor);
    return button;
}

// Uses the area left free by task bars and the frame including its title bar. In a free area of
// 1920 x 1040 at the origin, a frame of 400 x 300 gets its top left corner at (760, 370).
void centreOnScreen(QWidget &window)
{
    const QScreen *screen = window.screen() ? window.screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    QRect frame = window.frameGeometry();
    frame.moveCenter(screen->availableGeometry().center());
    window.move(frame.topLeft());
}

DialogFrame::DialogFrame(const AppContext &context, const QString &objectName, QWidget *parent, TitlePanel titlePanel)
    : QDialog(parent), m_context(context)
{
    setObjectName(objectName);
    setModal(true);
    applyHouseStyle(*this);

    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    if (titlePanel == TitlePanel::Shown) {
        auto *panel = new QWidget(this);
        panel->setObjectName(QStringLiteral("titlePanel"));
        panel->setAttribute(Qt::WA_StyledBackground);
        auto *titleLayout = new QVBoxLayout(panel);
        titleLayout->setContentsMargins(16, 10, 16, 10);
        titleLayout->setSpacing(2);
        m_productCodeLabel = new QLabel(context.variant.configuratorCode(), panel);
        m_productCodeLabel->setObjectName(QStringLiteral("productCodeLabel"));
        m_subtitleLabel = new QLabel(panel);
        m_subtitleLabel->setObjectName(QStringLiteral("subtitleLabel"));
        titleLayout->addWidget(m_productCodeLabel);
        titleLayout->addWidget(m_subtitleLabel);
        outer->addWidget(panel);
    }

    m_bodyArea = new BodyArea(this);
    auto *content = new QWidget(m_bodyArea);
    content->setObjectName(QStringLiteral("bodyControls"));
    m_body = new QVBoxLayout(content);
    m_body->setContentsMargins(16, 12, 16, 12);
    m_bodyArea->setWidget(content);
    outer->addWidget(m_bodyArea, 1);

    auto *buttonPanel = new QWidget(this);
    buttonPanel->setObjectName(QStringLiteral("buttonPanel"));
    buttonPanel->setAttribute(Qt::WA_StyledBackground);
    m_buttons = new QHBoxLayout(buttonPanel);
    m_buttons->setContentsMargins(16, 8, 16, 8);
    m_buttons->addStretch(1);
    outer->addWidget(buttonPanel);
}

QPushButton *DialogFrame::addButton(const QString &objectName, QStyle::StandardPixmap icon)
{
    QPushButton *button = makeButton(objectName, icon, this);
    m_buttons->addWidget(button);
    return button;
}

void DialogFrame::addOkCancelButtons(QPushButton *&ok, QPushButton *&cancel, const std::function<void()> &onOk)
{
    ok = addButton(QStringLiteral("okButton"), QStyle::SP_DialogOkButton);
    cancel = addButton(QStringLiteral("cancelButton"), QStyle::SP_DialogCancelButton);
    ok->setDefault(true);
    // OK does nothing beyond onOk, so onOk has to close the dialog itself, and can leave it open
    // when the input is not acceptable. The connection keeps its own copy of the function and ends
    // with the dialog.
    connect(ok, &QPushButton::clicked, this, onOk);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
}

void DialogFrame::reject()
{
    // The question comes up only if a prompt was set and a change was marked. A refusal returns
    // before the base class closes the dialog and leaves the change mark set.
    if (m_changePrompt && m_changed && !m_changePrompt->question(m_context.text(971)))
        return;
    QDialog::reject();
}

void DialogFrame::setSubtitle(const QString &text)
{
    // Null in a dialog without a title panel, where the call has no effect.
    if (m_subtitleLabel)
        m_subtitleLabel->setText(text);
}

void DialogFrame::addCsvButtons(QPushButton *&exportButton, QPushButton *&importButton)
{
    exportButton = addButton(QStringLiteral("exportCsvButton"), QStyle::SP_DialogSaveButton);
    importButton = addButton(QStringLiteral("importCsvButton"), QStyle::SP_DialogOpenButton);
    exportButton->setText(QStringLiteral("Export CSV\u2026"));
    importButton->setText(QStringLiteral("Import CSV\u2026"));
    exportButton->setToolTip(QStringLiteral("Writes the list shown as a CSV file a spreadsheet opens"));
    importButton->setToolTip(QStringLiteral("Fills the list shown from a CSV file; OK saves it"));
}

void DialogFrame::showEvent(QShowEvent *event)
{
    fitScreen();
    QDialog::showEvent(event);
    centreOnScreen(*this);
    focusFirstGrid();
}

bool DialogFrame::event(QEvent *event)
{
    // Controls shown or hidden change what the dialog asks for: it still
    // fits the screen, and stays on it when it grows.
    if (event->type() == QEvent::LayoutRequest && isVisible())
        fitScreen();
    return QDialog::event(event);
}

void DialogFrame::resizeEvent(QResizeEvent *event)
{
    QDialog::resizeEvent(event);
    const QScreen *screen = this->screen();
    if (isVisible() && screen && !screen->availableGeometry().contains(frameGeometry()))
        centreOnScreen(*this);
}

// At most the height of the screen's free area less the window's frame;
// the controls scroll when they ask for more.
void DialogFrame::fitScreen()
{
    const QScreen *screen = this->screen() ? this->screen() : QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const int frame = isVisible() ? frameGeometry().height() - height() : 0;
    const int limit = screen->availableGeometry().height() - frame;
    const int others = layout()->sizeHint().height() - m_bodyArea->sizeHint().height();
    m_bodyArea->setScrolls(m_bodyArea->widget()->sizeHint().height() > limit - others);
    setMaximumHeight(limit);
    // Controls shown since the dialog was sized get the room they ask for,
    // as far as the screen has it.
    const int wanted = std::min(sizeHint().height(), limit);
    if (height() < wanted)
        resize(std::max(width(), sizeHint().width()), wanted);
}

void DialogFrame::focusFirstGrid()
{
    // A dialog of grids opens with the keyboard in the first cell of the
    // grid shown first, so typing goes straight into it.
    for (EditGrid *grid : findChildren<EditGrid *>())
        if (grid->isVisibleTo(this)) {
            if (!grid->currentIndex().isValid())
                grid->setCurrentIndex(grid->model()->index(0, 0));
            grid->setFocus(Qt::OtherFocusReason);
            return;
        }
}

} // namespace gw
