#pragma once

#include <QString>
#include <memory>

#include "maps/certificate_module/certificate_module.h"

class QLibrary;

namespace gw {

// The certificate module's reading function, found beside a program.
struct CertificateReader {
    // The program's own, looked for beside its executable once; the module
    // stays loaded.
    static const CertificateReader &forThisProgram();
    // Looks in the module's search folders under `programFolder`.
    static CertificateReader load(const QString &programFolder);

    std::shared_ptr<QLibrary> module;
    certificate_module::ReadFunction read = nullptr; // null when it did not load
    QString failure;                                  // then why
};

} // namespace gw
