#include "maps/ui/can_frame_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/choice_delegate.h"
#include "app/ui/edit_grid.h"
#include "maps/ui/list_choices.h"
#include "app/user_prompt.h"

namespace gw {

using can_frames::Direction;

namespace {

// The language texts of the two frame dialogs.
struct FrameTexts {
    int subtitle, title, firstButton, deleteQuestion;
};
constexpr FrameTexts kReceiveFrameTexts{990, 991, 992, 1010};
constexpr FrameTexts kSendFrameTexts{1037, 1038, 1039, 1058};

struct InfoTexts {
    // ok, firstRow and firstTail start runs: Cancel is ok + 1, and each byte row has one text
    // before and one after its combo box. For received frames the rows use 1020 to 1027, the tails
    // 1028 to 1035, and 1036 follows as the text for an unused byte.
    int subtitle, title, ok, cobIds, bytes, firstRow, firstTail, notInUse;
};
constexpr InfoTexts kReceiveInfoTexts{1014, 1015, 1016, 1018, 1019, 1020, 1028, 1036};
constexpr InfoTexts kSendInfoTexts{1059, 1060, 1061, 1063, 1064, 1065, 1073, 1081};

const char *name(Direction d, const char *receive, const char *send)
{
    return d == Direction::Receive ? receive : send;
}

} // namespace

CanFramesDialog::CanFramesDialog(AppContext &context, UserPrompt &prompt, Direction direction, QWidget *parent)
    : DialogFrame(context, QLatin1String(name(direction, "receiveFramesDialog", "sendFramesDialog")), parent),
      m_context(context),
      m_prompt(prompt),
      m_direction(direction),
      m_grid(can_frames::makeGrid(direction)),
      m_csv(*this, context, prompt)
{
    m_framesGrid = new EditGrid(m_grid, context.clipboard, context.language, prompt, this);
    m_framesGrid->setObjectName(QStringLiteral("framesGrid"));
    m_framesGrid->setRowOperations(EditGrid::RowOperations::PlainWholeRows);
    for (int k = 0; k < kCanFrameDefBytes; ++k)
        m_framesGrid->setColumnHidden(can_frames::firstMappingColumn(direction) - 1 + k, true);
    offerListChoices(*m_framesGrid, csvList());
    m_framesGrid->setMinimumHeight(400);
    body()->addWidget(m_framesGrid);

    m_deleteRowButton = addButton(QStringLiteral("deleteRowButton"), QStyle::SP_TrashIcon);
    m_insertRowButton = addButton(QStringLiteral("insertRowButton"), QStyle::SP_FileDialogNewFolder);
    m_copyRowButton = addButton(QStringLiteral("copyRowButton"), QStyle::SP_FileDialogDetailedView);
    m_pasteRowButton = addButton(QStringLiteral("pasteRowButton"), QStyle::SP_FileDialogContentsView);
    QPushButton *exportButton = nullptr;
    QPushButton *importButton = nullptr;
    addCsvButtons(exportButton, importButton);
    connect(exportButton, &QPushButton::clicked, this, [this] { m_csv.exportList(csvList(), m_grid); });
    connect(importButton, &QPushButton::clicked, this, [this] {
        m_csv.importList(
            csvList(), m_grid, [this] { m_framesGrid->changedByDialog(); },
            [this] {
            const QString failed = can_frames::checkFailure(m_grid, m_direction, m_context.language);
            return failed.isEmpty() ? QStringList() : QStringList{failed};
            });
    });
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    connect(m_deleteRowButton, &QPushButton::clicked, m_framesGrid, &EditGrid::deleteRow);
    connect(m_insertRowButton, &QPushButton::clicked, m_framesGrid, &EditGrid::insertRow);
    connect(m_copyRowButton, &QPushButton::clicked, m_framesGrid, &EditGrid::copyRow);
    connect(m_pasteRowButton, &QPushButton::clicked, m_framesGrid, &EditGrid::pasteRow);
    connect(m_framesGrid, &EditGrid::gridChanged, this, &CanFramesDialog::markChanged);
    applyTexts();
    guardChanges(prompt);
}

// The frames of the slave shown, as their list moves through CSV files.
map_lists::MapList CanFramesDialog::csvList() const
{
    const QString name = m_direction == Direction::Receive ? QStringLiteral("can-receive") : QStringLiteral("can-send");
    return map_lists::find(m_context, name).value_or(map_lists::MapList{});
}

CanFramesDialog::~CanFramesDialog()
{
    // The grid shows a table that is a member of this class: it must go
    // before the members do, not with the base class.
    delete m_framesGrid;
}

void CanFramesDialog::applyTexts()
{
    const FrameTexts &x = m_direction == Direction::Receive ? kReceiveFrameTexts : kSendFrameTexts;
    const auto t = [this](int index) { return m_context.text(index); };
    setSubtitle(t(x.subtitle));
    setWindowTitle(t(x.title) + QString::number(m_address));
    QPushButton *buttons[] = {m_okButton,        m_cancelButton,  m_deleteRowButton,
                              m_insertRowButton, m_copyRowButton, m_pasteRowButton};
    for (int i = 0; i < 6; ++i)
        buttons[i]->setText(t(x.firstButton + i));
    for (int c = 0; c < can_frames::firstMappingColumn(m_direction); ++c)
        m_grid.setText(0, c, t(can_frames::headingText(m_direction, c)));
    m_framesGrid->setActionTexts(t(x.firstButton + 2), t(x.firstButton + 3), t(x.firstButton + 4), t(x.firstButton + 5));
    m_framesGrid->setDeleteQuestion(t(x.deleteQuestion));
    m_framesGrid->refresh();
    fitColumns();
}

// Every column as wide as its heading and its longest text (the frame
// types in full, in their drop-down lists); the Mnemonic takes the rest.
void CanFramesDialog::fitColumns()
{
    const bool receive = m_direction == Direction::Receive;
    QMap<int, QStringList> samples{
        {can_frames::ReceiveCobIdColumn, {QStringLiteral("0x1FFFFFFF")}},
        {can_frames::ReceiveTypeColumn, {can_frames::standardType(), can_frames::extendedType()}},
        {can_frames::ReceiveDimensionColumn, {QStringLiteral("8")}},
    };
    if (receive)
        samples.insert(can_frames::ReceiveTimeOutColumn, {QStringLiteral("65535")});
    else {
        samples.insert(can_frames::SendFrameTypeColumn, {can_frames::onDataChange(), can_frames::onTimer()});
        samples.insert(can_frames::SendTimerColumn, {QStringLiteral("65535")});
    }
    m_framesGrid->fitColumns(samples,
                             receive ? int(can_frames::ReceiveMnemonicColumn) : int(can_frames::SendMnemonicColumn));
}

void CanFramesDialog::prepare(const Slave &slave)
{
    m_address = slave.address;
    can_frames::fillGrid(m_grid, slave, m_direction);
    m_framesGrid->setDoCopy(false);
    m_framesGrid->refresh();
    m_framesGrid->setCurrentGridRow(1);
    // Stands after the filling because gridChanged leads to markChanged; the rows just taken from
    // the slave must not count as the user's edits.
    markUnchanged();
    // The address is part of the window title, so the texts are set again for each slave.
    applyTexts();
}

bool CanFramesDialog::edit(Slave &slave)
{
    prepare(slave);
    if (exec() != QDialog::Accepted)
        return false;
    // Reached only after an OK, and confirm has then already checked the grid. On Cancel the slave
    // is not touched.
    can_frames::storeGrid(m_grid, slave, m_direction);
    return true;
}

void CanFramesDialog::confirm()
{
    // Only checks and closes. Storing is left to edit, which holds the slave; a failed check keeps
    // the dialog open with the rows as entered.
    if (const QString failed = can_frames::checkFailure(m_grid, m_direction, m_context.language); !failed.isEmpty()) {
        m_prompt.error(failed);
        return;
    }
    accept();
}

CanFrameInfoDialog::CanFrameInfoDialog(AppContext &context, UserPrompt &prompt, Direction direction, QWidget *parent)
    : DialogFrame(context, QLatin1String(name(direction, "receiveInfoDialog", "sendInfoDialog")), parent),
      m_context(context),
      m_direction(direction)
{
    auto *row = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    m_cobIdLabel = new QLabel(this);
    m_cobIdList = new QListWidget(this);
    m_cobIdList->setObjectName(QStringLiteral("cobIdList"));
    m_cobIdLabel->setBuddy(m_cobIdList);
    left->addWidget(m_cobIdLabel);
    left->addWidget(m_cobIdList, 1);
    row->addLayout(left);

    auto *right = new QVBoxLayout;
    m_bytesLabel = new QLabel(this);
    right->addWidget(m_bytesLabel);
    auto *bytes = new QGridLayout;
    for (int k = 0; k < kCanFrameDefBytes; ++k) {
        m_byteLabels[size_t(k)] = new QLabel(this);
        m_byteCombos[size_t(k)] = new QComboBox(this);
        m_byteCombos[size_t(k)]->setObjectName(QStringLiteral("byteCombo%1").arg(k + 1));
        m_byteCombos[size_t(k)]->setMinimumWidth(110);
        m_byteTails[size_t(k)] = new QLabel(this);
        m_byteLabels[size_t(k)]->setBuddy(m_byteCombos[size_t(k)]);
        bytes->addWidget(m_byteLabels[size_t(k)], k, 0);
        bytes->addWidget(m_byteCombos[size_t(k)], k, 1);
        bytes->addWidget(m_byteTails[size_t(k)], k, 2);
        // activated is sent only when the user picks an entry, not when code fills the combo box
        // or sets its index, so showFrame does not end up in chooseByte. k is captured by value,
        // which ties each combo box to its own byte.
        connect(m_byteCombos[size_t(k)], &QComboBox::activated, this, [this, k] { chooseByte(k); });
    }
    right->addLayout(bytes);
    right->addStretch(1);
    row->addLayout(right, 1);
    body()->addLayout(row, 1);
    connect(m_cobIdList, &QListWidget::currentRowChanged, this, &CanFrameInfoDialog::showFrame);

    // OK accepts without a check: the combo boxes offer only numbers in range, None, or a number
    // that was already stored.
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { accept(); });
    applyTexts();
    guardChanges(prompt);
}

