#include "maps/ui/known_certificates_dialog.h"

#include <QHash>
#include <QHeaderView>

#include "app/app_context.h"
#include "app/ui/edit_grid.h"
#include "app/ui/text_edit_dialog.h"
#include "app/user_prompt.h"
#include "maps/known_certificates.h"

namespace gw {

using namespace known_certificates;

KnownCertificatesDialog::KnownCertificatesDialog(AppContext &context, UserPrompt &prompt, QWidget *parent)
    : GridMapDialog(context, prompt, QStringLiteral("knownCertificatesDialog"), makeGrid(),
                    QStringLiteral("certificatesGrid"), kTextBase, parent)
{
    fillGrid(m_grid, {});
    EditGrid *view = gridView();
    view->setRowOperations(EditGrid::RowOperations::CheckBoxes, true);
    // A certificate is edited whole in a dialog of its own and shown as one
    // line: its subject and expiry date.
    view->setCellDialog(CertificateColumn, [this](const QString &text) -> std::optional<QString> {
        TextEditDialog editor(m_grid.text(0, CertificateColumn), text,
                              QStringLiteral("PEM certificates (*.pem *.crt *.cer);;All files (*)"), m_prompt, this);
        if (editor.exec() != QDialog::Accepted)
            return std::nullopt;
        return editor.text();
    });
    // Reading a certificate is too slow for every paint: each text is read once.
    view->gridModel()->setShownText(CertificateColumn, [read = QHash<QString, QString>()](const QString &text) mutable {
        auto summary = read.constFind(text);
        if (summary == read.cend())
            summary = read.insert(text, known_certificates::summary(text));
        return *summary;
    });
    view->gridModel()->setCellHint([this](int row, int column) {
        return column == CertificateColumn ? hint(m_grid.text(row, column)) : QString();
    });
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(kRowHeight);
    view->setColumnWidth(CertificateColumn - 1, 480);
    view->setMinimumSize(820, 420);
    offerCsv(QStringLiteral("known-certificates"));
    applyTexts();
}

void KnownCertificatesDialog::applyTexts()
{
    for (int c = 0; c < ColumnCount; ++c)
        m_grid.setText(0, c, m_context.text(headingText(c)));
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
