/*
 * Builds and runs the tabbed dialog that edits one slave: its modules, the user and module
 * parameters, the capabilities of its GSD file and its options. The widgets hold no slave data of
 * their own; each action is passed to m_editor, and the refresh methods then redraw the lists from
 * the editor's model. prepare() must run before the dialog is shown for a slave, and OK ends in
 * confirm(), which closes the dialog only when the editor accepts the fields. While code fills the
 * lists, m_filling mutes the handlers that check it, so a redraw is not taken for a user's choice.
 * Captions are registered by text number during building and set in applyTexts().
 */
#include "profibus/ui/slave_dialog.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/user_prompt.h"
#include "profibus/ui/module_dialogs.h"

namespace gw {

namespace {

// Background of the raw byte that belongs to the parameter selected in the list above it;
// refreshValueSide() applies it to at most one cell.
const QColor kHighlight(255, 230, 120);

// A read-only list in which a click selects the whole row and at most one row is selected. It
// starts with one empty row, the same state fillList() leaves when it has nothing to show.
QTableWidget *makeList(const QString &objectName, int columns, QWidget *parent)
{
    auto *grid = new QTableWidget(1, columns, parent);
    grid->setObjectName(objectName);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->verticalHeader()->setVisible(false);
    grid->verticalHeader()->setDefaultSectionSize(22);
    grid->horizontalHeader()->setStretchLastSection(true);
    grid->horizontalHeader()->setHighlightSections(false);
    grid->setAlternatingRowColors(true);
    return grid;
}

// Fills a list with rows of texts; one empty row when there is nothing.
void fillList(QTableWidget *grid, const QList<QStringList> &rows)
{
    // The current row is noted before the refill and set again only if it still holds an entry.
    // With row 4 current, a refill with 6 rows returns to row 4, while a refill with 3 rows
    // restores nothing.
    const int current = grid->currentRow();
    grid->clearContents();
    // The filler row of an empty list can become the current row, so a current row of 0 does not
    // prove that there is an entry. Code that indexes the model by row has to compare it with the
    // model's count first, as selectedSlot() and showConfig() do.
    grid->setRowCount(std::max<int>(1, int(rows.size())));
    // A row may have fewer texts than the list has columns; those cells then have no item at all,
    // and item() returns null for them. Texts beyond the last column are dropped.
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size() && c < grid->columnCount(); ++c)
            grid->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    if (current >= 0 && current < rows.size())
        grid->setCurrentCell(current, 0);
}

// The columns of a list fit their headings and texts; the `stretched` one
// (a name) takes the room left, so names are not cut while the dialog has
// space, and no column runs past the list's edge.
void fitColumns(QTableWidget *grid, int stretched)
{
    // makeList() switched the stretching of the last section on, and that setting overrides the
    // resize mode of the last column, so it has to go before the modes below can count for every
    // column.
    QHeaderView *header = grid->horizontalHeader();
    header->setStretchLastSection(false);
    header->setMinimumSectionSize(36);
    for (int c = 0; c < grid->columnCount(); ++c)
        header->setSectionResizeMode(c, c == stretched ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
}

// A list asks for the width its columns need, whole names included, so the
// page gives it that before it shares out the rest.
void askWidthOfColumns(QTableWidget *grid)
{
    // The call goes through the base class because QTableView declares sizeHintForColumn()
    // protected, while it is public in QAbstractItemView.
    const QAbstractItemView *view = grid;
    // Both frame edges, room for a vertical scroll bar and two pixels to spare. With a frame of 1
    // and a scroll bar of 16 pixels this starts at 2 + 16 + 2 = 20, and each column then adds the
    // wider of its heading and its contents.
    int total = 2 * grid->frameWidth() + grid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, grid) + 2;
    for (int c = 0; c < grid->columnCount(); ++c)
        total += std::max(grid->horizontalHeader()->sectionSizeHint(c), view->sizeHintForColumn(c));
    grid->setMinimumWidth(total);
}

// A label whose text can grow to many lines (parameter bytes) sits in a
// box of fixed height that scrolls: the page around it never moves.
QScrollArea *fixedHeightBox(QLabel *label, int lines, QWidget *parent)
{
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto *box = new QScrollArea(parent);
    // The box takes its name from the label, so the label must have its object name before it is
    // passed in.
    box->setObjectName(label->objectName() + QStringLiteral("Box"));
    box->setWidget(label);
    box->setWidgetResizable(true);
    box->setFrameShape(QFrame::NoFrame);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The height follows the label's font: 2 lines with a spacing of 15 pixels give 2 * 15 + 6 =
    // 36. Longer text scrolls vertically, and word wrap makes a horizontal bar needless.
    box->setFixedHeight(lines * label->fontMetrics().lineSpacing() + 6);
    box->viewport()->setAutoFillBackground(false);
    label->setAutoFillBackground(false);
    return box;
}

} // namespace

// The controls of one parameter page.
struct SlaveDialog::ParamPage {
    // Tells the editor which set of parameters a call means. It also decides the slot: paramSlot()
    // gives -1 for the user page and the row of the module list for the other one.
    PrmPage kind;
    // The widgets from here on are owned by their Qt parents on the page; the struct only points
    // to them. Destroying a ParamPage therefore deletes no widget.
    QTableWidget *grid = nullptr;
    QTableWidget *raw = nullptr;
    QTableWidget *values = nullptr;
    QGroupBox *prmGroup = nullptr;
    QGroupBox *rawGroup = nullptr;
    QGroupBox *valueGroup = nullptr;
    QLabel *minCaption = nullptr, *maxCaption = nullptr, *defCaption = nullptr, *newCaption = nullptr;
    QLabel *minValue = nullptr, *maxValue = nullptr, *defValue = nullptr;
    QLineEdit *newValue = nullptr;
    QPushButton *apply = nullptr;
    QPushButton *byDefault = nullptr;
};

