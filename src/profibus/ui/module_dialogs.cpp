/*
 * Provides the small dialogs for module bytes, user parameters, a module's slot and the watchdog
 * factors, along with the hexadecimal grid that two of them use. A caller fills a dialog through
 * prepare or setFactors, runs it and reads its values once it is accepted. The two byte dialogs
 * number their cells row by row, pass the texts to a reader and keep its outcome in m_result,
 * accepting only when it succeeded.
 */
#include "profibus/ui/module_dialogs.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/user_prompt.h"
#include "profibus/master_options.h"

namespace gw {

namespace {

// A cell nobody has filled has no item. It reads as empty text, the same as a cell holding only
// spaces.
QString cellText(const QTableWidget *grid, int row, int column)
{
    const QTableWidgetItem *item = grid->item(row, column);
    return item ? item->text().trimmed() : QString();
}

// Labels only the rows that exist now, so it has to run again after the number of rows changes.
// byteRowOffset takes the row counted from 1.
void setRowHeadings(QTableWidget *grid)
{
    QStringList headings;
    for (int r = 1; r <= grid->rowCount(); ++r)
        headings << byteRowOffset(r);
    grid->setVerticalHeaderLabels(headings);
}

} // namespace

QTableWidget *makeByteGrid(const QString &objectName, int rows, bool editable, QWidget *parent)
{
    auto *grid = new QTableWidget(rows, kByteGridColumns, parent);
    grid->setObjectName(objectName);
    QStringList headings;
    for (int c = 0; c < kByteGridColumns; ++c)
        headings << hexByte(c);
    grid->setHorizontalHeaderLabels(headings);
    // Columns of 30 and rows of 22 pixels are fixed, because the minimum width here and the
    // heights set by the dialogs are worked out from these numbers.
    grid->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    grid->horizontalHeader()->setDefaultSectionSize(30);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // An editable grid opens a cell on any edit trigger; a read-only one cannot even be selected
    // in.
    grid->setEditTriggers(editable ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    grid->setSelectionMode(editable ? QAbstractItemView::SingleSelection : QAbstractItemView::NoSelection);
    setRowHeadings(grid);
    // With 16 columns this gives 16 * 30 + 50 = 530 pixels: 480 for the cells and 50 for what
    // stands beside them.
    grid->setMinimumWidth(kByteGridColumns * 30 + 50);
    return grid;
}

// ---------------------------------------------------------------------------

ManualModuleDialog::ManualModuleDialog(const AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("manualModuleDialog"), parent), m_prompt(prompt)
{
    m_nameLabel = new QLabel(this);
    m_nameEdit = new QLineEdit(QStringLiteral("E_Desc_Mod"), this);
    m_nameEdit->setObjectName(QStringLiteral("nameEdit"));
    m_configLabel = new QLabel(this);
    // The two rows here are the same two that confirm reads; changing one means changing the
    // other.
    m_configGrid = makeByteGrid(QStringLiteral("configGrid"), 2, true, this);
    // The rows take 44 pixels, to which the height of the heading and 4 more are added, so the
    // grid does not grow with the dialog.
    m_configGrid->setFixedHeight(2 * 22 + m_configGrid->horizontalHeader()->sizeHint().height() + 4);
    body()->addWidget(m_nameLabel);
    body()->addWidget(m_nameEdit);
    body()->addWidget(m_configLabel);
    body()->addWidget(m_configGrid);

    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    applyTexts();
}

void ManualModuleDialog::applyTexts()
{
    // A default title only: prepare puts the caller's in its place, so a later applyTexts would
    // bring the default back.
    setWindowTitle(m_context.text(359));
    setSubtitle(m_context.text(360));
    m_nameLabel->setText(m_context.text(361));
    m_configLabel->setText(m_context.text(362));
    m_okButton->setText(m_context.text(363));
    m_cancelButton->setText(m_context.text(364));
}

void ManualModuleDialog::prepare(const QString &title, const QString &name, const GsdConfigBytes &bytes)
{
    setWindowTitle(title);
    m_nameEdit->setText(name);
    // Without this, bytes from an earlier use would remain behind a shorter list.
    m_configGrid->clearContents();
    // Byte k goes to row k / 16 and column k % 16, so byte 18 lands in row 1, column 2. Bytes from
    // kAddModuleCells on are not shown.
    for (int k = 0; k < std::min(int(bytes.size()), kAddModuleCells); ++k)
        m_configGrid->setItem(k / kByteGridColumns, k % kByteGridColumns,
                              new QTableWidgetItem(hexByte(bytes[static_cast<size_t>(k)])));
}

QString ManualModuleDialog::moduleName() const { return m_nameEdit->text(); }

void ManualModuleDialog::confirm()
{
    m_configGrid->setCurrentItem(nullptr); // commits the cell being typed
    // Collects 32 texts in byte order, empty cells included, so an index in the list is also the
    // byte number: row 1, column 2 is text 18.
    QStringList cells;
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < kByteGridColumns; ++c)
            cells << cellText(m_configGrid, r, c);
    // m_result is replaced even when the reading fails; its errorText then is the index of the
    // message to show.
    m_result = readModuleConfig(cells);
    if (!m_result.ok()) {
        m_prompt.error(m_context.text(m_result.errorText));
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------

ManualParametersDialog::ManualParametersDialog(const AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("manualParametersDialog"), parent), m_prompt(prompt)
{
    m_countLabel = new QLabel(this);
    m_countEdit = new QLineEdit(QStringLiteral("0"), this);
    m_countEdit->setObjectName(QStringLiteral("countEdit"));
    // Lets up to four digits be typed and also allows an empty field, so the number can be deleted
    // and typed anew. Numbers that are too large are cut down in resizeGrid.
    m_countEdit->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("\\d{0,4}")), m_countEdit));
    m_countEdit->setMaximumWidth(80);
    m_bytesLabel = new QLabel(this);
    m_bytesGrid = makeByteGrid(QStringLiteral("bytesGrid"), 1, true, this);
    m_bytesGrid->setMinimumHeight(8 * 22 + 30);
    body()->addWidget(m_countLabel);
    body()->addWidget(m_countEdit);
    body()->addWidget(m_bytesLabel);
    body()->addWidget(m_bytesGrid, 1);
    // Connected after the field got its first "0", so that text does not resize the grid, which
    // starts with one row.
    connect(m_countEdit, &QLineEdit::textChanged, this, &ManualParametersDialog::resizeGrid);

    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    applyTexts();
}

