#include "maps/ui/bacnet_client_dialog.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTabWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/choice_delegate.h"
#include "app/ui/edit_grid.h"
#include "maps/ui/list_choices.h"
#include "app/user_prompt.h"
#include "maps/bacnet_client.h"

namespace gw {

using namespace bacnet_client;

BacnetClientDialog::BacnetClientDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : DialogFrame(context, QStringLiteral("bacnetClientDialog"), parent),
      m_context(context),
      m_prompt(prompt),
      m_readGrid(makeReadGrid()),
      m_writeGrid(makeWriteGrid()),
      m_csv(*this, context, prompt)
{
    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    m_readObjectsGrid = makeGrid(m_readGrid, QStringLiteral("readObjectsGrid"));
    m_writeObjectsGrid = makeGrid(m_writeGrid, QStringLiteral("writeObjectsGrid"));
    m_pages->addTab(m_readObjectsGrid, QString());
    m_pages->addTab(m_writeObjectsGrid, QString());
    body()->addWidget(m_pages);
    // Said where the user works: this map never reaches the device.
    auto *notSent = new QLabel(QStringLiteral("These accesses are kept with the project and checked, but the bank "
                                              "files have no place for them: Update Device does not send them."),
                               this);
    notSent->setObjectName(QStringLiteral("notSentLabel"));
    notSent->setWordWrap(true);
    body()->addWidget(notSent);

    // The variant's lists, made once: both grids take their choices from them.
    for (const map_lists::MapList &list : map_lists::lists(m_context)) {
        if (list.name == QLatin1String("bacnet-client-read"))
            offerListChoices(*m_readObjectsGrid, list);
        else if (list.name == QLatin1String("bacnet-client-write"))
            offerListChoices(*m_writeObjectsGrid, list);
    }
    // The read grid's NByte cells hint at the byte count the property has.
    m_readObjectsGrid->gridModel()->setCellHint([this](int row, int column) {
        if (column != ReadByteCountColumn)
            return QString();
        const QString type = m_readGrid.text(row, ReadObjectTypeColumn).trimmed();
        const QString property = m_readGrid.text(row, ReadPropertyColumn).trimmed();
        if (type.isEmpty() || property.isEmpty())
            return QString();
        const std::optional<int> bytes = expectedByteCount(type, property);
        return bytes ? QString::number(*bytes) : QString();
    });

    m_deleteRowButton = addButton(QStringLiteral("deleteRowButton"), QStyle::SP_TrashIcon);
    m_insertRowButton = addButton(QStringLiteral("insertRowButton"), QStyle::SP_FileDialogNewFolder);
    QPushButton *exportButton = nullptr;
    QPushButton *importButton = nullptr;
    addCsvButtons(exportButton, importButton);
    connect(exportButton, &QPushButton::clicked, this,
            [this] { m_csv.exportList(activeList(), activeGrid() == m_readObjectsGrid ? m_readGrid : m_writeGrid); });
    connect(importButton, &QPushButton::clicked, this, &BacnetClientDialog::importCsv);
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    connect(m_deleteRowButton, &QPushButton::clicked, this, [this] { activeGrid()->deleteRow(); });
    connect(m_insertRowButton, &QPushButton::clicked, this, [this] { activeGrid()->insertRow(); });

    const QScreen *screen = QGuiApplication::primaryScreen();
    resize(screen && screen->size().width() <= 1150 ? 1000 : 1100, 560);
    applyTexts();
    for (EditGrid *grid : {m_readObjectsGrid, m_writeObjectsGrid})
        connect(grid, &EditGrid::gridChanged, this, &BacnetClientDialog::markChanged);
    guardChanges(prompt);
}

BacnetClientDialog::~BacnetClientDialog()
{
    // The grids show tables that are members of this class: they must go
    // before the members do, not with the base class.
    delete m_pages;
}

EditGrid *BacnetClientDialog::makeGrid(GridTable &grid, const QString &objectName)
{
    // The view works on the table it is given by reference, so the table must outlive the view.
    // The destructor relies on the same rule.
    auto *view = new EditGrid(grid, m_context.clipboard, m_context.language, m_prompt, this);
    view->setObjectName(objectName);
    view->horizontalHeader()->setStretchLastSection(true);
    return view;
}

void BacnetClientDialog::applyTexts()
{
    const auto t = [this](int index) { return m_context.text(index); };
    setWindowTitle(t(878));
    setSubtitle(t(879));
    m_okButton->setText(t(880));
    m_cancelButton->setText(t(881));
    m_deleteRowButton->setText(t(882));
    m_insertRowButton->setText(t(883));
    m_pages->setTabText(0, t(884));
    m_pages->setTabText(1, t(885));
    for (int c = 0; c < ReadColumnCount; ++c)
        m_readGrid.setText(0, c, t(headingText(false, c, m_bacnetType)));
    for (int c = 0; c < WriteColumnCount; ++c)
        m_writeGrid.setText(0, c, t(headingText(true, c, m_bacnetType)));
    for (EditGrid *grid : {m_readObjectsGrid, m_writeObjectsGrid}) {
        grid->setActionTexts(t(882), t(883), QString(), QString());
        grid->setDeleteQuestion(t(914));
    }
    showAddressColumn();
}

// The address column is titled by the BACnet type, and hidden when the
// type names no address.
void BacnetClientDialog::showAddressColumn()
{
    const AddressKind kind = addressKind(m_bacnetType);
    m_readGrid.setText(0, ReadAddressColumn, m_context.text(headingText(false, ReadAddressColumn, m_bacnetType)));
    m_writeGrid.setText(0, WriteAddressColumn, m_context.text(headingText(true, WriteAddressColumn, m_bacnetType)));
    for (EditGrid *grid : {m_readObjectsGrid, m_writeObjectsGrid}) {
        grid->setColumnHidden(0, kind == AddressKind::None);
        grid->refresh();
    }
}

bool BacnetClientDialog::load()
{
    const std::optional<int> type = readBacnetType(m_context.files.commParameters);
    // A missing type is reported but does not stop the loading: the dialog goes on with type 0.
    // Only a map file that cannot be read makes load fail.
    if (!type)
        m_prompt.error(m_context.text(935));
    m_bacnetType = type.value_or(0);
    if (const FileResult loaded = read(m_context.files.bacnetClientMap, m_readGrid, m_writeGrid); !loaded) {
        m_prompt.error(loaded.message);
        return false;
    }
    // Needs m_bacnetType, which may differ from the one at the previous opening, so the column is
    // set up again on each load.
    showAddressColumn();
    m_pages->setCurrentIndex(0);
    // Comes after the tables are filled, so that changes count from the state just loaded.
    markUnchanged();
    for (EditGrid *grid : {m_readObjectsGrid, m_writeObjectsGrid})
        grid->setCurrentGridRow(1);
    return true;
}

bool BacnetClientDialog::execute() { return load() && exec() == QDialog::Accepted; }

EditGrid *BacnetClientDialog::activeGrid() const
{
    return m_pages->currentIndex() == 0 ? m_readObjectsGrid : m_writeObjectsGrid;
}

map_lists::MapList BacnetClientDialog::activeList() const
{
    const QString name = activeGrid() == m_readObjectsGrid ? QStringLiteral("bacnet-client-read")
                                                           : QStringLiteral("bacnet-client-write");
    return map_lists::find(m_context, name).value_or(map_lists::MapList{});
}

// Fills the shown list from a CSV file: undoable, and saved only by OK.
void BacnetClientDialog::importCsv()
{
    EditGrid *grid = activeGrid();
    m_csv.importList(
        activeList(), grid == m_readObjectsGrid ? m_readGrid : m_writeGrid, [grid] { grid->changedByDialog(); },
        [this] {
        const QString failed = checkFailure(m_readGrid, m_writeGrid, m_bacnetType, m_context.language);
        return failed.isEmpty() ? QStringList() : QStringList{failed};
        });
}

void BacnetClientDialog::confirm()
{
    if (const QString failed = checkFailure(m_readGrid, m_writeGrid, m_bacnetType, m_context.language);
        !failed.isEmpty()) {
        m_prompt.error(failed);
        return;
    }
    if (const FileResult written = write(m_context.files.bacnetClientMap, m_readGrid, m_writeGrid, m_bacnetType,
                                         m_context.variant);
        !written) {
        m_prompt.error(written.message);
        return;
    }
    accept();
}

} // namespace gw