// The order of building matters. Handlers and applyTexts() address the tabs by index (0 modules, 1
// user parameters, 2 module parameters, 3 capabilities, 4 options), and buildOptionsPage() shows
// or hides check boxes that buildModulePage() creates. applyTexts() comes last because it touches
// the widgets of all pages and ends with a full refresh.
SlaveDialog::SlaveDialog(const AppContext &context, UserPrompt &prompt, ManualModuleDialog *manualModule,
                         ManualParametersDialog *manualParameters, MoveModuleDialog *moveModule, QWidget *parent)
    : DialogFrame(context, QStringLiteral("slaveDialog"), parent, TitlePanel::Hidden),
      m_prompt(prompt),
      m_editor(context.language, context.variant, prompt),
      m_manualModule(manualModule),
      m_manualParameters(manualParameters),
      m_moveModule(moveModule)
{
    auto *ids = new QHBoxLayout;
    m_addressLabel = new QLabel(this);
    m_addressEdit = new QLineEdit(QStringLiteral("1"), this);
    m_addressEdit->setObjectName(QStringLiteral("addressEdit"));
    m_addressEdit->setMaximumWidth(70);
    m_modbusAddressLabel = new QLabel(this);
    m_modbusAddressEdit = new QLineEdit(QStringLiteral("1"), this);
    m_modbusAddressEdit->setObjectName(QStringLiteral("modbusAddressEdit"));
    m_modbusAddressEdit->setMaximumWidth(70);
    ids->addWidget(m_addressLabel);
    ids->addWidget(m_addressEdit);
    ids->addSpacing(24);
    ids->addWidget(m_modbusAddressLabel);
    ids->addWidget(m_modbusAddressEdit);
    ids->addStretch(1);
    body()->addLayout(ids);

    m_pages = new QTabWidget(this);
    m_pages->setObjectName(QStringLiteral("pages"));
    body()->addWidget(m_pages, 1);
    buildModulePage();
    auto *userPage = new QWidget;
    m_userPage = buildParamPage(PrmPage::User, userPage);
    m_pages->addTab(userPage, QString());
    auto *modulePage = new QWidget;
    m_modulePage = buildParamPage(PrmPage::Module, modulePage);
    m_pages->addTab(modulePage, QString());
    buildCapabilityPage();
    buildOptionsPage();
    // Entering a parameter page starts at its first row. Setting the current cell signals nothing
    // when row 0 is already current, so the page is also refreshed explicitly; otherwise changes
    // made on another tab could stay undrawn.
    connect(m_pages, &QTabWidget::currentChanged, this, [this](int index) {
        if (index == 1) {
            m_userPage->grid->setCurrentCell(0, 0);
            refreshParamPage(*m_userPage);
        } else if (index == 2) {
            // The module comes before its parameters: the row of this list is the slot that
            // refreshParamPage() asks the editor about.
            m_prmModulesGrid->setCurrentCell(0, 0);
            m_modulePage->grid->setCurrentCell(0, 0);
            refreshParamPage(*m_modulePage);
        } else if (index == 3) {
            refreshCapabilities();
        }
    });

    // OK runs confirm() rather than accept(), so the fields are validated before the dialog can
    // close.
    addOkCancelButtons(m_okButton, m_cancelButton, [this] { confirm(); });
    resize(1240, 720);
    applyTexts();
}

// Defaulted here and not in the class, because deleting the parameter pages through their
// unique_ptr needs the complete ParamPage type, which is defined above.
SlaveDialog::~SlaveDialog() = default;

