#pragma once

#include <QList>
#include <QStringList>
#include <QString>

#include "app/xml_file.h"

namespace gw {

class AppContext;
class SecretStore;
class XmlFileCache;

struct BankFile {
    // A file that holds secrets in clear is written readable by its owner only.
    enum class Access { Everyone, OwnerOnly };
    QString name; // "bank.bin", "bank2.bin", ...
    QByteArray bytes;
    Access access = Access::Everyone;
};

struct CompileResult {
    bool ok = false;
    QString message; // why the compilation stopped: the file and the element
    QList<BankFile> files;
    QStringList warnings; // what compiled differently from the project files
    QStringList notes;    // worth knowing, but nothing to correct (check says them its own way)
};

// Builds the bank images of the variant from the open project's files.
// Nothing is written; a failure names the file and the element. The secrets
// of pargen.xml are decrypted with the user's key, or with `secrets`.
CompileResult compileProject(const AppContext &context);
// `cache` shares the reading of the project's XML files with the caller's
// other readers (the checks that run the compilation last).
CompileResult compileProject(const AppContext &context, const SecretStore &secrets, XmlFileCache *cache = nullptr);

// Writes the images into the project's bin folder as one set
// (replaceFileSet): a crash or a failure at any moment leaves either every
// old bank file or every new one, never a mix, and a failure says that the
// old files are unchanged; the images must not reach the updater then.
// Every other file in bin stays. A bin that is a link or no folder is
// refused, and a bank file that is a link is replaced by a regular file:
// nothing is written outside the project. An owner-only file has mode 0600
// from its creation.
FileResult writeBankFiles(const QString &projectDir, const QList<BankFile> &files);

} // namespace gw
