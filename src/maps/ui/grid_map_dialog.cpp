/*
 * Builds the shared frame of dialogs that edit one grid of a project file and runs its load, edit
 * and save cycle. execute calls the derived class's load, which ends in reloaded, and shows the
 * dialog only when that succeeded. Changes in the view mark the dialog changed; OK runs the
 * derived confirm, which ends in acceptWritten. Derived constructors must call applyFrameTexts,
 * since the constructor here sets no captions.
 */
#include "maps/ui/grid_map_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "app/user_prompt.h"
#include "profibus/network.h"

namespace gw {

GridMapDialog::GridMapDialog(AppContext &context, UserPrompt &prompt, const QString &objectName, GridTable grid,
                             const QString &gridName, int textBase, QWidget *parent)
    : DialogFrame(context, objectName, parent),
      m_prompt(prompt),
      m_grid(std::move(grid)),
      m_textBase(textBase),
      m_csv(*this, context, prompt)
{
    m_gridView = new EditGrid(m_grid, context.clipboard, context.language, prompt, this);
    m_gridView->setObjectName(gridName);
    m_gridView->horizontalHeader()->setStretchLastSection(true);
    body()->addWidget(m_gridView);

    m_deleteRowButton = addButton(QStringLiteral("deleteRowButton"), QStyle::SP_TrashIcon);
    m_insertRowButton = addButton(QStringLiteral("insertRowButton"), QStyle::SP_FileDialogNewFolder);
    m_copyRowButton = addButton(QStringLiteral("copyRowButton"), QStyle::SP_FileDialogDetailedView);
    m_pasteRowButton = addButton(QStringLiteral("pasteRowButton"), QStyle::SP_FileDialogContentsView);
    // confirm is pure virtual in this class. The lambda puts the call off until a click, when the
    // derived object is complete.
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    connect(m_deleteRowButton, &QPushButton::clicked, m_gridView, &EditGrid::deleteRow);
    connect(m_insertRowButton, &QPushButton::clicked, m_gridView, &EditGrid::insertRow);
    connect(m_copyRowButton, &QPushButton::clicked, m_gridView, &EditGrid::copyRow);
    connect(m_pasteRowButton, &QPushButton::clicked, m_gridView, &EditGrid::pasteRow);
    // Typed rows are not dropped without a question.
    guardChanges(prompt);
    connect(m_gridView, &EditGrid::gridChanged, this, &GridMapDialog::markChanged);
}

GridMapDialog::~GridMapDialog()
{
    // The view shows a table that is a member of this class: it must go
    // before the members do, not with the base class.
    delete m_gridView;
}

bool GridMapDialog::execute() { return load() && exec() == QDialog::Accepted; }

// With a base of 1400, offset 2 reads text 1402.
QString GridMapDialog::blockText(int offset) const { return m_context.text(m_textBase + offset); }

void GridMapDialog::applyFrameTexts(int deleteQuestion)
{
    setWindowTitle(blockText(0));
    setSubtitle(blockText(1));
    // The 6 added below is the number of buttons in this table: OK has caption 2 and hint 8, Paste
    // Row caption 7 and hint 13. A button more or less changes that distance for all of them.
    const std::pair<QPushButton *, int> buttons[] = {{m_okButton, 2},        {m_cancelButton, 3},
                                                     {m_deleteRowButton, 4}, {m_insertRowButton, 5},
                                                     {m_copyRowButton, 6},   {m_pasteRowButton, 7}};
    for (const auto &[button, offset] : buttons) {
        button->setText(blockText(offset));
        button->setToolTip(blockText(offset + 6));
    }
    m_gridView->setActionTexts(blockText(4), blockText(5), blockText(6), blockText(7));
    m_gridView->setDeleteQuestion(blockText(deleteQuestion));
    m_gridView->refresh();
}

bool GridMapDialog::reloaded(const FileResult &read, const std::function<void()> &fill)
{
    // A failed read returns before fill runs, so the grid is not touched.
    if (!read) {
        m_prompt.error(read.message);
        return false;
    }
    fill();
    // Comes after fill, so that changes made while filling do not count as the user's.
    markUnchanged();
    m_gridView->setDoCopy(false);
    m_gridView->refresh();
    // Row 0 holds the headings, so row 1 is the first data row.
    m_gridView->setCurrentGridRow(1);
    return true;
}

void GridMapDialog::offerCsv(const QString &listName)
{
    m_csvList = listName;
    QPushButton *exportButton = nullptr;
    QPushButton *importButton = nullptr;
    addCsvButtons(exportButton, importButton);
    connect(exportButton, &QPushButton::clicked, this, [this] {
        // The list is looked up by name at each click; an unknown name makes the button do
        // nothing.
        if (const std::optional<map_lists::MapList> list = map_lists::find(m_context, m_csvList))
            m_csv.exportList(*list, m_grid);
    });
    connect(importButton, &QPushButton::clicked, this, [this] {
        const std::optional<map_lists::MapList> list = map_lists::find(m_context, m_csvList);
        if (!list)
            return;
        // The failure check refers to the local list, so it may run only while this handler does.
        m_csv.importList(
            *list, m_grid, [this] { m_gridView->changedByDialog(); },
            [this, &list] { return map_lists::rowFailures(m_context, *list, {m_grid}, {}); });
    });
}

void GridMapDialog::acceptWritten(const FileResult &written)
{
    // A failed write keeps the dialog open with the typed rows, so OK can be tried again.
    if (!written) {
        m_prompt.error(written.message);
        return;
    }
    accept();
}

} // namespace gw
