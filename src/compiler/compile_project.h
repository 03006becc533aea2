#pragma once

#include <QList>
#include <QStringList>
#include <QString>

#include "app/xml_file.h"

namespace gw {

class AppContext;

struct BankFile {
    QString name; // "bank.bin", "bank2.bin", ...
    QByteArray bytes;
};

struct CompileResult {
    bool ok = false;
    QString message; // why the compilation stopped: the file and the element
    QList<BankFile> files;
    QStringList warnings; // what compiled differently from the project files
};

// Builds the bank images of the variant from the open project's files.
// Nothing is written; a failure names the file and the element.
CompileResult compileProject(const AppContext &context);

// Writes the images into the project's bin folder as one set: the old bank
// files are replaced only when every new one was written. A file that
// cannot be written is reported and none is replaced: the images must not
// reach the updater then.
FileResult writeBankFiles(const QString &projectDir, const QList<BankFile> &files);

} // namespace gw
