#include "compiler/comm_parameters_reader.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <algorithm>

#include "app/xml_file.h"
#include "comm/comm_parameters.h"
#include "compiler/compile_error.h"

namespace gw {

namespace {

// An optional sign (only "+" when `allowMinus` is false) and digits,
// nothing else: no blanks, no hexadecimal.
bool isDecimalForm(QStringView text, bool allowMinus)
{
    if (!text.isEmpty() && (text.front() == u'+' || (allowMinus && text.front() == u'-')))
        text = text.mid(1);
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

std::optional<qint32> decimal(QStringView text)
{
    if (!isDecimalForm(text, true))
        return std::nullopt;
    bool ok = false;
    const qint32 n = text.toInt(&ok, 10);
    return ok ? std::optional<qint32>(n) : std::nullopt;
}

CommParametersReader::CommParametersReader(const QString &path) : m_path(path), m_exists(QFile::exists(path))
{
    if (!m_exists)
        return;
    if (const FileResult loaded = loadXmlFile(path, m_doc); !loaded)
        throw CompileError(loaded.message);
}

std::optional<QString> CommParametersReader::text(const QString &name) const
{
    return m_exists ? rootChildText(m_doc, name) : std::nullopt;
}

qint32 CommParametersReader::mandatory(const QString &name) const
{
    const QString file = QFileInfo(m_path).fileName();
    const std::optional<QString> t = text(name);
    if (!t)
        throw CompileError(QStringLiteral("%1: the element %2 is missing").arg(file, name));
    const std::optional<qint32> n = decimal(*t);
    if (!n)
        throw CompileError(QStringLiteral("%1: the element %2 holds \"%3\", which is not a number").arg(file, name, *t));
    return *n;
}

qint32 CommParametersReader::number(const QString &name, qint32 fallback) const
{
    const std::optional<QString> t = text(name);
    return t ? decimal(*t).value_or(fallback) : fallback;
}

std::uint32_t CommParametersReader::unsignedNumber(const QString &name, std::uint32_t fallback) const
{
    const QString t = text(name).value_or(QString());
    bool ok = false;
    const qint64 n = isDecimalForm(t, false) ? t.toLongLong(&ok, 10) : -1;
    return ok && n >= 0 && n <= 0xFFFFFFFFLL ? static_cast<std::uint32_t>(n) : fallback;
}

QString CommParametersReader::string(const QString &name, const QString &fallback) const
{
    return text(name).value_or(fallback);
}

} // namespace gw