void SlaveDialog::buildModulePage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);

    auto *selectedGroup = new QGroupBox(page);
    // Each caption is registered as a pair of text number and widget, and applyTexts() sets it
    // later. A widget with a fixed caption that is left out of m_texts stays blank unless
    // applyTexts() names it itself.
    m_texts << std::pair{219, static_cast<QWidget *>(selectedGroup)};
    auto *selectedLayout = new QVBoxLayout(selectedGroup);
    m_selectedModulesGrid = makeList(QStringLiteral("selectedModulesGrid"), 7, selectedGroup);
    fitColumns(m_selectedModulesGrid, 1);
    m_selectedModulesGrid->setContextMenuPolicy(Qt::CustomContextMenu);
    selectedLayout->addWidget(m_selectedModulesGrid);

    auto *availableGroup = new QGroupBox(page);
    m_texts << std::pair{227, static_cast<QWidget *>(availableGroup)};
    auto *availableLayout = new QVBoxLayout(availableGroup);
    m_availableModulesGrid = makeList(QStringLiteral("availableModulesGrid"), 4, availableGroup);
    fitColumns(m_availableModulesGrid, 0);
    availableLayout->addWidget(m_availableModulesGrid);

    auto *buttons = new QVBoxLayout;
    // Makes one button of the middle column. The hint number becomes its tool tip; a caption of
    // -1, the default, leaves the button with its icon only, since it then gets no entry in
    // m_texts.
    const auto button = [&](const char *name, QStyle::StandardPixmap icon, int hint, int caption = -1) {
        QPushButton *b = makeButton(QString::fromLatin1(name), icon, page);
        m_hints << std::pair{hint, static_cast<QWidget *>(b)};
        if (caption >= 0)
            m_texts << std::pair{caption, static_cast<QWidget *>(b)};
        b->setMinimumWidth(110); // the column is as wide as the widest caption
        buttons->addWidget(b);
        return b;
    };
    buttons->addStretch(1);
    m_addModuleButton = button("addModuleButton", QStyle::SP_ArrowLeft, 247);
    m_removeModuleButton = button("removeModuleButton", QStyle::SP_ArrowRight, 248);
    m_addAllButton = button("addAllButton", QStyle::SP_MediaSeekBackward, 249, 241);
    m_removeAllButton = button("removeAllButton", QStyle::SP_MediaSeekForward, 250, 242);
    buttons->addSpacing(12);
    m_moveUpButton = button("moveUpButton", QStyle::SP_ArrowUp, 244);
    m_moveDownButton = button("moveDownButton", QStyle::SP_ArrowDown, 245);
    m_moveToButton = button("moveToButton", QStyle::SP_BrowserReload, 246);
    buttons->addSpacing(12);
    m_manualModuleButton = button("manualModuleButton", QStyle::SP_FileDialogNewFolder, 251, 240);
    buttons->addStretch(1);

    auto *configGroup = new QGroupBox(page);
    m_texts << std::pair{243, static_cast<QWidget *>(configGroup)};
    auto *configLayout = new QVBoxLayout(configGroup);
    m_moduleConfigGrid = makeByteGrid(QStringLiteral("moduleConfigGrid"), 1, false, configGroup);
    m_moduleConfigGrid->verticalHeader()->setVisible(false);
    // Room for exactly one row of 22 pixels, the heading and 4 pixels more, as the configuration
    // bytes of a module are shown in a single row.
    m_moduleConfigGrid->setFixedHeight(22 + m_moduleConfigGrid->horizontalHeader()->sizeHint().height() + 4);
    configLayout->addWidget(m_moduleConfigGrid);

    auto *info = new QGroupBox(page);
    auto *infoLayout = new QGridLayout(info);
    // The six labels take the entries of the editor's summary() by position, so the order of the
    // two must agree. Only the last label gets the scrolling box.
    for (int i = 0; i < 6; ++i) {
        auto *l = new QLabel(info);
        l->setObjectName(QStringLiteral("summaryLabel%1").arg(i));
        l->setTextInteractionFlags(Qt::TextSelectableByMouse);
        m_summary << l;
        // The module parameter bytes can run over many lines.
        infoLayout->addWidget(i == 5 ? static_cast<QWidget *>(fixedHeightBox(l, 2, info)) : l, i, 0, 1, 4);
    }
    auto *limitCaption = new QLabel(info);
    m_texts << std::pair{232, static_cast<QWidget *>(limitCaption)};
    infoLayout->addWidget(limitCaption, 6, 0, 1, 4);
    // The four limits stand two to a line, each as caption and value. For i = 3 the caption is
    // text 236, the row is 7 + 3 / 2 = 8 and the columns are 2 and 3. The values are filled from
    // limits() by the same index.
    for (int i = 0; i < 4; ++i) {
        auto *caption = new QLabel(info);
        m_texts << std::pair{233 + i, static_cast<QWidget *>(caption)};
        auto *value = new QLabel(QStringLiteral("0"), info);
        value->setObjectName(QStringLiteral("limitLabel%1").arg(i));
        m_limitValues << value;
        infoLayout->addWidget(caption, 7 + i / 2, (i % 2) * 2);
        infoLayout->addWidget(value, 7 + i / 2, (i % 2) * 2 + 1);
    }
    m_inUse = new QLabel(info);
    m_inUseValues = new QLabel(info);
    m_inUseValues->setObjectName(QStringLiteral("inUseValues"));
    infoLayout->addWidget(m_inUse, 9, 0);
    infoLayout->addWidget(m_inUseValues, 9, 1, 1, 3);
    infoLayout->setColumnStretch(3, 1);

    m_readConfigCheck = new QCheckBox(page);
    m_readConfigCheck->setObjectName(QStringLiteral("readConfigCheck"));
    m_texts << std::pair{218, static_cast<QWidget *>(m_readConfigCheck)};
    m_broadcastCheck = new QCheckBox(page);
    m_broadcastCheck->setObjectName(QStringLiteral("broadcastCheck"));
    m_texts << std::pair{875, static_cast<QWidget *>(m_broadcastCheck)};

    layout->addWidget(selectedGroup, 0, 0);
    layout->addLayout(buttons, 0, 1);
    layout->addWidget(availableGroup, 0, 2);
    layout->addWidget(info, 1, 0);
    auto *right = new QVBoxLayout;
    right->addWidget(configGroup);
    right->addWidget(m_readConfigCheck);
    right->addWidget(m_broadcastCheck);
    right->addStretch(1);
    // Under the catalogue and the buttons: the byte grid's width does not
    // narrow the selected modules.
    layout->addLayout(right, 1, 1, 1, 2);
    layout->setRowStretch(0, 1);
    // The selected modules have three more columns than the catalogue.
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(2, 2);
    m_pages->addTab(page, QString());

    connect(m_addModuleButton, &QPushButton::clicked, this, &SlaveDialog::insertModule);
    connect(m_availableModulesGrid, &QTableWidget::cellDoubleClicked, this, &SlaveDialog::insertModule);
    // The filter lets Enter insert the module under the cursor; see eventFilter().
    m_availableModulesGrid->installEventFilter(this);
    // This handler does not check m_filling, so it may also run while the list is refilled;
    // showConfig() checks the row against the model for that reason.
    connect(m_availableModulesGrid, &QTableWidget::currentCellChanged, this, [this](int row) { showConfig(row); });
    // The slot is -1 when no module is selected. The lists are redrawn only when the editor
    // reports that it removed something.
    connect(m_removeModuleButton, &QPushButton::clicked, this, [this] {
        if (m_editor.cancelModule(selectedSlot()))
            refreshModules();
    });
    connect(m_addAllButton, &QPushButton::clicked, this, [this] {
        m_editor.insertAll();
        refreshModules();
    });
    connect(m_removeAllButton, &QPushButton::clicked, this, [this] {
        m_editor.cancelAll();
        refreshModules();
    });
    connect(m_manualModuleButton, &QPushButton::clicked, this, &SlaveDialog::addManualModule);
    connect(m_selectedModulesGrid, &QTableWidget::cellDoubleClicked, this, [this](int row) { changeManualModule(row); });
    // Both moves return the slot to select afterwards. A negative result makes selectSlot() return
    // at once, leaving the list and its selection as they were.
    const auto moveOver = [this] { selectSlot(m_editor.moveOver(selectedSlot())); };
    const auto moveBelow = [this] { selectSlot(m_editor.moveBelow(selectedSlot())); };
    connect(m_moveUpButton, &QPushButton::clicked, this, moveOver);
    connect(m_moveDownButton, &QPushButton::clicked, this, moveBelow);
    connect(m_moveToButton, &QPushButton::clicked, this, &SlaveDialog::moveInPosition);
    // The context menu offers the same three actions as the buttons, through the same code. Their
    // order is fixed: applyTexts() gives them the texts 252, 253 and 254 by position.
    m_moveMenu = new QMenu(this);
    m_moveMenu->setObjectName(QStringLiteral("moveMenu"));
    connect(m_moveMenu->addAction(QString()), &QAction::triggered, this, moveOver);
    connect(m_moveMenu->addAction(QString()), &QAction::triggered, this, moveBelow);
    connect(m_moveMenu->addAction(QString()), &QAction::triggered, this, &SlaveDialog::moveInPosition);
    connect(m_selectedModulesGrid, &QWidget::customContextMenuRequested, this,
            [this](const QPoint &at) { m_moveMenu->popup(m_selectedModulesGrid->viewport()->mapToGlobal(at)); });
    // While the configuration is to be read from the slave, modules are neither added nor removed
    // one by one. The state of the add button also governs double-click and Enter, because
    // insertModule() checks it.
    connect(m_readConfigCheck, &QCheckBox::toggled, this, [this](bool checked) {
        m_addModuleButton->setEnabled(!checked);
        m_removeModuleButton->setEnabled(!checked);
    });
}

