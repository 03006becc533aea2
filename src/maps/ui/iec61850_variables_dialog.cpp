/*
 * Fills the frame of GridMapDialog with the IEC 61850 variable grid. The constructor prepares an
 * empty grid, its drop-down editors and its texts; load then replaces the rows at each opening,
 * and confirm collects the used rows, checks them and writes them back. All three work on m_grid,
 * whose row 0 holds the headings.
 */
#include "maps/ui/iec61850_variables_dialog.h"

#include "app/app_context.h"
#include "app/ui/choice_delegate.h"
#include "app/ui/edit_grid.h"
#include "maps/ui/list_choices.h"
#include "app/user_prompt.h"
#include "app/value_text.h"
#include "maps/iec61850_variables.h"

namespace gw {

using namespace iec61850;

namespace {

// The text offset (in the dialog's block) of each grid column's heading
// hint, columns 0..10.
constexpr int kHints[ColumnCount] = {-1, 22, 23, 24, 26, 27, 35, 36, 37, 28, 25};

} // namespace

Iec61850VariablesDialog::Iec61850VariablesDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : GridMapDialog(context, prompt, QStringLiteral("iec61850VariablesDialog"), makeGrid(),
                    QStringLiteral("variablesGrid"), kTextBase, parent)
{
    fillGrid(m_grid, {});
    gridView()->setRowOperations(EditGrid::RowOperations::PlainInsertAllColumns, true);
    gridView()->setMinimumSize(900, 400);
    if (const auto list = map_lists::find(context, QStringLiteral("iec61850-variables")))
        offerListChoices(*gridView(), *list);
    offerCsv(QStringLiteral("iec61850-variables"));
    applyTexts();
}

void Iec61850VariablesDialog::applyTexts()
{
    QStringList hints;
    for (int c = 0; c < ColumnCount; ++c) {
        m_grid.setText(0, c, m_context.text(headingText(c)));
        // Column 0 gets no hint, so its -1 is not used and the first hint in the list belongs to
        // column 1: text 1400 + 22 = 1422.
        if (c > 0)
            hints << blockText(kHints[c]);
    }
    gridView()->gridModel()->setHeadingHints(hints);
    applyFrameTexts(31);
    gridView()->fitColumns({{NameColumn, {QStringLiteral("Boiler_Level_01")}},
                            {TypeColumn, types()},
                            {PositionColumn, {QString::number(kLastPosition)}},
                            {StartBitColumn, startBits()},
                            {ConversionColumn, conversions()},
                            {FactorColumn, factorChoices()}},
                           MnemonicColumn);
}

bool Iec61850VariablesDialog::load()
{
    // The lambda borrows loaded, which is enough because reloaded calls it before returning, and
    // only after a good read.
    const VariablesLoad loaded = iec61850::read(m_context.files.iec61850Variables);
    return reloaded(loaded.result, [&] { fillGrid(m_grid, loaded.rows); });
}

void Iec61850VariablesDialog::confirm()
{
    // The same rows are checked and written, so a row that fails the check does not reach the
    // file; the dialog then stays open.
    const QList<VariableRow> rows = usedRows(m_grid);
    if (const QString failed = checkFailure(rows, m_context.language, decimalSeparator()); !failed.isEmpty()) {
        m_prompt.error(failed);
        return;
    }
    acceptWritten(iec61850::write(m_context.files.iec61850Variables, rows));
}

} // namespace gw
