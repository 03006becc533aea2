#pragma once

#include <QList>
#include <array>

#include "app/grid_ops.h"
#include "app/ui/dialog_frame.h"
#include "maps/ui/csv_transfer.h"
#include "maps/can_frames.h"

class QComboBox;
class QLabel;
class QListWidget;

namespace gw {

class AppContext;
class EditGrid;
class UserPrompt;

// Receive CAN Frames and Send CAN Frames: the frames of one slave in a
// grid. OK checks them and hands them back to the slave record; Cancel
// leaves the record as it was. Nothing is written to disk here: the network
// editor saves the record with the network.
class CanFramesDialog : public DialogFrame {
    Q_OBJECT
public:
    CanFramesDialog(AppContext &context, UserPrompt &prompt, can_frames::Direction direction, QWidget *parent = nullptr);
    ~CanFramesDialog() override;

    // Shows the slave's frames; true after OK, with the slave updated.
    bool edit(Slave &slave);
    // Fills the grid from the slave without showing the dialog.
    void prepare(const Slave &slave);
    void applyTexts();

    const GridTable &grid() const { return m_grid; }

private:
    void fitColumns();
    void confirm();
    map_lists::MapList csvList() const;

    AppContext &m_context;
    UserPrompt &m_prompt;
    can_frames::Direction m_direction;
    GridTable m_grid;
    int m_address = 0;
    EditGrid *m_framesGrid = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    QPushButton *m_deleteRowButton = nullptr;
    QPushButton *m_insertRowButton = nullptr;
    QPushButton *m_copyRowButton = nullptr;
    QPushButton *m_pasteRowButton = nullptr;
    CsvTransfer m_csv;
};

// Info Receive CAN and Info Send CAN: for each frame of one slave, which
// PROFIBUS byte each of its data bytes is. Bytes beyond the frame's
// Dimension are not in use.
class CanFrameInfoDialog : public DialogFrame {
    Q_OBJECT
public:
    CanFrameInfoDialog(AppContext &context, UserPrompt &prompt, can_frames::Direction direction,
                       QWidget *parent = nullptr);

    // Shows the slave's frames; true after OK, with the mappings stored.
    bool edit(Slave &slave);
    void prepare(const Slave &slave);
    void applyTexts();

    const QList<can_frames::FrameMapping> &mappings() const { return m_mappings; }

private:
    void showFrame(int index);
    void chooseByte(int k);

    AppContext &m_context;
    can_frames::Direction m_direction;
    QList<can_frames::FrameMapping> m_mappings;
    int m_offered = 0;
    int m_shown = -1;
    int m_address = 0;
    QLabel *m_cobIdLabel = nullptr;
    QLabel *m_bytesLabel = nullptr;
    QListWidget *m_cobIdList = nullptr;
    std::array<QLabel *, 8> m_byteLabels{};
    std::array<QComboBox *, 8> m_byteCombos{};
    std::array<QLabel *, 8> m_byteTails{};
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
};

} // namespace gw