// Builds either parameter page; the two differ in text numbers, object names and what stands
// beside the parameters. The connected lambdas capture the raw pointer p, which stays valid when
// the unique_ptr is handed to the caller, since the object itself does not move.
std::unique_ptr<SlaveDialog::ParamPage> SlaveDialog::buildParamPage(PrmPage kind, QWidget *page)
{
    auto owned = std::make_unique<ParamPage>();
    ParamPage *p = owned.get();
    p->kind = kind;
    const bool user = kind == PrmPage::User;
    // Keeps the object names of the two pages apart: the same label is minValueLabelUser on one
    // page and minValueLabel on the other.
    const QString suffix = user ? QStringLiteral("User") : QString();
    auto *layout = new QGridLayout(page);

    p->prmGroup = new QGroupBox(page);
    m_texts << std::pair{user ? 255 : 281, static_cast<QWidget *>(p->prmGroup)};
    auto *prmLayout = new QVBoxLayout(p->prmGroup);
    p->grid = makeList(user ? QStringLiteral("prmGridUser") : QStringLiteral("prmGrid"), 5, p->prmGroup);
    // Column 2 holds the parameter's name, after the byte offset and the type; refreshParamPage()
    // fills the columns in that order.
    fitColumns(p->grid, 2);
    prmLayout->addWidget(p->grid);

    p->rawGroup = new QGroupBox(page);
    m_texts << std::pair{user ? 261 : 287, static_cast<QWidget *>(p->rawGroup)};
    auto *rawLayout = new QVBoxLayout(p->rawGroup);
    p->raw = makeByteGrid(user ? QStringLiteral("rawGridUser") : QStringLiteral("rawGrid"), 1, false, p->rawGroup);
    // Four rows of bytes in view, the rest scrolls: the lists above keep the height.
    p->raw->setFixedHeight(4 * 22 + p->raw->horizontalHeader()->sizeHint().height() + 2 * p->raw->frameWidth());
    rawLayout->addWidget(p->raw);

    p->valueGroup = new QGroupBox(page);
    m_texts << std::pair{user ? 266 : 288, static_cast<QWidget *>(p->valueGroup)};
    auto *valueLayout = new QGridLayout(p->valueGroup);
    p->values = makeList(user ? QStringLiteral("valuesGridUser") : QStringLiteral("valuesGrid"), 2, p->valueGroup);
    fitColumns(p->values, 1);
    const auto label = [&](const QString &name) {
        auto *l = new QLabel(p->valueGroup);
        if (!name.isEmpty())
            l->setObjectName(name);
        return l;
    };
    p->minCaption = label({});
    p->maxCaption = label({});
    p->defCaption = label({});
    p->newCaption = label({});
    p->minValue = label(QStringLiteral("minValueLabel") + suffix);
    p->maxValue = label(QStringLiteral("maxValueLabel") + suffix);
    p->defValue = label(QStringLiteral("defaultValueLabel") + suffix);
    p->newValue = new QLineEdit(p->valueGroup);
    p->newValue->setObjectName(user ? QStringLiteral("newValueEditUser") : QStringLiteral("newValueEdit"));
    p->apply = makeButton(QStringLiteral("applyButton") + suffix, QStyle::SP_DialogApplyButton, p->valueGroup);
    p->byDefault = makeButton(QStringLiteral("defaultButton") + suffix, QStyle::SP_DialogResetButton, p->valueGroup);
    // The four captions have consecutive text numbers: 267 to 270 on the user page, 289 to 292 on
    // the module page. The two buttons follow with 271 and 272, or 293 and 294.
    const int base = user ? 267 : 289;
    m_texts << std::pair{base, static_cast<QWidget *>(p->minCaption)}
            << std::pair{base + 1, static_cast<QWidget *>(p->maxCaption)}
            << std::pair{base + 2, static_cast<QWidget *>(p->defCaption)}
            << std::pair{base + 3, static_cast<QWidget *>(p->newCaption)}
            << std::pair{user ? 271 : 293, static_cast<QWidget *>(p->apply)}
            << std::pair{user ? 272 : 294, static_cast<QWidget *>(p->byDefault)};
    valueLayout->addWidget(p->values, 0, 0, 1, 3);
    valueLayout->addWidget(p->minCaption, 1, 0);
    valueLayout->addWidget(p->minValue, 1, 1, 1, 2);
    valueLayout->addWidget(p->maxCaption, 2, 0);
    valueLayout->addWidget(p->maxValue, 2, 1, 1, 2);
    valueLayout->addWidget(p->defCaption, 3, 0);
    valueLayout->addWidget(p->defValue, 3, 1, 1, 2);
    valueLayout->addWidget(p->newCaption, 4, 0);
    valueLayout->addWidget(p->newValue, 4, 1, 1, 2);
    valueLayout->addWidget(p->apply, 5, 1);
    valueLayout->addWidget(p->byDefault, 5, 2);
    valueLayout->setRowStretch(0, 1); // the list of values takes the group's height
    valueLayout->setColumnStretch(2, 1);

    // Only the user page has the controls for manual parameter bytes, and only the module page has
    // a list of modules. The members set in each branch therefore exist once, although this method
    // runs twice.
    if (user) {
        auto *manual = new QGroupBox(page);
        auto *manualLayout = new QGridLayout(manual);
        m_useManualPrmCheck = new QCheckBox(manual);
        m_useManualPrmCheck->setObjectName(QStringLiteral("useManualPrmCheck"));
        m_manualPrmButton = makeButton(QStringLiteral("manualPrmButton"), QStyle::SP_FileDialogDetailedView, manual);
        m_manualLengthLabel = new QLabel(manual);
        m_manualLengthLabel->setObjectName(QStringLiteral("manualLengthLabel"));
        m_manualBytesLabel = new QLabel(manual);
        m_manualBytesLabel->setObjectName(QStringLiteral("manualBytesLabel"));
        m_texts << std::pair{262, static_cast<QWidget *>(m_useManualPrmCheck)}
                << std::pair{265, static_cast<QWidget *>(m_manualPrmButton)};
        manualLayout->addWidget(m_useManualPrmCheck, 0, 0);
        manualLayout->addWidget(m_manualPrmButton, 0, 1);
        manualLayout->addWidget(m_manualLengthLabel, 1, 0, 1, 3);
        manualLayout->addWidget(fixedHeightBox(m_manualBytesLabel, 3, manual), 2, 0, 1, 3);
        manualLayout->setColumnStretch(2, 1);
        layout->addWidget(p->prmGroup, 0, 0);
        layout->addWidget(p->valueGroup, 0, 1, 2, 1);
        layout->addWidget(p->rawGroup, 1, 0);
        layout->addWidget(manual, 2, 0, 1, 2);
        // The parameter list takes the page's spare height.
        layout->setRowStretch(0, 1);
        // refreshAll() also sets this box from the model. Without the check of m_filling that
        // would write the value just read back into the editor and redraw the page in the middle
        // of a refresh.
        connect(m_useManualPrmCheck, &QCheckBox::toggled, this, [this](bool checked) {
            if (m_filling)
                return;
            m_editor.setUseManualPrm(checked);
            refreshParamPage(*m_userPage);
        });
        connect(m_manualPrmButton, &QPushButton::clicked, this, &SlaveDialog::modifyManualPrm);
    } else {
        auto *selectedGroup = new QGroupBox(page);
        m_texts << std::pair{275, static_cast<QWidget *>(selectedGroup)};
        auto *selectedLayout = new QVBoxLayout(selectedGroup);
        m_prmModulesGrid = makeList(QStringLiteral("prmModulesGrid"), 5, selectedGroup);
        fitColumns(m_prmModulesGrid, 1);
        selectedLayout->addWidget(m_prmModulesGrid);
        layout->addWidget(selectedGroup, 0, 0);
        layout->addWidget(p->prmGroup, 1, 0);
        layout->addWidget(p->rawGroup, 2, 0);
        layout->addWidget(p->valueGroup, 0, 1, 3, 1);
        // The module list and the parameter list share the spare height.
        layout->setRowStretch(0, 1);
        layout->setRowStretch(1, 2);
        // The signal also comes when only the column changes, hence the comparison of the rows.
        // Another module has other parameters, so the parameter list goes back to its first row
        // before the page is drawn for the new slot.
        connect(m_prmModulesGrid, &QTableWidget::currentCellChanged, this, [this](int row, int, int previous) {
            if (!m_filling && row != previous) {
                m_modulePage->grid->setCurrentCell(0, 0);
                refreshParamPage(*m_modulePage);
            }
        });
    }
    layout->setColumnStretch(0, 3);
    layout->setColumnStretch(1, 1);

    // Another parameter leaves the list itself unchanged, so only the bytes, the values and the
    // limits beside it are drawn again.
    connect(p->grid, &QTableWidget::currentCellChanged, this, [this, p](int row, int, int previous) {
        if (!m_filling && row != previous)
            refreshValueSide(*p);
    });
    // A click in either column copies the number from column 0 into the field; nothing changes in
    // the model until the apply button is pressed. The filler row of an empty list has no item,
    // which the null check catches.
    connect(p->values, &QTableWidget::cellClicked, this, [p](int row) {
        if (const QTableWidgetItem *item = p->values->item(row, 0))
            p->newValue->setText(item->text());
    });
    // The whole page is redrawn after a success, since one value changes both its row in the list
    // and the raw bytes. When the editor refuses, nothing is redrawn and the typed text stays in
    // the field to be corrected.
    connect(p->apply, &QPushButton::clicked, this, [this, p] {
        if (m_editor.apply(p->kind, paramSlot(*p), paramRow(*p), p->newValue->text()))
            refreshParamPage(*p);
    });
    connect(p->byDefault, &QPushButton::clicked, this, [this, p] {
        if (m_editor.applyDefault(p->kind, paramSlot(*p), paramRow(*p)))
            refreshParamPage(*p);
    });
    return owned;
}

