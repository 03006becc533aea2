// Runs every harness over every file of its corpus (fuzz/corpus/<name>),
// so that each input a fuzzer once found stays a regression case. A crash
// ends the run through the sanitizers; a harness without a corpus fails.

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

#include <cstdio>
#include <map>
#include <string>

#include "fuzz_target.h"

namespace gw::fuzz {

namespace {

std::map<std::string, Harness> &harnesses()
{
    static std::map<std::string, Harness> table;
    return table;
}

// Runs `harness` on every file under `folder`; the number of files.
int replayFolder(Harness harness, const QString &folder)
{
    int count = 0;
    QDirIterator it(folder, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile file(it.next());
        if (!file.open(QIODevice::ReadOnly))
            continue;
        const QByteArray input = file.readAll();
        harness(reinterpret_cast<const std::uint8_t *>(input.constData()), std::size_t(input.size()));
        ++count;
    }
    return count;
}

} // namespace

bool registerHarness(const char *name, Harness harness)
{
    harnesses()[name] = harness;
    return true;
}

} // namespace gw::fuzz

int main(int argc, char **argv)
{
    QCoreApplication application(argc, argv);
    const QString corpus = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral(GW_FUZZ_CORPUS);
    int failures = 0;
    for (const auto &[name, harness] : gw::fuzz::harnesses()) {
        const int count = gw::fuzz::replayFolder(harness, QDir(corpus).filePath(QString::fromStdString(name)));
        std::printf("%-20s %d inputs\n", name.c_str(), count);
        if (count == 0) {
            std::printf("  no corpus in %s/%s\n", qPrintable(corpus), name.c_str());
            ++failures;
        }
    }
    return failures == 0 ? 0 : 1;
}