void CanFrameInfoDialog::applyTexts()
{
    const InfoTexts &x = m_direction == Direction::Receive ? kReceiveInfoTexts : kSendInfoTexts;
    const auto t = [this](int index) { return m_context.text(index); };
    setSubtitle(t(x.subtitle));
    setWindowTitle(t(x.title) + QString::number(m_address));
    m_okButton->setText(t(x.ok));
    m_cancelButton->setText(t(x.ok + 1));
    m_cobIdLabel->setText(t(x.cobIds));
    m_bytesLabel->setText(t(x.bytes));
    for (int k = 0; k < kCanFrameDefBytes; ++k) {
        m_byteLabels[size_t(k)]->setText(t(x.firstRow + k));
        m_byteTails[size_t(k)]->setText(t(x.firstTail + k));
    }
    // Rebuilds the rows of the current frame, since the text for unused bytes sits inside the
    // combo boxes. With no frame selected, all rows come out disabled.
    showFrame(m_shown);
}

void CanFrameInfoDialog::prepare(const Slave &slave)
{
    m_address = slave.address;
    m_mappings = can_frames::mappings(slave, m_direction);
    m_offered = can_frames::offeredByteCount(slave, m_direction);
    // The old index belongs to the previous slave's list. It is reset so that showFrame, called by
    // applyTexts below, does not show a frame before one is selected.
    m_shown = -1;
    markUnchanged();
    {
        // Clearing the list would otherwise send currentRowChanged and call showFrame while the
        // list is only half rebuilt.
        const QSignalBlocker blocker(m_cobIdList);
        m_cobIdList->clear();
        for (const can_frames::FrameMapping &m : m_mappings)
            m_cobIdList->addItem(m.cobId);
    }
    applyTexts();
    // Selecting the first row sends currentRowChanged, and that fills the byte rows through
    // showFrame. A slave without frames keeps the disabled rows set up by applyTexts.
    if (!m_mappings.isEmpty())
        m_cobIdList->setCurrentRow(0);
}