// Two groups side by side that fill the page, their marks spread over the
// height, the legend under them.
void SlaveDialog::buildCapabilityPage()
{
    auto *page = new QWidget;
    auto *layout = new QGridLayout(page);
    // Both groups have as many rows as the longer list, so their marks line
    // up row by row over the page's height.
    const int rows = static_cast<int>(std::max(std::ssize(kGsdFeatureFlags), std::ssize(kGsdBaudRateSupport)));
    // Makes a titled group whose layout is a QGridLayout; the cast in the next helper relies on
    // that. Column 0 is for the marks, column 1 for their texts and column 2 for the placeholders.
    const auto group = [&](int caption, int column) {
        auto *g = new QGroupBox(page);
        m_texts << std::pair{caption, static_cast<QWidget *>(g)};
        auto *grid = new QGridLayout(g);
        grid->setColumnStretch(1, 1);
        grid->setHorizontalSpacing(10);
        for (int r = 0; r < rows; ++r) {
            // A row without a mark still takes its share (a layout skips empty rows).
            auto *place = new QWidget(g);
            place->setFixedSize(1, 16);
            grid->addWidget(place, r, 2);
            grid->setRowStretch(r, 1);
        }
        layout->addWidget(g, 0, column);
        return g;
    };
    // Each mark is stored with a pointer to the member of GsdFile it stands for.
    // refreshCapabilities() can then colour all marks in one loop, whatever model is open.
    const auto mark = [this](QGroupBox *g, int row, int caption, bool GsdFile::*flag) {
        auto *grid = static_cast<QGridLayout *>(g->layout());
        auto *dot = new QLabel(g);
        dot->setFixedSize(16, 16);
        dot->setObjectName(QStringLiteral("capabilityMark%1").arg(caption));
        auto *text = new QLabel(g);
        m_texts << std::pair{caption, static_cast<QWidget *>(text)};
        grid->addWidget(dot, row, 0);
        grid->addWidget(text, row, 1);
        m_marks << std::pair{dot, flag};
    };
    QGroupBox *features = group(297, 0);
    // The index gives both the row and the caption, so the flags must stand in the order of the
    // texts: flag 2 goes to row 2 with text 300, and its mark is named capabilityMark300.
    for (int i = 0; i < std::ssize(kGsdFeatureFlags); ++i)
        mark(features, i, 298 + i, kGsdFeatureFlags[i]);
    QGroupBox *rates = group(303, 1);
    for (int i = 0; i < std::ssize(kGsdBaudRateSupport); ++i)
        mark(rates, i, 304 + i, kGsdBaudRateSupport[i]);
    auto *legend = new QHBoxLayout;
    m_legendYes = new QLabel(page);
    m_legendNo = new QLabel(page);
    legend->addWidget(m_legendYes);
    legend->addSpacing(24);
    legend->addWidget(m_legendNo);
    legend->addStretch(1);
    layout->addLayout(legend, 1, 0, 1, 2);
    layout->setRowStretch(0, 1);
    layout->setColumnStretch(0, 1);
    layout->setColumnStretch(1, 1);
    m_pages->addTab(page, QString());
}

// The options in one group across the page, the time-out field under its
// check box.
void SlaveDialog::buildOptionsPage()
{
    auto *page = new QWidget;
    auto *outer = new QVBoxLayout(page);
    auto *group = new QGroupBox(page);
    group->setObjectName(QStringLiteral("optionsGroup"));
    auto *layout = new QGridLayout(group);
    layout->setVerticalSpacing(14);
    layout->setColumnStretch(0, 1);
    // A negative caption number leaves the check box out of m_texts, so it gets no text. The
    // number of the Modbus time-out box comes from the variant's layout, the others are fixed.
    const auto box = [&](const char *name, int caption, int row) {
        auto *b = new QCheckBox(group);
        b->setObjectName(QString::fromLatin1(name));
        if (caption >= 0)
            m_texts << std::pair{caption, static_cast<QWidget *>(b)};
        layout->addWidget(b, row, 0);
        return b;
    };
    m_syncCheck = box("syncCheck", 317, 0);
    m_freezeCheck = box("freezeCheck", 318, 1);
    m_profibusTimeoutCheck = box("profibusTimeoutCheck", 319, 2);
    m_modbusTimeoutCheck = box("modbusTimeoutCheck", slaveOptionsLayout(m_context.variant).modbusTimeoutCaption, 3);
    auto *timeout = new QHBoxLayout;
    m_modbusTimeoutEdit = new QLineEdit(QStringLiteral("1000"), group);
    m_modbusTimeoutEdit->setObjectName(QStringLiteral("modbusTimeoutEdit"));
    m_modbusTimeoutEdit->setMaximumWidth(90);
    m_toUnit = new QLabel(group);
    m_texts << std::pair{326, static_cast<QWidget *>(m_toUnit)};
    timeout->addSpacing(24);
    timeout->addWidget(m_modbusTimeoutEdit);
    timeout->addWidget(m_toUnit);
    timeout->addStretch(1);
    layout->addLayout(timeout, 4, 0);
    outer->addWidget(group);
    outer->addStretch(1);
    m_pages->addTab(page, QString());

    // The variant decides what is visible, not what exists: a hidden control is still filled by
    // setFields() and read by fields(), so its value passes through the dialog unchanged. The box
    // for reading the configuration follows the same flag as the broadcast box.
    const SlaveOptionsLayout l = slaveOptionsLayout(m_context.variant);
    m_modbusAddressLabel->setVisible(l.modbusAddressShown);
    m_modbusAddressEdit->setVisible(l.modbusAddressShown);
    m_modbusTimeoutCheck->setVisible(l.modbusTimeoutShown);
    m_modbusTimeoutEdit->setVisible(l.modbusTimeoutShown);
    m_toUnit->setVisible(l.modbusTimeoutShown);
    m_profibusTimeoutCheck->setVisible(l.profibusTimeoutShown);
    m_broadcastCheck->setVisible(l.broadcastShown);
    m_readConfigCheck->setVisible(l.broadcastShown);
}

