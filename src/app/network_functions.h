#pragma once

#include <QString>
#include <memory>

#include "app/network_module/network_module.h"

class QLibrary;

namespace gw {

// The functions of the network module, found beside a program.
struct NetworkFunctions {
    // The program's own, looked for beside its executable once; the module
    // stays loaded.
    static const NetworkFunctions &forThisProgram();
    // Looks in the module's search folders under `programFolder`.
    static NetworkFunctions load(const QString &programFolder);

    std::shared_ptr<QLibrary> module;
    // Null when the module did not load; `failure` says why.
    network_module::ReadPemCertificatesFunction readPemCertificates = nullptr;
    network_module::HttpGetFunction httpGet = nullptr;
    QString failure;
};

// The one line that stands for a PEM text: the subject and expiry date of a
// certificate that the module reads, else the text's first line that is not
// blank; empty for a blank text.
QString pemTextSummary(const QString &text);

} // namespace gw
