#pragma once

// The largest variant-7 projects a plant has, written into a temporary
// folder for the benchmarks: 126 slaves of a large real GSD file, each with
// as many catalogue modules as that file allows (Max_Module, and the input,
// output and parameter bytes it and PROFIBUS allow), a full 244-byte
// parameter string, a full broadcast distribution table and either as many
// BACnet objects as the gateway holds or every slave's two BACnet lists at
// their row limit.

#include <QString>
#include <QTemporaryDir>

#include "app/app_context.h"

namespace gw::bench {

// The largest GSD file of the real corpus: a modular station of 253 modules.
QString largeGsdFixture();

enum class BacnetObjects {
    GatewayCapacity, // 2047 objects over all slaves, 32-character descriptions
    FullLists,       // every slave's read and write lists at 2000 rows each
};

class GeneratedProject {
public:
    explicit GeneratedProject(BacnetObjects objects, const QString &folder = {});

    QString dir() const { return m_dir; }
    QString path(const char *name) const { return m_dir + QLatin1Char('/') + QLatin1String(name); }
    int modulesPerSlave() const { return m_modulesPerSlave; }
    AppContext &context() { return m_context; }

private:
    QTemporaryDir m_temporary;
    QString m_dir;
    int m_modulesPerSlave = 0;
    AppContext m_context;
};

} // namespace gw::bench
