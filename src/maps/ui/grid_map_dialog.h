#pragma once

#include <functional>

#include "app/grid_ops.h"
#include "app/xml_file.h"
#include "app/ui/dialog_frame.h"
#include "maps/ui/csv_transfer.h"

namespace gw {

class AppContext;
class EditGrid;
class UserPrompt;

// The frame of the map dialogs that edit one grid of a project file: the
// grid with its row operations, the Delete, Insert, Copy and Paste Row
// buttons, OK and Cancel. Their texts stand alike in each dialog's block of
// the language table: title and subtitle first, then the six captions, then
// the six hints. Every opening reloads the file; OK asks `confirm`.
class GridMapDialog : public DialogFrame {
    Q_OBJECT
public:
    ~GridMapDialog() override;

    // Resets the grid and fills it from the file. A file that cannot be read
    // (or holds more rows than the grid) is reported and false returned: the
    // dialog must not open, so nothing is written over that file.
    virtual bool load() = 0;
    // load, then shows the dialog modally; true after OK.
    bool execute();

    const GridTable &grid() const { return m_grid; }
    // Names the CSV file to write (`save`) or read; empty when none. By
    // default a file dialog asks.
    void setCsvFileChooser(std::function<QString(bool save)> choose) { m_csv.setFileChooser(std::move(choose)); }

protected:
    GridMapDialog(AppContext &context, UserPrompt &prompt, const QString &objectName, GridTable grid,
                  const QString &gridName, int textBase, QWidget *parent);

    // OK: checks, writes the file and accepts, or says why not.
    virtual void confirm() = 0;

    EditGrid *gridView() const { return m_gridView; }
    // The text at `offset` in the dialog's block of the language table.
    QString blockText(int offset) const;
    // Title, subtitle, the buttons' captions and hints, the row actions and
    // the question before a delete (at `deleteQuestion` in the block).
    void applyFrameTexts(int deleteQuestion);
    // The end of load: a file that could not be read is reported and false
    // returned; otherwise `fill` refills the grid, no copy is made yet and
    // row 1 is current.
    bool reloaded(const FileResult &read, const std::function<void()> &fill);
    // The end of OK: accepts once the file is written, else says why not.
    void acceptWritten(const FileResult &written);
    // Adds Export CSV… and Import CSV… for the map list of that name.
    void offerCsv(const QString &listName);

    UserPrompt &m_prompt;
    GridTable m_grid;

private:
    int m_textBase;
    EditGrid *m_gridView = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_deleteRowButton = nullptr;
    QPushButton *m_insertRowButton = nullptr;
    QPushButton *m_copyRowButton = nullptr;
    QPushButton *m_pasteRowButton = nullptr;
    QString m_csvList;
    CsvTransfer m_csv;
};

} // namespace gw
