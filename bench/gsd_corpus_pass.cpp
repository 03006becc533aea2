// Our side of the peer figure: decodes the GSD files named on the command
// line once for every line read from stdin and answers each with the
// milliseconds that pass took, so that the peer's parser and ours run
// interleaved in one run (bench/peer_gsd_parse.py drives both).
//   gsd_corpus_pass FILE...
#include <QElapsedTimer>
#include <QStringList>
#include <cstdio>
#include <iostream>
#include <string>

#include "profibus/gsd_file.h"

int main(int argc, char **argv)
{
    QStringList files;
    for (int i = 1; i < argc; ++i)
        files << QString::fromLocal8Bit(argv[i]);
    std::string line;
    while (std::getline(std::cin, line)) {
        QElapsedTimer timer;
        timer.start();
        qsizetype modules = 0;
        for (const QString &path : files) {
            gw::GsdFile gsd;
            gsd.parse(path);
            modules += qsizetype(gsd.modules.size());
        }
        std::printf("%.3f %lld\n", double(timer.nsecsElapsed()) / 1e6, static_cast<long long>(modules));
        std::fflush(stdout);
    }
    return 0;
}