// Sets the texts that depend on the language and can be called again at any time after
// construction. It ends with refreshAll() because some texts, such as the line of bytes in use,
// are put together only during a refresh.
void SlaveDialog::applyTexts()
{
    setWindowTitle(m_context.text(203));
    m_okButton->setText(m_context.text(211));
    m_cancelButton->setText(m_context.text(212));
    m_addressLabel->setText(m_context.text(204));
    m_modbusAddressLabel->setText(m_context.text(205));
    for (int i = 0; i < 5; ++i)
        m_pages->setTabText(i, m_context.text(206 + i));
    // The caption is set by the kind of widget; push buttons and check boxes are both handled as
    // QAbstractButton. A widget of any other class in m_texts would be passed over without a
    // message.
    for (const auto &[index, widget] : m_texts) {
        if (auto *label = qobject_cast<QLabel *>(widget))
            label->setText(m_context.text(index));
        else if (auto *button = qobject_cast<QAbstractButton *>(widget))
            button->setText(m_context.text(index));
        else if (auto *group = qobject_cast<QGroupBox *>(widget))
            group->setTitle(m_context.text(index));
    }
    for (const auto &[index, widget] : m_hints)
        widget->setToolTip(m_context.text(index));
    // The headings of a list have consecutive text numbers, one for each column: 7 columns from
    // 220 use 220 to 226. A list that gains a column therefore also takes the next number.
    const auto headings = [this](QTableWidget *grid, int first) {
        QStringList texts;
        for (int c = 0; c < grid->columnCount(); ++c)
            texts << m_context.text(first + c);
        grid->setHorizontalHeaderLabels(texts);
    };
    headings(m_selectedModulesGrid, 220);
    headings(m_availableModulesGrid, 228);
    headings(m_prmModulesGrid, 276);
    headings(m_modulePage->grid, 282);
    headings(m_userPage->grid, 256);
    headings(m_modulePage->values, 295);
    headings(m_userPage->values, 273);
    const QList<QAction *> actions = m_moveMenu->actions();
    for (int i = 0; i < actions.size(); ++i)
        actions[i]->setText(m_context.text(252 + i));
    m_inUse->setText(m_context.text(237));
    m_legendYes->setText(QStringLiteral("<span style='color:rgb(0,160,0)'>&#9679;</span> ") + m_context.text(315));
    m_legendNo->setText(QStringLiteral("<span style='color:rgb(210,0,0)'>&#9679;</span> ") + m_context.text(316));
    refreshAll();
}

// ---------------------------------------------------------------------------

void SlaveDialog::setFields(const SlaveFields &f)
{
    // Puts the fields into the controls without checking them; fields() is the reverse. Sync and
    // freeze carry an enabled flag besides their value, so an option can be shown but locked.
    m_filling = true;
    m_addressEdit->setText(f.address);
    m_modbusAddressEdit->setText(f.modbusAddress);
    m_syncCheck->setChecked(f.syncMode);
    m_syncCheck->setEnabled(f.syncEnabled);
    m_freezeCheck->setChecked(f.freezeMode);
    m_freezeCheck->setEnabled(f.freezeEnabled);
    m_profibusTimeoutCheck->setChecked(f.resetOnProfibusTimeout);
    m_modbusTimeoutCheck->setChecked(f.resetOnModbusTimeout);
    m_broadcastCheck->setChecked(f.sendBroadcast);
    m_readConfigCheck->setChecked(f.readConfigFromSlave);
    // Set here as well as in the handler of the check box, because toggled() comes only when the
    // box changes its state.
    m_addModuleButton->setEnabled(!f.readConfigFromSlave);
    m_removeModuleButton->setEnabled(!f.readConfigFromSlave);
    m_modbusTimeoutEdit->setText(f.modbusTimeout);
    m_filling = false;
}

// Collects the controls as they stand. Addresses and time-out stay text here, so wrong input is
// not lost or converted before the editor validates it in confirm().
SlaveFields SlaveDialog::fields() const
{
    SlaveFields f;
    f.address = m_addressEdit->text();
    f.modbusAddress = m_modbusAddressEdit->text();
    f.syncMode = m_syncCheck->isChecked();
    f.syncEnabled = m_syncCheck->isEnabled();
    f.freezeMode = m_freezeCheck->isChecked();
    f.freezeEnabled = m_freezeCheck->isEnabled();
    f.resetOnProfibusTimeout = m_profibusTimeoutCheck->isChecked();
    f.resetOnModbusTimeout = m_modbusTimeoutCheck->isChecked();
    f.sendBroadcast = m_broadcastCheck->isChecked();
    f.readConfigFromSlave = m_readConfigCheck->isChecked();
    f.modbusTimeout = m_modbusTimeoutEdit->text();
    return f;
}

// Makes the dialog ready for one slave and returns whether the editor could open it; the controls
// are filled and redrawn in either case. It works on a copy, so the caller's fields are not
// changed.
bool SlaveDialog::prepare(const SlaveInput &input, const SlaveFields &given)
{
    SlaveFields f = given;
    // Both options start unlocked whatever the caller gave. setFields() runs after open(), so that
    // anything open() changes in f reaches the controls.
    f.syncEnabled = f.freezeEnabled = true;
    m_pages->setCurrentIndex(0);
    const bool opened = m_editor.open(input, f);
    setFields(f);
    // The dialog can be used for several slaves, and fillList() keeps the current row. Without
    // this reset the row chosen for the previous slave would be selected again for the next one.
    m_selectedModulesGrid->setCurrentCell(-1, -1);
    m_availableModulesGrid->setCurrentCell(0, 0);
    refreshAll();
    return opened;
}

