#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>

#include "app/variant.h"
#include "profibus/gsd_file.h"
#include "profibus/network.h"

namespace gw {

class LanguageTable;
class UserPrompt;

// The values of the slave editor's controls that the network editor sets
// before a showing and reads after OK.
struct SlaveFields {
    QString address = QStringLiteral("1");
    QString modbusAddress = QStringLiteral("1");
    bool syncMode = false;
    bool freezeMode = false;
    bool syncEnabled = true;   // syncMode can be changed
    bool freezeEnabled = true; // freezeMode can be changed
    bool resetOnProfibusTimeout = false;
    bool resetOnModbusTimeout = false;
    bool sendBroadcast = false;
    bool readConfigFromSlave = false;
    QString modbusTimeout = QStringLiteral("1000");
    bool operator==(const SlaveFields &) const = default;
};

// What the network editor hands over for one showing: the GSD file and, for
// a slave being modified, its stored configuration.
struct SlaveInput {
    QString gsdPath;
    bool newSlave = true;
    QList<SelectedModule> selectedModules;
    QList<ModuleParameters> moduleParameters;
    QList<std::int32_t> prmData;
    QList<std::int32_t> modifiedPrmData;
    bool useManualPrm = false;
    std::int32_t manualPrmLength = 0;
    GsdPrmBytes manualPrmBytes{};
};

// Which option controls a variant shows, and the caption of the time-out box.
struct SlaveOptionsLayout {
    bool modbusAddressShown = false;
    int modbusTimeoutCaption = 325;
    bool modbusTimeoutShown = true;
    bool profibusTimeoutShown = true;
    bool broadcastShown = true;
};
SlaveOptionsLayout slaveOptionsLayout(const Variant &variant);

// The two parameter pages of the slave editor.
enum class PrmPage { Module, User };

// One row of a parameter grid.
struct PrmRow {
    std::int32_t byteStart = 0;
    QString type;
    QString name;
    QString value;
    QString valueText;
    bool defined = false;
    bool isDefault = false; // the value is the definition's default
};

// The rules of the slave editor (SlaveDialog): the GSD model of the showing,
// module insertion with its limits, hand-made modules, moves, the parameter
// pages and the checks of OK. Messages go through the UserPrompt.
class SlaveEditor {
public:
    SlaveEditor(const LanguageTable &texts, Variant variant, UserPrompt &prompt);

    // Showing: decodes the GSD file into a new model and, for an existing
    // slave, restores its stored configuration. A file that cannot be read
    // is reported and false returned; there is then no model.
    bool open(const SlaveInput &input, SlaveFields &fields);
    // The same with input.gsdPath already parsed (successfully or not) into
    // `parsed`; the editor works on a copy of it.
    bool open(const SlaveInput &input, SlaveFields &fields, const GsdFile &parsed);
    bool hasModel() const { return m_model != nullptr; }
    GsdFile &model() { return *m_model; }
    const GsdFile &model() const { return *m_model; }

    // Module selection. Slots and catalogue indexes are 0-based.
    bool insertModule(int catalogueIndex);
    void insertAll();
    bool cancelModule(int slot);
    void cancelAll();
    void addManualModule(const QString &name, const GsdConfigBytes &config, std::int32_t len);
    bool changeManualModule(int slot, const QString &name, const GsdConfigBytes &config, std::int32_t len);
    // Moves return the new slot, or -1 when nothing moved.
    int moveOver(int slot);
    int moveBelow(int slot);
    int moveTo(int slot, int position);

    // Hand-entered user parameters.
    void setUseManualPrm(bool use);
    void setManualPrm(std::int32_t len, const std::uint8_t *bytes);
    QString manualLengthLabel() const;
    QString manualBytesLabel() const;

    // Parameter pages; `slot` is the selected module of the module page
    // (ignored on the user page), `row` the parameter row (0-based).
    QList<PrmRow> parameterRows(PrmPage page, int slot) const;
    QList<int> rawBytes(PrmPage page, int slot) const;
    // The highlighted raw byte: byteStart of the parameter, or -1.
    int highlightedByte(PrmPage page, int slot, int row) const;
    QList<std::pair<std::int64_t, QString>> valueList(PrmPage page, int slot, int row) const;
    const ParameterDefinition *definition(PrmPage page, int slot, int row) const;
    QString currentValue(PrmPage page, int slot, int row) const;
    // Apply and Default: true when a value was written.
    bool apply(PrmPage page, int slot, int row, const QString &newValue);
    bool applyDefault(PrmPage page, int slot, int row);

    // Texts of the first page.
    QStringList summary() const;               // model, vendor, ident, GSD file name, prm data len, prm data
    QList<std::int32_t> limits() const;        // Max_Input_Len, Max_Output_Len, Max_Data_Len, Max_Module
    QStringList selectedRow(int slot) const;   // Slot, Name, Input, Output, Module Prm, IAdd, OAdd
    QStringList catalogueRow(int index) const; // Name, Input, Output, Module Prm

    // The OK checks in order; false keeps the dialog open.
    bool validate(const SlaveFields &fields) const;

    // Fills the record of the network model from the fields and the model
    // (its BACnet rules and CAN frames are not touched).
    void fillSlave(Slave &device, const SlaveFields &fields) const;

private:
    bool writeValue(PrmPage page, int slot, int row, std::int64_t value);
    const ParameterReference *reference(PrmPage page, int slot, int row) const;
    int insertCheck(const GsdModule &module) const;
    std::int64_t parameterValue(PrmPage page, int slot, const ParameterReference &ref,
                                const ParameterDefinition &def) const;
    bool openModel(const SlaveInput &input, SlaveFields &fields, std::unique_ptr<GsdFile> model);
    void restore(const SlaveInput &input);
    QString parameterColumn(const GsdModule &module) const;

    const LanguageTable &m_texts;
    Variant m_variant;
    UserPrompt &m_prompt;
    std::unique_ptr<GsdFile> m_model;
};

// The network editor's preparation of the slave editor for a stored slave.
SlaveInput slaveInputFor(const Slave &device, const QString &gsdFile);
SlaveFields slaveFieldsFor(const Slave &device, const Variant &variant);
// For a new slave: `address`, and the other-side address the fields had.
SlaveFields newSlaveFields(const SlaveFields &previous, int address);

// A number typed into a field: decimal, or hexadecimal after "0x" or "$".
std::optional<std::int32_t> fieldNumber(const QString &text);

} // namespace gw