bool CanFrameInfoDialog::edit(Slave &slave)
{
    prepare(slave);
    if (exec() != QDialog::Accepted)
        return false;
    // The choices for all frames were collected in m_mappings, not only those of the frame shown
    // last, so one OK stores them together.
    can_frames::storeMappings(m_mappings, slave, m_direction);
    return true;
}

// The eight rows of a frame: bytes in use offer "None" and the PROFIBUS
// byte numbers; the others are disabled and not in use.
void CanFrameInfoDialog::showFrame(int index)
{
    // An index outside the list, such as the -1 Qt sends when no row is current, becomes -1 and
    // means that no frame is shown.
    m_shown = index >= 0 && index < m_mappings.size() ? index : -1;
    const InfoTexts &x = m_direction == Direction::Receive ? kReceiveInfoTexts : kSendInfoTexts;
    for (int k = 0; k < kCanFrameDefBytes; ++k) {
        QComboBox *combo = m_byteCombos[size_t(k)];
        const QSignalBlocker blocker(combo);
        combo->clear();
        if (m_shown < 0 || !m_mappings[m_shown].inUse(k)) {
            combo->addItem(m_context.text(x.notInUse));
            combo->setEnabled(false);
            // Clears a number left on an unused byte, in the working copy only; the slave gets it
            // through storeMappings after OK.
            if (m_shown >= 0)
                m_mappings[m_shown].bytes[size_t(k)] = 0;
            continue;
        }
        combo->setEnabled(true);
        combo->addItem(QStringLiteral("None"));
        // None sits at index 0, so number p lands at index p, and the selection below can use the
        // byte number as the index.
        for (int p = 1; p <= m_offered; ++p)
            combo->addItem(QString::number(p));
        const int byte = m_mappings[m_shown].bytes[size_t(k)];
        if (byte > m_offered)
            combo->addItem(QString::number(byte)); // kept as stored until the user chooses another
        // With 4 bytes offered and 6 stored, the entries are None, 1 to 4 and 6. The 6 is the last
        // one, at index 5, so the index is taken from the count and not from the number.
        combo->setCurrentIndex(byte > m_offered ? combo->count() - 1 : byte);
    }
}

void CanFrameInfoDialog::chooseByte(int k)
{
    // Without a shown frame, m_shown is -1 and must not be used as an index into the mappings.
    if (m_shown < 0)
        return;
    const QString text = m_byteCombos[size_t(k)]->currentText();
    // The number is read from the text, because index and number differ for a stored value beyond
    // those offered: in the example above, index 5 means byte 6. None is recognised by its index
    // and stored as 0.
    m_mappings[m_shown].bytes[size_t(k)] = m_byteCombos[size_t(k)]->currentIndex() == 0 ? 0 : text.toInt();
    markChanged();
}

} // namespace gw
