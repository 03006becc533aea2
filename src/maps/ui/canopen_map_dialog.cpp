#include "maps/ui/canopen_map_dialog.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "app/user_prompt.h"
#include "maps/map_lists.h"

namespace gw {

using canopen::MapKind;

namespace {

struct DialogNames {
    // Object names of the dialog and its two grids, the grids in page order.
    const char *dialog;
    std::array<const char *, 2> grids;
};

DialogNames namesOf(MapKind kind)
{
    switch (kind) {
    case MapKind::Pdo:
        return {"pdoAccessDialog", {"receivePdoGrid", "transmitPdoGrid"}};
    case MapKind::SdoClient:
        return {"sdoClientDialog", {"sdoReadGrid", "sdoWriteGrid"}};
    // The server case leaves the switch for the return below it, so the function returns a value
    // on every path.
    case MapKind::SdoServer:
        break;
    }
    return {"sdoServerDialog", {"sdoInReadGrid", "sdoInWriteGrid"}};
}

} // namespace

CanopenMapDialog::CanopenMapDialog(AppContext &context, UserPrompt &prompt, MapKind kind, QWidget *parent)
    : DialogFrame(context, QLatin1String(namesOf(kind).dialog), parent),
      m_context(context),
      m_prompt(prompt),
      m_kind(kind),
      m_grids(canopen::makeGrids(kind)),
      m_csv(*this, context, prompt)
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    for (int i = 0; i < 2; ++i) {
        auto *grid = new EditGrid(m_grids[static_cast<size_t>(i)], context.clipboard, context.language, prompt, this);
        grid->setObjectName(QLatin1String(namesOf(kind).grids[static_cast<size_t>(i)]));
        grid->horizontalHeader()->setStretchLastSection(true);
        m_listGrids[static_cast<size_t>(i)] = grid;
        connect(grid, &EditGrid::gridChanged, this, &CanopenMapDialog::markChanged);
        m_pages->addTab(grid, QString());
    }
    body()->addWidget(m_pages);
    m_deleteRowButton = addButton(QStringLiteral("deleteRowButton"), QStyle::SP_TrashIcon);
    addCsvButtons(m_exportCsvButton, m_importCsvButton);
    connect(m_exportCsvButton, &QPushButton::clicked, this, &CanopenMapDialog::exportCsv);
    connect(m_importCsvButton, &QPushButton::clicked, this, &CanopenMapDialog::importCsv);
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    connect(m_deleteRowButton, &QPushButton::clicked, this,
            [this] { m_listGrids[static_cast<size_t>(m_pages->currentIndex())]->deleteRow(); });
    resize(1000, 560);
    applyTexts();
    guardChanges(prompt);
}

CanopenMapDialog::~CanopenMapDialog()
{
    // The grids show tables that are members of this class: they must go
    // before the members do, not with the base class.
    delete m_pages;
}

void CanopenMapDialog::applyTexts()
{
    const canopen::MapLayout &l = canopen::layout(m_kind);
    const auto t = [this](int index) { return m_context.text(index); };
    setWindowTitle(t(l.titleText));
    setSubtitle(t(l.subtitleText));
    m_okButton->setText(t(l.okText));
    m_cancelButton->setText(t(l.cancelText));
    m_deleteRowButton->setText(t(l.deleteRowText));
    for (size_t i = 0; i < 2; ++i) {
        const canopen::ListLayout &list = l.lists[i];
        m_pages->setTabText(static_cast<int>(i), t(list.pageText));
        for (int c = 0; c <= list.attributes.size(); ++c)
            m_grids[i].setText(0, c, t(list.firstHeadingText + c));
        m_listGrids[i]->setActionTexts(t(l.deleteRowText), QString(), QString(), QString());
        m_listGrids[i]->setDeleteQuestion(t(l.deleteQuestionText));
        m_listGrids[i]->refresh();
        // Every column as wide as its heading; the Mnemonic, last, takes the rest.
        m_listGrids[i]->fitColumns({}, static_cast<int>(list.attributes.size()));
    }
}

bool CanopenMapDialog::load()
{
    // A failed read is reported and ends the loading here, before the changes are reset, and edit
    // then does not show the dialog.
    if (const FileResult loaded = canopen::read(m_kind, canopen::filePath(m_kind, m_context.files), m_grids); !loaded) {
        m_prompt.error(loaded.message);
        return false;
    }
    m_pages->setCurrentIndex(0);
    markUnchanged();
    for (EditGrid *grid : m_listGrids) {
        grid->refresh();
        // Row 0 holds the headings, so the first data row is 1.
        grid->setCurrentGridRow(1);
    }
    return true;
}

bool CanopenMapDialog::edit(const QList<canopen::SlaveSizes> &slaves)
{
    // Must be set before the dialog runs, since confirm reads it during exec. Calling load alone
    // leaves the sizes of the previous edit in place.
    m_slaves = slaves;
    return load() && exec() == QDialog::Accepted;
}

// The list of the current page as the grid shows it, unsaved edits included.
void CanopenMapDialog::exportCsv()
{
    const int page = m_pages->currentIndex();
    m_csv.exportList(map_lists::canopenList(m_context, static_cast<int>(m_kind), page),
                     m_grids[static_cast<size_t>(page)]);
}

// Fills the current page's list from a CSV file: undoable, and saved only
// by OK; the rows that do not pass the checks yet are named.
void CanopenMapDialog::importCsv()
{
    const auto page = static_cast<size_t>(m_pages->currentIndex());
    m_csv.importList(
        map_lists::canopenList(m_context, static_cast<int>(m_kind), static_cast<int>(page)), m_grids[page],
        [this, page] { m_listGrids[page]->changedByDialog(); },
        [this] { return canopen::rowFailures(m_kind, m_grids, m_slaves, m_context.language); });
}

void CanopenMapDialog::confirm()
{
    if (const QString failed = canopen::checkFailure(m_kind, m_grids, m_slaves, m_context.language); !failed.isEmpty()) {
        m_prompt.error(failed);
        return;
    }
    if (const FileResult written = canopen::write(m_kind, canopen::filePath(m_kind, m_context.files), m_grids); !written) {
        m_prompt.error(written.message);
        return;
    }
    accept();
}

} // namespace gw
