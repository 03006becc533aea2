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

std::optional<QStringList> CsvTransfer::importList(const map_lists::MapList &list, GridTable &grid)
{
    const QString path = chooseFile(false);
    if (path.isEmpty())
        return std::nullopt;
    QByteArray bytes;
    if (const FileResult read = readWholeFile(path, bytes); !read) {
        m_prompt.error(read.message);
        return std::nullopt;
    }
    const csv::FileRows rows = csv::readFileBytes(bytes);
    if (!rows.error.isEmpty()) {
        m_prompt.error(QDir::toNativeSeparators(path) + QStringLiteral(": ") + rows.error);
        return std::nullopt;
    }
    GridTable filled = grid;
    const map_lists::Filled result = map_lists::fill(list, rows.rows, filled);
    if (!result.failures.isEmpty()) {
        m_prompt.error(QStringLiteral("Nothing was imported:\n") + result.failures.join(u'\n'));
        return std::nullopt;
    }
    grid = filled;
    return result.notes;
}

void CsvTransfer::reportImport(const QStringList &notes, const QStringList &failingRows)
{
    QStringList said = notes;
    if (!failingRows.isEmpty())
        said << QStringLiteral("These rows do not pass the checks of OK yet:") << failingRows;
    if (!said.isEmpty())
        m_prompt.warning(said.join(u'\n'));
}

} // namespace gw