void ManualParametersDialog::applyTexts()
{
    setWindowTitle(m_context.text(352));
    setSubtitle(m_context.text(353));
    m_countLabel->setText(m_context.text(354));
    m_bytesLabel->setText(m_context.text(355));
    m_okButton->setText(m_context.text(356));
    m_cancelButton->setText(m_context.text(357));
}

void ManualParametersDialog::prepare(int count, const std::uint8_t *bytes)
{
    m_countEdit->setText(QString::number(count));
    // Needed although the field's signal calls it too: setting the text already there emits
    // nothing. The rows must exist before the loop below, as an item for a missing row is not
    // taken in.
    resizeGrid();
    m_bytesGrid->clearContents();
    // With null bytes the grid gets its rows but its cells stay empty. Byte 20 goes to row 1,
    // column 4, and bytes from kGsdManualPrmBytesMax on are left out.
    for (int j = 0; bytes && j < std::min(count, kGsdManualPrmBytesMax); ++j)
        m_bytesGrid->setItem(j / kByteGridColumns, j % kByteGridColumns, new QTableWidgetItem(hexByte(bytes[j])));
}

void ManualParametersDialog::resizeGrid()
{
    const UserPrmCount count = userPrmCount(m_countEdit->text());
    // Setting the text runs this method again, nested, for the reduced number. The outer call then
    // goes on with that same number.
    if (count.clamped)
        m_countEdit->setText(QString::number(count.count)); // comes back here once
    // QTableWidget drops the cells of rows taken away, so raising the number again brings those
    // rows back empty.
    m_bytesGrid->setRowCount(userPrmRows(count.count));
    setRowHeadings(m_bytesGrid);
}

void ManualParametersDialog::confirm()
{
    m_bytesGrid->setCurrentItem(nullptr); // commits the cell being typed
    // The reader asks for bytes by number, and the lambda turns number j into a row and column;
    // cells without an item come back as empty text.
    m_result = readUserPrm(m_countEdit->text(),
                           [this](int j) { return cellText(m_bytesGrid, j / kByteGridColumns, j % kByteGridColumns); });
    if (!m_result.ok) {
        m_prompt.error(m_context.text(358));
        return;
    }
    accept();
}

// ---------------------------------------------------------------------------

MoveModuleDialog::MoveModuleDialog(const AppContext &context, QWidget *parent)
    : DialogFrame(context, QStringLiteral("moveModuleDialog"), parent)
{
    m_label = new QLabel(this);
    m_positionCombo = new QComboBox(this);
    m_positionCombo->setObjectName(QStringLiteral("positionCombo"));
    m_positionCombo->setEditable(false);
    body()->addWidget(m_label);
    body()->addWidget(m_positionCombo);
    // The combo box offers nothing but valid slots, so OK needs no check of its own.
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { accept(); });
    applyTexts();
}

