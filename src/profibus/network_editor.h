#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/variant.h"
#include "profibus/network.h"

namespace gw {

class XmlFileCache;

class AppContext;
class LanguageTable;
class UserPrompt;

// The texts of the network editor's tree: the root, one node per slave and
// the nine property nodes under it.
QString networkRootText(const Variant &variant, const LanguageTable &texts);
QString slaveNodeText(const Slave &device, const Variant &variant, const LanguageTable &texts);
QStringList slavePropertyTexts(const Slave &device, const LanguageTable &texts);

// The question before Remove Slave: the slave by its address and model,
// and the BACnet objects and CAN frames that go with it.
QString removalQuestion(const Slave &device);

// The master's own PROFIBUS address (Profi_ID of pargen.xml); nothing
// without the file or a number there.
std::optional<int> masterAddressOf(const QString &commParametersPath);
// The lowest address from 1 that no slave and not the master has, for a
// new slave; 1 when every address is taken.
int lowestFreeAddress(const std::vector<Slave> &devices, std::optional<int> masterAddress);

// `checkAddresses`: the first failure among a slave at the master's own
// address, duplicate PROFIBUS addresses, duplicate other-side addresses
// (variants 0 and 1) and more than one broadcast slave, as the error box
// shows it with the address; nothing when all pass. `clash` receives the
// slave to mark (the second of two at one address), -1 for none.
std::optional<QString> checkAddresses(const std::vector<Slave> &devices, const Variant &variant,
                                      const LanguageTable &texts, std::optional<int> masterAddress = std::nullopt,
                                      int *clash = nullptr);

// The project's folder of GSD copies.
QString gsdFolder(const QString &projectDir);

// Why a file picked as a GSD file is none (no "#Profibus_DP" line, no
// Ident_Number), or nothing when it is one.
std::optional<QString> gsdFileRefusal(const QString &path);

// Add slave: where the chosen GSD file's copy goes in the project's GSD_File
// folder. Nothing when the add ends: the user declined to overwrite a file
// of that name, or GSD_File is a link or no folder (reported). Nothing is
// written yet.
std::optional<QString> gsdCopyTarget(const QString &chosen, const QString &gsdDir, const LanguageTable &texts,
                                     UserPrompt &prompt);
// Copies the chosen file to its target once the slave is kept; false after a
// failure, which is reported.
bool copyGsdFile(const QString &chosen, const QString &target, UserPrompt &prompt);

// The project's copy of a stored slave's GSD file, or nothing when the
// stored name is not a plain file name or the file is a link that leads
// outside the project folder.
std::optional<QString> slaveGsdPath(const QString &projectDir, const Slave &device);

// The slave-editor checks that the saved files can judge for one slave
// (address range, broadcast with input data, time-out range), as the
// editor's message box words them.
QStringList slaveCheckFailures(const Slave &device, const LanguageTable &texts);

// `gwconfig check`: loads the project's network files as the network editor
// does and returns every failure as the dialogs show it: a file that cannot
// be read, the first checkAddresses failure, then the slave checks of every slave
// (prefixed with the slave's node text).
// `loaded`, when given, receives the network as loaded when the load
// succeeded, so that later checks need not read it again; `lists` as for
// ProfibusNetwork::load.
QStringList networkCheckFailures(const AppContext &context, XmlFileCache *cache = nullptr,
                                 std::optional<ProfibusNetwork> *loaded = nullptr,
                                 ProfibusNetwork::BacnetLists lists = ProfibusNetwork::BacnetLists::Read);

} // namespace gw
