#include "maps/ui/object_map_dialog.h"

#include <QFileDialog>

#include "app/app_context.h"
#include "maps/object_map_export.h"

namespace gw {

bool runObjectMapExport(QWidget *parent, const AppContext &context, UserPrompt &prompt)
{
    // The overwrite question is the tool's own (text 940), asked after the
    // extension has been settled.
    const QString chosen = QFileDialog::getSaveFileName(parent, QString(), context.projectDir,
                                                        QStringLiteral("CSV (MS-DOS) (*.csv)"), nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    return exportObjectMapAs(context, prompt, chosen);
}

} // namespace gw
