#pragma once

#include "app/grid_ops.h"
#include "app/ui/dialog_frame.h"

namespace gw {

class EditGrid;
class UserPrompt;
class AppContext;

// Set BDT Access: the broadcast distribution table of the project's
// BACnet_BDT.xml, reloaded at every opening and written only by OK.
class BdtDialog : public DialogFrame {
    Q_OBJECT
public:
    // First index of the dialog's block of language texts.
    static constexpr int kTextBase = 1300;

    BdtDialog(AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);
    ~BdtDialog() override;

    // Resets the grid and fills it from the file. A file that cannot be read
    // (or holds more rows than the table) is reported and false returned:
    // the dialog must not open, so nothing is written over that file.
    bool load();
    // load, then shows the dialog modally; true after OK.
    bool execute();
    void applyTexts();

    const GridTable &grid() const { return m_grid; }

private:
    void confirm();

    AppContext &m_context;
    UserPrompt &m_prompt;
    GridTable m_grid;
    EditGrid *m_bdtGrid = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_deleteRowButton = nullptr;
    QPushButton *m_insertRowButton = nullptr;
    QPushButton *m_copyRowButton = nullptr;
    QPushButton *m_pasteRowButton = nullptr;
};

} // namespace gw