void SlaveDialog::refreshAll()
{
    // The modules come first: this fills the list whose current row tells the module page below
    // which slot to show.
    refreshModules();
    refreshParamPage(*m_userPage);
    refreshParamPage(*m_modulePage);
    refreshCapabilities();
    // setChecked() emits toggled() when the state changes; m_filling keeps that handler from
    // treating it as the user's choice.
    m_filling = true;
    m_useManualPrmCheck->setChecked(m_editor.hasModel() && m_editor.model().useManualPrm);
    m_filling = false;
    m_manualLengthLabel->setText(m_editor.manualLengthLabel());
    m_manualBytesLabel->setText(m_editor.manualBytesLabel());
}

// Redraws everything that depends on the selected modules: summary, limits, bytes in use and the
// three lists. It must follow every change of the module selection, since the editor does not
// notify the dialog. Without a model the counts are 0 and each list shows one empty row.
void SlaveDialog::refreshModules()
{
    // Refilling can remove the current row and so move the selection. The flag keeps the parameter
    // page from being redrawn while the lists are only half filled.
    m_filling = true;
    const QStringList summary = m_editor.summary();
    // value() gives an empty text, or 0 for the limits below, when the editor supplies fewer
    // entries than there are labels.
    for (int i = 0; i < m_summary.size(); ++i)
        m_summary[i]->setText(summary.value(i));
    const QList<std::int32_t> limits = m_editor.limits();
    for (int i = 0; i < m_limitValues.size(); ++i)
        m_limitValues[i]->setText(QString::number(limits.value(i)));
    const bool model = m_editor.hasModel();
    m_inUseValues->setText(QStringLiteral("%1 %2    %3 %4")
                               .arg(m_context.text(238))
                               .arg(model ? m_editor.model().usedInputBytes() : 0)
                               .arg(m_context.text(239))
                               .arg(model ? m_editor.model().usedOutputBytes() : 0));

    QList<QStringList> catalogue, selected, selectedPrm;
    const int catalogueCount = model ? int(m_editor.model().modules.size()) : 0;
    const int selectedCount = model ? int(m_editor.model().selectedModules.size()) : 0;
    for (int i = 0; i < catalogueCount; ++i)
        catalogue << m_editor.catalogueRow(i);
    for (int i = 0; i < selectedCount; ++i) {
        const QStringList row = m_editor.selectedRow(i);
        selected << row;
        // The list on the parameter page has 5 columns against the 7 of the first page, so it
        // takes the first five texts. Row i is slot i in both lists.
        selectedPrm << row.mid(0, 5);
    }
    fillList(m_availableModulesGrid, catalogue);
    fillList(m_selectedModulesGrid, selected);
    fillList(m_prmModulesGrid, selectedPrm);
    // The widths are asked for after filling, since they are measured from the new contents.
    for (QTableWidget *grid : {m_availableModulesGrid, m_selectedModulesGrid, m_prmModulesGrid})
        askWidthOfColumns(grid);
    m_filling = false;
    // The model may have changed while the current row stayed the same, in which case no signal
    // comes; the configuration bytes are therefore redrawn explicitly. The same holds for the
    // module parameters, whose handler was muted above.
    showConfig(m_availableModulesGrid->currentRow());
    refreshParamPage(*m_modulePage);
}

// Shows the configuration bytes of one module of the catalogue. The grid is cleared first, so a
// row without a module, such as the filler row or -1, leaves it empty. Bytes that do not fit into
// the single row are not shown.
void SlaveDialog::showConfig(int row)
{
    m_moduleConfigGrid->clearContents();
    if (!m_editor.hasModel() || row < 0 || row >= int(m_editor.model().modules.size()))
        return;
    const GsdConfigBytes bytes = m_editor.model().modules[static_cast<size_t>(row)].configBytes();
    for (int k = 0; k < std::min(int(bytes.size()), kByteGridColumns); ++k)
        m_moduleConfigGrid->setItem(0, k, new QTableWidgetItem(hexByte(bytes[static_cast<size_t>(k)])));
}

// Turns the current row into a slot of the model, or -1. With no modules selected the filler row
// can be current: then row is 0 and n is 0, and the result is -1. A result of 0 or more also
// proves that a model is open.
int SlaveDialog::selectedSlot() const
{
    const int row = m_selectedModulesGrid->currentRow();
    const int n = m_editor.hasModel() ? int(m_editor.model().selectedModules.size()) : 0;
    return row >= 0 && row < n ? row : -1;
}

// The refresh comes before the selection because fillList() restores the old row. After a move
// from slot 3 to slot 2 it would go back to row 3, which by then holds another module.
void SlaveDialog::selectSlot(int slot)
{
    if (slot < 0)
        return;
    refreshModules();
    m_selectedModulesGrid->setCurrentCell(slot, 0);
}

// User parameters belong to the slave as a whole and have no slot, so -1 stands for them. For
// module parameters the row is returned as it is, without comparing it with the number of modules.
int SlaveDialog::paramSlot(const ParamPage &page) const
{
    return page.kind == PrmPage::User ? -1 : m_prmModulesGrid->currentRow();
}

int SlaveDialog::paramRow(const ParamPage &page) const { return page.grid->currentRow(); }

// Redraws the list of parameters and then the value side. The selected parameter is kept if it
// still exists, so applying a value does not throw the user back to the top.
void SlaveDialog::refreshParamPage(ParamPage &page)
{
    m_filling = true;
    const int slot = paramSlot(page);
    QList<QStringList> rows;
    // A row without a definition gets only its byte offset; its other cells stay empty.
    for (const PrmRow &r : m_editor.parameterRows(page.kind, slot)) {
        QStringList cells{QString::number(r.byteStart)};
        if (r.defined)
            cells << r.type << r.name << r.value << r.valueText;
        rows << cells;
    }
    const int current = page.grid->currentRow();
    fillList(page.grid, rows);
    // Falls back to row 0 when the old row is gone, so the list always has a current row, even if
    // it is only the filler. The handler was muted until here, hence the explicit call below.
    page.grid->setCurrentCell(current >= 0 && current < rows.size() ? current : 0, 0);
    m_filling = false;
    refreshValueSide(page);
}

