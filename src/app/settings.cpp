/*
 * Loads and stores the tool settings kept beside the program. Reading prefers the XML file, falls
 * back to the INI file and ends with the defaults of ToolSettings. Writing always produces XML, so
 * from then on a readable XML file hides an INI file of the same base name. The element names in
 * fromXml and writeSettings have to stay the same on both sides.
 */
#include "app/settings.h"

#include <QFile>

#include "app/text_codec.h"

namespace gw {

namespace {

// Anything but exactly "1" is off, including a missing element, "true" or " 1".
bool isOne(const QDomElement &e) { return !e.isNull() && e.text() == QStringLiteral("1"); }

ToolSettings fromXml(const QDomDocument &doc)
{
    ToolSettings s;
    const QDomElement root = doc.documentElement();
    if (root.isNull()) {
        // Without a root element the address becomes empty rather than the built-in one; the other
        // fields keep their defaults.
        s.deviceIp.clear();
        return s;
    }
    // Looking up a child of a null element gives another null element with empty text, so a
    // missing "lastproj" yields an empty name without a check.
    s.projectName =
        root.firstChildElement(QStringLiteral("lastproj")).firstChildElement(QStringLiteral("projectname")).text();
    const QDomElement settings = root.firstChildElement(QStringLiteral("Settings"));
    if (settings.isNull())
        return s;
    const QDomElement ip = settings.firstChildElement(QStringLiteral("IP_ADDRESS"));
    // Only a missing element keeps the default; one that is present but empty sets an empty
    // address. The language below follows the same rule.
    if (!ip.isNull())
        s.deviceIp = ip.text();
    const QDomElement language = settings.firstChildElement(QStringLiteral("LANGUAGE"));
    if (!language.isNull())
        s.languageName = language.text();
    const QDomElement internet = settings.firstChildElement(QStringLiteral("INTERNET"));
    s.internetEnabled = isOne(internet.firstChildElement(QStringLiteral("ENABLE_INTERNET")));
    s.updateCheckEnabled = isOne(internet.firstChildElement(QStringLiteral("ENABLE_UPDATE")));
    return s;
}

// The INI form as Windows profile files have it: "[section]" lines and
// "key=value" lines, names compared without regard to case, values trimmed.
QString iniValue(const QString &text, const QString &section, const QString &key)
{
    QString current;
    for (QString line : text.split(QChar(u'\n'))) {
        // Trimming also takes off the carriage return that splitting at the line feed leaves
        // behind.
        line = line.trimmed();
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // The first match wins, and a line starting with "=" has no key and is passed over. Only
        // the first "=" divides: for "projectname = Hall=2" `eq` is 12 and the value is "Hall=2".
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
    s.projectName = iniValue(text, QStringLiteral("lastproj"), QStringLiteral("projectname"));
    // Assigned without a check, so an INI file lacking the key gives an empty address, not the
    // default. Language and the two internet switches are not read from this form and keep their
    // defaults.
    s.deviceIp = iniValue(text, QStringLiteral("Settings"), QStringLiteral("IP_ADDRESS"));
    return s;
}

bool fileHolds(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    // The size test avoids reading a file that cannot match. One that is missing or cannot be
    // opened gives false, so the caller goes on to write it.
    return file.open(QIODevice::ReadOnly) && file.size() == bytes.size() && file.readAll() == bytes;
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
    // An XML file that exists but fails to load is treated like a missing one, and the INI file
    // gets its turn.
    if (QFile::exists(xmlPath) && loadXmlFile(xmlPath, doc))
        return fromXml(doc);
    QFile ini(dirExe + u'/' + baseName + QStringLiteral(".ini"));
    if (ini.open(QIODevice::ReadOnly))
        return fromIni(ini.readAll());
    return {};
}

// Builds the document anew from `s` alone, so elements that ToolSettings does not know are not
// carried over from the existing file.
FileResult writeSettings(const QString &dirExe, const QString &baseName, const ToolSettings &s)
{
    QDomDocument doc;
    QDomElement root = doc.createElement(QStringLiteral("Conf_Settings"));
    doc.appendChild(root);
    QDomElement lastproj = doc.createElement(QStringLiteral("lastproj"));
    root.appendChild(lastproj);
    appendTextElement(doc, lastproj, QStringLiteral("projectname"), s.projectName);
    QDomElement settings = doc.createElement(QStringLiteral("Settings"));
    root.appendChild(settings);
    appendTextElement(doc, settings, QStringLiteral("IP_ADDRESS"), s.deviceIp);
    appendTextElement(doc, settings, QStringLiteral("LANGUAGE"), s.languageName);
    QDomElement internet = doc.createElement(QStringLiteral("INTERNET"));
    settings.appendChild(internet);
    appendTextElement(doc, internet, QStringLiteral("ENABLE_INTERNET"),
                      s.internetEnabled ? QStringLiteral("1") : QStringLiteral("0"));
    appendTextElement(doc, internet, QStringLiteral("ENABLE_UPDATE"),
                      s.updateCheckEnabled ? QStringLiteral("1") : QStringLiteral("0"));
    // Written at every exit: a file that holds these settings already is
    // left as it is. It is the user's own file and may be a link.
    const QString path = settingsXmlPath(dirExe, baseName);
    const QByteArray bytes = xmlFileBytes(doc);
    // The comparison is on bytes, not on meaning: a file with the same values but other spacing is
    // written again.
    if (fileHolds(path, bytes))
        return {};
    return saveFileAtomically(path, bytes, {}, AtLink::Follow);
}

} // namespace gw
