#pragma once

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/variant.h"
#include "profibus/network.h"

namespace gw {

class AppContext;
class LanguageTable;
class UserPrompt;

// The texts of the network editor's tree: the root, one node per slave and
// the nine property nodes under it.
QString networkRootText(const Variant &variant, const LanguageTable &texts);
QString slaveNodeText(const Slave &device, const Variant &variant, const LanguageTable &texts);
QStringList slavePropertyTexts(const Slave &device, const LanguageTable &texts);

// `checkAddresses`: the first failure among duplicate PROFIBUS addresses,
// duplicate other-side addresses (variants 0 and 1) and more than one
// broadcast slave, as the error box shows it; nothing when all pass.
std::optional<QString> checkAddresses(const std::vector<Slave> &devices, const Variant &variant,
                                      const LanguageTable &texts);

// The project's folder of GSD copies.
QString gsdFolder(const QString &projectDir);

// Add slave, step 3: brings the chosen GSD file into the project's GSD_File
// folder, creating it when missing. Returns the path of the project's copy,
// or nothing when the add ends (the user declined to overwrite, or the copy
// failed, which is reported, as is a GSD_File that is a link or no folder).
std::optional<QString> copyGsdIntoProject(const QString &chosen, const QString &gsdDir, const LanguageTable &texts,
                                          UserPrompt &prompt);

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
QStringList networkCheckFailures(const AppContext &context);

} // namespace gw
