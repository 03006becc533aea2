#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <optional>
#include <utility>

#include "app/variant.h"
#include "comm/comm_elements.h"

namespace gw::test {

// pargen.xml as Set Communication writes it when nothing was changed, with
// the texts of `edits` (element, text) in place of their values, written as
// given; a later edit of an element wins. An edit naming an element the
// variant lacks adds it.
inline QByteArray commParametersXml(int variant, const QList<std::pair<QString, QString>> &edits = {})
{
    QList<std::pair<QString, QString>> rest = edits;
    const auto take = [&rest](const QString &name, const QString &fallback) {
        std::optional<QString> text;
        for (qsizetype i = rest.size(); i-- > 0;)
            if (rest[i].first == name) {
                if (!text)
                    text = rest[i].second;
                rest.removeAt(i);
            }
        return text.value_or(fallback);
    };
    const auto element = [](const QString &name, const QString &text) {
        return "<" + name.toUtf8() + ">" + text.toHtmlEscaped().toUtf8() + "</" + name.toUtf8() + ">";
    };
    int bacnetType = kBacnetIp;
    for (const auto &[name, text] : edits)
        if (name == QLatin1String("BACnet_Type"))
            bacnetType = text == QLatin1String("1") ? kBacnetMstp : kBacnetIp;
    QByteArray xml = "<Par_Gen>";
    for (const CommElement &e : commElements(Variant::lookup(variant), bacnetType))
        xml += element(e.name, take(e.name, e.noFileValue));
    for (const auto &[name, text] : rest)
        xml += element(name, text);
    return xml + "</Par_Gen>";
}

} // namespace gw::test
