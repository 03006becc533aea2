#include "maps/ui/object_map_dialog.h"

#include <QFileDialog>

#include "app/comon.h"
#include "maps/object_map_export.h"

namespace gw {

bool runObjectMapExport(QWidget *parent, const Comon &comon, UserPrompt &prompt)
{
    // The overwrite question is the tool's own (text 940), asked after the
    // extension has been settled.
    const QString chosen = QFileDialog::getSaveFileName(parent, QString(), comon.Project_Dir,
                                                        QStringLiteral("CSV (MS-DOS) (*.csv)"), nullptr,
                                                        QFileDialog::DontConfirmOverwrite);
    return BACnet_Objects_Map(comon, prompt, chosen);
}

} // namespace gw
