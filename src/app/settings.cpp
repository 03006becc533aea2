#include "app/settings.h"

#include <QFile>

#include "app/text_codec.h"

namespace gw {

namespace {

bool isOne(const QDomElement &e) { return !e.isNull() && e.text() == QStringLiteral("1"); }

ToolSettings fromXml(const QDomDocument &doc)
{
    ToolSettings s;
    const QDomElement root = doc.documentElement();
    if (root.isNull()) {
        s.Device_IP.clear();
        return s;
    }
    s.Project_Name = root.firstChildElement(QStringLiteral("lastproj")).firstChildElement(QStringLiteral("projectname")).text();
    const QDomElement settings = root.firstChildElement(QStringLiteral("Settings"));
    if (settings.isNull())
        return s;
    const QDomElement ip = settings.firstChildElement(QStringLiteral("IP_ADDRESS"));
    if (!ip.isNull())
        s.Device_IP = ip.text();
    const QDomElement language = settings.firstChildElement(QStringLiteral("LANGUAGE"));
    if (!language.isNull())
        s.Language_Name = language.text();
    const QDomElement internet = settings.firstChildElement(QStringLiteral("INTERNET"));
    s.Internet_Enabled = isOne(internet.firstChildElement(QStringLiteral("ENABLE_INTERNET")));
    s.Update_Check_Enabled = isOne(internet.firstChildElement(QStringLiteral("ENABLE_UPDATE")));
    return s;
}

// The INI form as Windows profile files have it: "[section]" lines and
// "key=value" lines, names compared without regard to case, values trimmed.
QString iniValue(const QString &text, const QString &section, const QString &key)
{
    QString current;
    for (QString line : text.split(QChar(u'\n'))) {
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (eq > 0 && current.compare(section, Qt::CaseInsensitive) == 0
            && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1).trimmed();
    }
    return {};
}

ToolSettings fromIni(const QByteArray &bytes)
{
    const QString text = decodeTextFile(bytes);
    ToolSettings s;
    s.Project_Name = iniValue(text, QStringLiteral("lastproj"), QStringLiteral("projectname"));
    s.Device_IP = iniValue(text, QStringLiteral("Settings"), QStringLiteral("IP_ADDRESS"));
    return s;
}

} // namespace

QString settingsXmlPath(const QString &dirExe, const QString &baseName)
{
    return dirExe + u'/' + baseName + QStringLiteral(".xml");
}

ToolSettings readSettings(const QString &dirExe, const QString &baseName)
{
    QDomDocument doc;
    const QString xmlPath = settingsXmlPath(dirExe, baseName);
    if (QFile::exists(xmlPath) && loadXmlFile(xmlPath, doc))
        return fromXml(doc);
    QFile ini(dirExe + u'/' + baseName + QStringLiteral(".ini"));
    if (ini.open(QIODevice::ReadOnly))
        return fromIni(ini.readAll());
    return {};
}

FileResult writeSettings(const QString &dirExe, const QString &baseName, const ToolSettings &s)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Conf_Settings"));
    doc.appendChild(root);
    QDomElement lastproj = doc.createElement(QStringLiteral("lastproj"));
    root.appendChild(lastproj);
    appendTextElement(doc, lastproj, QStringLiteral("projectname"), s.Project_Name);
    QDomElement settings = doc.createElement(QStringLiteral("Settings"));
    root.appendChild(settings);
    appendTextElement(doc, settings, QStringLiteral("IP_ADDRESS"), s.Device_IP);
    appendTextElement(doc, settings, QStringLiteral("LANGUAGE"), s.Language_Name);
    QDomElement internet = doc.createElement(QStringLiteral("INTERNET"));
    settings.appendChild(internet);
    appendTextElement(doc, internet, QStringLiteral("ENABLE_INTERNET"), s.Internet_Enabled ? QStringLiteral("1") : QStringLiteral("0"));
    appendTextElement(doc, internet, QStringLiteral("ENABLE_UPDATE"), s.Update_Check_Enabled ? QStringLiteral("1") : QStringLiteral("0"));
    return saveXmlFile(settingsXmlPath(dirExe, baseName), doc);
}

} // namespace gw
