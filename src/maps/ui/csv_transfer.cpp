#include "maps/ui/csv_transfer.h"

#include <QDir>
#include <QFileDialog>

#include "app/app_context.h"
#include "app/csv.h"
#include "app/user_prompt.h"

namespace gw {

QString CsvTransfer::chooseFile(bool save)
{
    if (m_choose)
        return m_choose(save);
    const QString filter = QStringLiteral("CSV files (*.csv);;All files (*)");
    return save ? QFileDialog::getSaveFileName(&m_dialog, QStringLiteral("Export CSV"), m_context.projectDir, filter)
                : QFileDialog::getOpenFileName(&m_dialog, QStringLiteral("Import CSV"), m_context.projectDir, filter);
}

void CsvTransfer::exportList(const map_lists::MapList &list, const GridTable &grid)
{
    const QString path = chooseFile(true);
    if (path.isEmpty())
        return;
    const QByteArray bytes = csv::fileBytes(map_lists::table(list, grid));
    if (const FileResult written = saveNamedFile(path, bytes, m_context.projectDir); !written)
        m_prompt.error(written.message);
    else
        m_prompt.information(QStringLiteral("%1 was written to %2").arg(list.title, QDir::toNativeSeparators(path)));
}

void CsvTransfer::importList(const map_lists::MapList &list, GridTable &grid, const std::function<void()> &filled,
                             const std::function<QStringList()> &failingRows)
{
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return;
    const csv::FileRows rows = csv::readFile(path);
    if (!rows.error.isEmpty()) {
        m_prompt.error(rows.error);
        return;
    }
    GridTable result = grid;
    const map_lists::Filled fill = map_lists::fill(list, rows.rows, result);
    if (!fill.failures.isEmpty()) {
        m_prompt.error(QStringLiteral("Nothing was imported:\n") + fill.failures.join(u'\n'));
        return;
    }
    grid = result;
    filled();
    QStringList said = fill.notes;
    if (const QStringList failing = failingRows(); !failing.isEmpty())
        said << QStringLiteral("These rows do not pass the checks of OK yet:") << failing;
    if (!said.isEmpty())
        m_prompt.warning(said.join(u'\n'));
}

} // namespace gw
