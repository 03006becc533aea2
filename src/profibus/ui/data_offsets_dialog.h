#pragma once

#include <QList>

#include "app/ui/dialog_frame.h"
#include "app/grid_ops.h"
#include "maps/ui/csv_transfer.h"
#include "profibus/data_offsets.h"

class QLabel;
class QTabWidget;
class QTableWidget;

namespace gw {

class AppContext;
class ChoiceDelegate;
class EditGrid;
class UserPrompt;

// Define Offset: the position in the other side's data array of every input
// and output byte of every PROFIBUS slave. Reloaded from Net_Profi.xml and
// DefOffset.xml at every opening; DefOffset.xml is written only by an OK
// whose check passes.
class DataOffsetsDialog : public DialogFrame {
    Q_OBJECT
public:
    DataOffsetsDialog(AppContext &context, UserPrompt &prompt, QWidget *parent = nullptr);
    ~DataOffsetsDialog() override;

    // Reads the slaves and their offsets and shows the first slave. A file
    // that cannot be read is reported and false returned: the dialog must
    // not open, so nothing is written over that file.
    bool load();
    // load, then shows the dialog modally; true after OK.
    bool execute();
    void applyTexts();

    const QList<data_offsets::SlaveOffsets> &slaves() const { return m_slaves; }
    // The slave whose bytes the byte grids show, -1 when there is none.
    int shownSlave() const { return m_shownSlave; }
    // Names the CSV file to write (`save`) or read; empty when none.
    void setCsvFileChooser(std::function<QString(bool save)> choose) { m_csv.setFileChooser(std::move(choose)); }

private:
    EditGrid *makeByteGrid(const QString &objectName, GridTable &table, ChoiceDelegate *&delegate);
    void fillSlaveGrid();
    void showSlave(int index);
    void fillByteGrids();
    void storeShownBytes();
    data_offsets::Side shownSide() const;
    void assignConsecutively();
    bool keepsOffsetsPastArrays();
    void showArraySizes();
    void confirm();
    map_lists::MapList csvList() const;
    void exportCsv();
    void importCsv();

    AppContext &m_context;
    UserPrompt &m_prompt;
    QList<data_offsets::SlaveOffsets> m_slaves;
    data_offsets::ArraySizes m_sizes;
    int m_shownSlave = -1;
    // The shown slave's bytes, as the grids edit them; written back into
    // m_slaves when another slave is shown and on OK.
    GridTable m_inputTable;
    GridTable m_outputTable;
    QStringList m_inputHeadings;
    QStringList m_outputHeadings;

    QLabel *m_selectSlaveLabel = nullptr;
    QTableWidget *m_slaveGrid = nullptr;
    QLabel *m_positionHintLabel = nullptr;
    QLabel *m_noneHintLabel = nullptr;
    QLabel *m_sizeHintLabel = nullptr;
    QTabWidget *m_bytePages = nullptr;
    EditGrid *m_inputGrid = nullptr;
    EditGrid *m_outputGrid = nullptr;
    ChoiceDelegate *m_inputChoices = nullptr;
    ChoiceDelegate *m_outputChoices = nullptr;
    QPushButton *m_okButton = nullptr;
    QPushButton *m_cancelButton = nullptr;
    CsvTransfer m_csv;
};

} // namespace gw
