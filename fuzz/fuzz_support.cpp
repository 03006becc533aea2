/*
 * Gives fuzz harnesses one temporary folder for their input files and cuts small choices off the
 * front of the input.
 */
#include "fuzz_support.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace gw::fuzz {

QString scratchFolder()
{
    static QTemporaryDir folder;
    return folder.path();
}

QString writeScratchFile(const QString &name, const QByteArray &bytes)
{
    const QString path = QDir(scratchFolder()).filePath(name);
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    // Truncating keeps the tail of a longer earlier input out of a file of the same name.
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(bytes);
    return path;
}

// Uses up one byte: 7 with a count of 3 gives 1. Empty input gives 0. The count is a divisor and
// must be above zero.
int takeChoice(const std::uint8_t *&data, std::size_t &size, int count)
{
    if (size == 0)
        return 0;
    const int choice = data[0] % count;
    ++data;
    --size;
    return choice;
}

} // namespace gw::fuzz

#ifdef GW_LIBFUZZER
// Some readers ask the application for its paths and codecs.
extern "C" int LLVMFuzzerInitialize(int *argc, char ***argv)
{
    static QCoreApplication application(*argc, *argv);
    return 0;
}
#endif
