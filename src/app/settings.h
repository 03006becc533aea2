#pragma once

#include <QString>

#include "app/xml_file.h"

namespace gw {

// The values kept in the tool settings file.
struct ToolSettings {
    QString Project_Name;
    QString Device_IP = QStringLiteral("192.168.2.205");
    QString Language_Name = QStringLiteral("English");
    bool Internet_Enabled = false;
    bool Update_Check_Enabled = false;

    bool operator==(const ToolSettings &) const = default;
};

// Reads `<base>.xml` in `dirExe`, or `<base>.ini` when there is no readable
// XML file, or gives the defaults. Never fails.
ToolSettings readSettings(const QString &dirExe, const QString &baseName);

// Writes `<base>.xml` in `dirExe`, replacing the whole document.
FileResult writeSettings(const QString &dirExe, const QString &baseName, const ToolSettings &settings);

QString settingsXmlPath(const QString &dirExe, const QString &baseName);

} // namespace gw
