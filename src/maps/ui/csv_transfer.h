#pragma once

#include <QStringList>
#include <functional>
#include <optional>

#include "maps/map_lists.h"

class QWidget;

namespace gw {

class AppContext;
class UserPrompt;

// What the Export CSV… and Import CSV… buttons of a grid dialog do with one
// of its lists: the file is asked for (by a file dialog unless a chooser is
// set), written or read, and every outcome said through the prompt.
class CsvTransfer {
public:
    CsvTransfer(QWidget &dialog, const AppContext &context, UserPrompt &prompt)
        : m_dialog(dialog), m_context(context), m_prompt(prompt)
    {}

    // Names the CSV file to write (`save`) or read; empty when none.
    void setFileChooser(std::function<QString(bool save)> choose) { m_choose = std::move(choose); }

    // Writes the list as the grid shows it, unsaved edits included.
    void exportList(const map_lists::MapList &list, const GridTable &grid);
    // Fills `grid` from a CSV file the user names, then calls `filled` (the
    // dialog shows the change) and says the columns left out and the rows
    // `failingRows` names. Nothing changes when no file was chosen or it
    // could not be taken (which is said).
    void importList(const map_lists::MapList &list, GridTable &grid, const std::function<void()> &filled,
                    const std::function<QStringList()> &failingRows);

private:
    QString chooseFile(bool save);

    QWidget &m_dialog;
    const AppContext &m_context;
    UserPrompt &m_prompt;
    std::function<QString(bool)> m_choose;
};

} // namespace gw
