#pragma once

#include <QString>

#include "app/xml_file.h"

namespace gw {

// The values kept in the tool settings file.
struct ToolSettings {
    QString projectName;
    QString deviceIp = QStringLiteral("192.168.2.205");
    QString languageName = QStringLiteral("English");
    bool internetEnabled = false;
    bool updateCheckEnabled = false;

    bool operator==(const ToolSettings &) const = default;
};

// Reads `<base>.xml` in `dirExe`, or `<base>.ini` when there is no readable
// XML file, or gives the defaults. Never fails.
ToolSettings readSettings(const QString &dirExe, const QString &baseName);

// Writes `<base>.xml` in `dirExe`, replacing the whole document.
FileResult writeSettings(const QString &dirExe, const QString &baseName, const ToolSettings &settings);

QString settingsXmlPath(const QString &dirExe, const QString &baseName);

} // namespace gw
