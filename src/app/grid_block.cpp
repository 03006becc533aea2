/*
 * Moves rectangular blocks of cells between a GridTable and tab-separated text, leaving quoting
 * and parsing to the csv functions. Copying runs through toText; pasting runs through fromText and
 * then paste, which asks the caller's ColumnRules what each target column takes. The checkStates
 * flag says whether a check column lives in the cells' check state or in their text, and has to
 * match between copy and paste for one grid.
 */
#include "app/grid_block.h"

#include "app/csv.h"

namespace gw::grid_block {

namespace {

QString cellText(const GridTable &grid, int row, int column, bool checkStates)
{
    if (!grid.isCheckColumn(column))
        return grid.text(row, column);
    const bool checked = checkStates ? grid.isChecked(row, column) : readsAsYes(grid.text(row, column));
    return checked ? QStringLiteral("Y") : QStringLiteral("N");
}

// "row 3, “Type”"
QString cellName(const GridTable &grid, int row, int column)
{
    return QStringLiteral("row %1, \u201C%2\u201D").arg(row).arg(grid.text(0, column));
}

// What the cell takes for `text`, or the reason it takes nothing.
struct CellValue {
    QString text;
    std::optional<bool> checked;
    QString refusal;
};

CellValue valueFor(const ColumnRule &rule, const QString &text)
{
    if (rule.checkBox) {
        if (const std::optional<bool> checked = checkValue(text))
            return {*checked ? QStringLiteral("Y") : QStringLiteral("N"), checked, {}};
        return {{}, {}, QStringLiteral("\u201C%1\u201D is no check-box value (Y or N, 1 or 0, x or blank)").arg(text)};
    }
    // A blank skips the list and is stored as it came, even when the list has no blank entry.
    if (!rule.choices || text.trimmed().isEmpty())
        return {text, {}, {}};
    for (const QString &choice : *rule.choices)
        if (choice.compare(text.trimmed(), Qt::CaseInsensitive) == 0)
            return {choice, {}, {}};
    return {{}, {}, QStringLiteral("\u201C%1\u201D is not one of the choices of this column").arg(text)};
}

// "1 row", "3 rows"
QString counted(qsizetype count, const char *noun)
{
    return QStringLiteral("%1 %2%3").arg(count).arg(QLatin1String(noun), count == 1 ? QString() : QStringLiteral("s"));
}

} // namespace

std::optional<bool> checkValue(const QString &text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("y") || t == QLatin1String("1") || t == QLatin1String("x"))
        return true;
    if (t == QLatin1String("n") || t == QLatin1String("0") || t.isEmpty())
        return false;
    return std::nullopt;
}

QString toText(const GridTable &grid, int top, int bottom, const QList<int> &columns, bool checkStates)
{
    QString text;
    for (int r = top; r <= bottom; ++r) {
        QStringList cells;
        for (int c : columns)
            cells << csv::quotedField(cellText(grid, r, c, checkStates), QLatin1Char('\t'));
        // Each row, the last included, gets its line end, so a single empty cell becomes one line
        // end and parses back as one row with one empty cell.
        text += cells.join(QLatin1Char('\t')) + QLatin1Char('\n');
    }
    return text;
}

QList<QStringList> fromText(const QString &text) { return csv::parse(text, QLatin1Char('\t')); }

qsizetype width(const QList<QStringList> &block)
{
    qsizetype columns = 0;
    for (const QStringList &cells : block)
        columns = std::max(columns, cells.size());
    return columns;
}

QString paste(GridTable &grid, int row, const QList<int> &columns, const QList<QStringList> &block, bool checkStates,
              const ColumnRules &rules)
{
    const qsizetype columnCount = width(block);
    const int lastRow = row + static_cast<int>(block.size()) - 1;
    // This check must precede the loops below, since it keeps columns[k] in range. With 11 grid
    // rows and row 9, two block rows end at row 10 and fit; three would end at row 11, outside the
    // grid, and the message reports 2 rows left.
    if (block.isEmpty() || columnCount > columns.size() || !grid.isDataRow(lastRow))
        return QStringLiteral("The block of %1 and %2 does not fit from %3, where the grid has %4 and %5 left")
            .arg(counted(block.size(), "row"), counted(columnCount, "column"),
                 columns.isEmpty() ? QStringLiteral("row %1").arg(row) : cellName(grid, row, columns.first()),
                 counted(grid.rowCount() - row, "row"), counted(columns.size(), "column"));
    // Accepted values are collected here first, so a refusal in a late cell returns before the
    // grid has been touched.
    QList<std::pair<std::pair<int, int>, CellValue>> writes;
    // Rows may differ in length: a row shorter than the widest leaves the remaining cells of its
    // grid row as they were.
    for (int i = 0; i < block.size(); ++i)
        for (int k = 0; k < block[i].size(); ++k) {
            const int column = columns[k];
            CellValue value = valueFor(rules(column), block[i][k]);
            if (!value.refusal.isEmpty())
                return QStringLiteral("Nothing was pasted: at %1, %2").arg(cellName(grid, row + i, column), value.refusal);
            writes.append({{row + i, column}, value});
        }
    for (const auto &[cell, value] : writes) {
        // Without checkStates a check column receives the text "Y" or "N" that valueFor settled
        // on, so a pasted "x" is stored as "Y".
        if (value.checked && checkStates)
            grid.setChecked(cell.first, cell.second, *value.checked);
        else
            grid.setText(cell.first, cell.second, value.text);
    }
    return {};
}

void clear(GridTable &grid, int top, int bottom, const QList<int> &columns)
{
    for (int r = top; r <= bottom; ++r)
        for (int c : columns) {
            // Text and check state are both reset, so the caller need not say which of them the
            // column uses.
            grid.setText(r, c, QString());
            grid.setChecked(r, c, false);
        }
}

} // namespace gw::grid_block
