// Writes one of the benchmark projects into a folder, for the benchmarks
// that run the programs themselves (peak memory) and for profiling:
//   make_project FOLDER maximal|full-lists
#include <QCoreApplication>
#include <QDir>
#include <cstdio>

#include "bench_project.h"

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() != 3 || (args[2] != u"maximal" && args[2] != u"full-lists")) {
        std::fprintf(stderr, "usage: make_project FOLDER maximal|full-lists\n");
        return 2;
    }
    QDir().mkpath(args[1]);
    const gw::bench::GeneratedProject project(args[2] == u"maximal" ? gw::bench::BacnetObjects::GatewayCapacity
                                                                    : gw::bench::BacnetObjects::FullLists,
                                              QDir(args[1]).absolutePath());
    std::printf("modules_per_slave=%d\n", project.modulesPerSlave());
    return 0;
}