void MoveModuleDialog::applyTexts()
{
    setWindowTitle(m_context.text(347));
    setSubtitle(m_context.text(348));
    m_label->setText(m_context.text(349));
    m_okButton->setText(m_context.text(350));
    m_cancelButton->setText(m_context.text(351));
}

void MoveModuleDialog::prepare(int count, int current)
{
    // The dialog can be prepared repeatedly; without this the slots of each use would add up.
    m_positionCombo->clear();
    for (int i = 1; i <= count; ++i)
        m_positionCombo->addItem(QString::number(i));
    // The entry's index is one less than the number shown: current 2 selects "3", and position
    // returns 2 for it. With count 0 the list is empty and position returns -1.
    m_positionCombo->setCurrentIndex(current);
}

int MoveModuleDialog::position() const { return m_positionCombo->currentIndex(); }

// ---------------------------------------------------------------------------

MasterOptionsDialog::MasterOptionsDialog(const AppContext &context, QWidget *parent)
    : DialogFrame(context, QStringLiteral("masterOptionsDialog"), parent)
{
    m_factorLabel = new QLabel(this);
    auto *grid = new QGridLayout;
    m_f1Label = new QLabel(this);
    m_f2Label = new QLabel(this);
    m_times1 = new QLabel(this);
    m_equals = new QLabel(this);
    m_watchdogTimeLabel = new QLabel(this);
    m_watchdogTimeLabel->setObjectName(QStringLiteral("watchdogTimeLabel"));
    m_watchdogTimeLabel->setMinimumWidth(110);
    QFont bold = m_watchdogTimeLabel->font();
    bold.setBold(true);
    m_watchdogTimeLabel->setFont(bold);
    // The initial factors, 30 and 10 in decimal, stand until setFactors replaces them.
    m_factor1Edit = new QLineEdit(QStringLiteral("0x1E"), this);
    m_factor1Edit->setObjectName(QStringLiteral("factor1Edit"));
    m_factor2Edit = new QLineEdit(QStringLiteral("0x0A"), this);
    m_factor2Edit->setObjectName(QStringLiteral("factor2Edit"));
    m_factor1Edit->setMaximumWidth(80);
    m_factor2Edit->setMaximumWidth(80);
    grid->addWidget(m_f1Label, 0, 0);
    grid->addWidget(m_f2Label, 0, 2);
    grid->addWidget(m_factor1Edit, 1, 0);
    grid->addWidget(m_times1, 1, 1);
    grid->addWidget(m_factor2Edit, 1, 2);
    grid->addWidget(m_equals, 1, 3);
    grid->addWidget(m_watchdogTimeLabel, 1, 4);
    // Column 5 holds nothing and takes the spare width, which keeps the factors and the result
    // together on the left.
    grid->setColumnStretch(5, 1);
    body()->addWidget(m_factorLabel);
    body()->addLayout(grid);
    connect(m_factor1Edit, &QLineEdit::textChanged, this, &MasterOptionsDialog::updateResult);
    connect(m_factor2Edit, &QLineEdit::textChanged, this, &MasterOptionsDialog::updateResult);

    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    applyTexts();
}

void MasterOptionsDialog::applyTexts()
{
    setWindowTitle(m_context.text(192));
    setSubtitle(m_context.text(193));
    m_factorLabel->setText(m_context.text(194));
    m_f1Label->setText(m_context.text(195));
    m_f2Label->setText(m_context.text(196));
    m_equals->setText(m_context.text(197));
    m_times1->setText(m_context.text(198));
    m_okButton->setText(m_context.text(199));
    m_cancelButton->setText(m_context.text(200));
    // The result's text depends on the language too, and this call also fills the label for the
    // first time, as the fields got their texts before their signals were connected.
    updateResult();
}

void MasterOptionsDialog::setFactors(const QString &fact1, const QString &fact2)
{
    m_factor1Edit->setText(fact1);
    m_factor2Edit->setText(fact2);
    // Covers the case where both fields already held these texts and so emitted no signal.
    updateResult();
}

QString MasterOptionsDialog::fact1() const { return m_factor1Edit->text(); }
QString MasterOptionsDialog::fact2() const { return m_factor2Edit->text(); }

void MasterOptionsDialog::updateResult()
{
    m_watchdogTimeLabel->setText(watchdogLabel(m_factor1Edit->text(), m_factor2Edit->text(), m_context.language));
}

void MasterOptionsDialog::confirm()
{
    // The dialog stays open until watchdogTime accepts both factors, so after OK fact1 and fact2
    // return texts that have passed it.
    if (watchdogTime(m_factor1Edit->text(), m_factor2Edit->text()))
        accept();
}

} // namespace gw
