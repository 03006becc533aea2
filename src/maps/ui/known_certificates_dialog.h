#pragma once

#include "maps/ui/grid_map_dialog.h"

namespace gw {

// TLS Known Certificates: the client certificates the gateway's TLS server
// accepts, kept in the project's TLS_Known_Cert.xml. Reloaded at every
// opening; OK warns about certificates the device would reject and saves.
class KnownCertificatesDialog : public GridMapDialog {
    Q_OBJECT
public:
    // First index of the dialog's block of language texts.
    static constexpr int kTextBase = 1500;
    static constexpr int kRowHeight = 60;

    KnownCertificatesDialog(AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);

    bool load() override;
    void applyTexts();

private:
    void confirm() override;
};

} // namespace gw
