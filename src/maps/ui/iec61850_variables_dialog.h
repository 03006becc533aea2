#pragma once

#include "maps/ui/grid_map_dialog.h"

namespace gw {

// IEC61850 Access: the variables the gateway's IEC 61850 server publishes,
// kept in the project's IEC61850_Variables.xml. Reloaded at every opening;
// written only by an OK whose check passes.
class Iec61850VariablesDialog : public GridMapDialog {
    Q_OBJECT
public:
    // First index of the dialog's block of language texts.
    static constexpr int kTextBase = 1400;

    Iec61850VariablesDialog(AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);

    bool load() override;
    void applyTexts();

private:
    void confirm() override;
};

} // namespace gw
