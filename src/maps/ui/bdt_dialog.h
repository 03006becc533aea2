#pragma once

#include "app/grid_ops.h"
#include "app/ui/dialog_frame.h"

namespace gw {

class EditGrid;
class UserPrompt;
class Comon;

// Set BDT Access: the broadcast distribution table of the project's
// BACnet_BDT.xml, reloaded at every opening and written only by OK.
class TFBACnet_BDT : public DialogFrame {
    Q_OBJECT
public:
    // First index of the dialog's block of language texts.
    static constexpr int kTextBase = 1300;

    TFBACnet_BDT(Comon &comon, UserPrompt &prompt, QWidget *parent = nullptr);
    ~TFBACnet_BDT() override;

    // Resets the grid and fills it from the file. A file that cannot be read
    // (or holds more rows than the table) is reported and false returned:
    // the dialog must not open, so nothing is written over that file.
    bool Carica_XML();
    // Carica_XML, then shows the dialog modally; true after OK.
    bool execute();
    void Set_Lang();

    const GridTable &grid() const { return m_grid; }

private:
    void Btn_OKClick();

    Comon &m_comon;
    UserPrompt &m_prompt;
    GridTable m_grid;
    EditGrid *ACG = nullptr;
    QPushButton *Btn_OK = nullptr;
    QPushButton *Btn_Cancel = nullptr;
    QPushButton *Btn_Delete_Row = nullptr;
    QPushButton *Btn_Insert_Row = nullptr;
    QPushButton *Btn_Copy_Row = nullptr;
    QPushButton *Btn_Paste_Row = nullptr;
};

} // namespace gw