// Draws what depends on the selected parameter: the raw bytes with its byte highlighted, the list
// of its values, its limits and the field for a new value. The slot and row are read from the
// lists, so those must be filled and selected first.
void SlaveDialog::refreshValueSide(ParamPage &page)
{
    const int slot = paramSlot(page);
    const int row = paramRow(page);
    const QList<int> bytes = m_editor.rawBytes(page.kind, slot);
    page.raw->clearContents();
    page.raw->setRowCount(userPrmRows(int(bytes.size())));
    QStringList offsets;
    // byteRowOffset() is called with rows counted from 1, while the grid itself counts them from
    // 0.
    for (int r = 1; r <= page.raw->rowCount(); ++r)
        offsets << byteRowOffset(r);
    page.raw->setVerticalHeaderLabels(offsets);
    const int highlighted = m_editor.highlightedByte(page.kind, slot, row);
    // The bytes run from left to right and then down: byte kByteGridColumns is the first cell of
    // the second row. If the editor names no byte of this list as highlighted, all cells keep
    // their normal background.
    for (int j = 0; j < bytes.size(); ++j) {
        auto *item = new QTableWidgetItem(hexByte(bytes[j]));
        if (j == highlighted)
            item->setBackground(kHighlight);
        page.raw->setItem(j / kByteGridColumns, j % kByteGridColumns, item);
    }

    QList<QStringList> values;
    for (const auto &[value, text] : m_editor.valueList(page.kind, slot, row))
        values << QStringList{QString::number(value), text};
    fillList(page.values, values);
    // The pointer is null when the row has no definition, and the three limits are then blank
    // rather than 0, which could be a real limit.
    const ParameterDefinition *def = m_editor.definition(page.kind, slot, row);
    page.minValue->setText(def ? QString::number(def->minValue) : QString());
    page.maxValue->setText(def ? QString::number(def->maxValue) : QString());
    page.defValue->setText(def ? QString::number(def->defaultValue) : QString());
    // The field starts with the value in force, so text that was typed but not applied is replaced
    // at each redraw and at each change of the parameter.
    page.newValue->setText(m_editor.currentValue(page.kind, slot, row));
}

// Colours each mark from its flag in the open model. Without a model all marks are red, and the
// order of the condition keeps model() from being called then.
void SlaveDialog::refreshCapabilities()
{
    for (const auto &[dot, flag] : m_marks) {
        const bool on = m_editor.hasModel() && m_editor.model().*flag;
        // The radius is half of the mark's 16 pixels, which makes the square label a round dot.
        dot->setStyleSheet(on ? QStringLiteral("background-color: rgb(0, 160, 0); border-radius: 8px;")
                              : QStringLiteral("background-color: rgb(210, 0, 0); border-radius: 8px;"));
        // Keeps the same state as a property, so it can be read without interpreting the style
        // sheet.
        dot->setProperty("supported", on);
    }
}

// ---------------------------------------------------------------------------

bool SlaveDialog::eventFilter(QObject *watched, QEvent *event)
{
    // Covers both the main Enter key and the one of the keypad. Returning true ends the event
    // here; passed on, it could reach the dialog, where Enter presses the default button.
    if (watched == m_availableModulesGrid && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            insertModule();
            return true;
        }
    }
    return DialogFrame::eventFilter(watched, event);
}

// Reached from the button, a double-click and the Enter key. The last two work even when the
// button is disabled, so its state is checked here for all three. The selected modules are redrawn
// only if the editor took the module.
void SlaveDialog::insertModule()
{
    if (!m_addModuleButton->isEnabled())
        return;
    if (m_editor.insertModule(m_availableModulesGrid->currentRow()))
        refreshModules();
}

// Asks for the new position and moves the selected module there. The check of the slot comes first
// because a valid slot also guarantees the model that is used on the next lines.
void SlaveDialog::moveInPosition()
{
    const int slot = selectedSlot();
    if (slot < 0 || !m_moveModule)
        return;
    m_moveModule->prepare(int(m_editor.model().selectedModules.size()), slot);
    if (m_moveModule->exec() != QDialog::Accepted)
        return;
    selectSlot(m_editor.moveTo(slot, m_moveModule->position()));
}

void SlaveDialog::addManualModule()
{
    if (!m_manualModule || !m_editor.hasModel())
        return;
    // The small dialog keeps its last name between uses, and that name is offered again. Only
    // while it still reads E_Desc_Mod is text 345 offered in its place. The name is taken before
    // prepare() because prepare() receives it as the new content.
    const QString name = m_manualModule->moduleName() == u"E_Desc_Mod" ? m_context.text(345)
                                                                       : m_manualModule->moduleName();
    m_manualModule->prepare(m_context.text(344), name, {});
    if (m_manualModule->exec() != QDialog::Accepted)
        return;
    const ModuleConfigRead &read = m_manualModule->result();
    m_editor.addManualModule(m_manualModule->moduleName(), read.config, read.configLength);
    refreshModules();
}

// Reached by a double-click on a selected module. The filler row is refused because selectedSlot()
// gives -1 for it, and a slot that passes the check can be used as an index into the model below.
void SlaveDialog::changeManualModule(int slot)
{
    if (!m_manualModule || slot != selectedSlot() || slot < 0)
        return;
    const GsdModule &module = m_editor.model().selectedModules[static_cast<size_t>(slot)];
    // Modules with a reference below this limit are not manual ones, and a double-click on them
    // does nothing.
    if (module.moduleReference < kManualModuleReference)
        return;
    m_manualModule->prepare(m_context.text(346), module.name, module.configBytes());
    if (m_manualModule->exec() != QDialog::Accepted)
        return;
    const ModuleConfigRead &read = m_manualModule->result();
    m_editor.changeManualModule(slot, m_manualModule->moduleName(), read.config, read.configLength);
    // Although the slot is unchanged, this call is needed for the redraw: name and bytes may
    // differ, and with them the summary and the sums.
    selectSlot(slot);
}

// Edits the manual parameter bytes, starting from the length and bytes in the model. Cancel leaves
// the model untouched, as the result is handed to the editor only after OK.
void SlaveDialog::modifyManualPrm()
{
    if (!m_manualParameters || !m_editor.hasModel())
        return;
    m_manualParameters->prepare(m_editor.model().manualPrmLength, m_editor.model().manualPrmBytes.data());
    if (m_manualParameters->exec() != QDialog::Accepted)
        return;
    const UserPrmRead &read = m_manualParameters->result();
    m_editor.setManualPrm(read.length, read.bytes.data());
    m_manualLengthLabel->setText(m_editor.manualLengthLabel());
    m_manualBytesLabel->setText(m_editor.manualBytesLabel());
    // The labels above always show the manual bytes, but the page is redrawn for them only while
    // their use is switched on. Switching it on later redraws the page through the handler of the
    // check box.
    if (m_useManualPrmCheck->isChecked())
        refreshParamPage(*m_userPage);
}

// The only way to close with OK. When validate() returns false the dialog stays open with the
// input as typed, so the user can correct it and try again.
void SlaveDialog::confirm()
{
    if (m_editor.validate(fields()))
        accept();
}

} // namespace gw
