/*
 * Edits the list of known certificates in the shared grid dialog, with a multi-line editor for the
 * certificate text. load fills the table from the file, and confirm gathers the used rows, shows
 * any warnings as one message and then writes those same rows. Warnings do not end the save; only
 * a failed write keeps the dialog open.
 */
#include "maps/ui/known_certificates_dialog.h"

#include <QHeaderView>
#include <QPlainTextEdit>
#include <QStyledItemDelegate>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "app/user_prompt.h"
#include "maps/known_certificates.h"

namespace gw {

using namespace known_certificates;

namespace {

// A cell edited as several lines, for a pasted PEM certificate: Enter
// starts a new line, leaving the cell commits it.
class MultiLineDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Only the editor widget is replaced. The base delegate still moves the text in and out
    // through the widget's user property, which for QPlainTextEdit is its plain text, and it
    // leaves Enter to such multi-line editors.
    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &, const QModelIndex &) const override
    {
        auto *editor = new QPlainTextEdit(parent);
        editor->setLineWrapMode(QPlainTextEdit::NoWrap);
        return editor;
    }
};

} // namespace

KnownCertificatesDialog::KnownCertificatesDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : GridMapDialog(context, prompt, QStringLiteral("knownCertificatesDialog"), makeGrid(),
                    QStringLiteral("certificatesGrid"), kTextBase, parent)
{
    fillGrid(m_grid, {});
    EditGrid *view = gridView();
    view->setRowOperations(EditGrid::RowOperations::CheckBoxes, true);
    view->setItemDelegateForColumn(CertificateColumn - 1, new MultiLineDelegate(view));
    // The hint is worked out from the cell's present text at each request, so it follows edits.
    // The column here is a grid number, unlike the view columns set with a shift of one.
    view->gridModel()->setCellHint([this](int row, int column) {
        return column == CertificateColumn ? hint(m_grid.text(row, column)) : QString();
    });
    // Fixed height keeps a certificate of many lines from stretching its row; longer text is
    // reached in the editor.
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    view->setColumnWidth(CertificateColumn - 1, 480);
    view->setMinimumSize(820, 420);
    applyTexts();
}

void KnownCertificatesDialog::applyTexts()
{
    for (int c = 0; c < ColumnCount; ++c)
        m_grid.setText(0, c, blockText(14 + c));
    // The list starts with column 1, as column 0 takes no hint. Headings count from offset 14, so
    // column 2 has text 1516.
    gridView()->gridModel()->setHeadingHints({blockText(18), blockText(19), blockText(20)});
    applyFrameTexts(21);
}

bool KnownCertificatesDialog::load()
{
    const CertificatesLoad loaded = known_certificates::read(m_context.files.tlsKnownCertificates);
    return reloaded(loaded.result, [&] { fillGrid(m_grid, loaded.rows); });
}

// There is no check: a certificate the device would reject is only warned
// about, and the list is saved all the same.
void KnownCertificatesDialog::confirm()
{
    const QList<CertificateRow> rows = usedRows(m_grid);
    // All warnings are joined into one message, one per line, and the code then goes on to the
    // write.
    if (const QStringList lines = warnings(rows); !lines.isEmpty())
        m_prompt.warning(lines.join(u'\n'));
    acceptWritten(known_certificates::write(m_context.files.tlsKnownCertificates, rows));
}

} // namespace gw
