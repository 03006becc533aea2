#pragma once

#include "maps/ui/grid_map_dialog.h"

namespace gw {

// Set BDT Access: the broadcast distribution table of the project's
// BACnet_BDT.xml, reloaded at every opening and written only by OK.
class BdtDialog : public GridMapDialog {
    Q_OBJECT
public:
    // First index of the dialog's block of language texts.
    static constexpr int kTextBase = 1300;

    BdtDialog(AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);

    bool load() override;
    void applyTexts();

private:
    void confirm() override;
};

} // namespace gw
