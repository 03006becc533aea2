#pragma once

#include <QByteArray>
#include <QString>

namespace gw {

// Decodes a text file the way files from other tools arrive here: a
// byte-order mark selects UTF-8 or UTF-16; without one, bytes that are valid
// UTF-8 are read as UTF-8, anything else as Windows-1252.
QString decodeTextFile(const QByteArray &bytes);

QString fromWindows1252(const QByteArray &bytes);
// Windows-1252, the 8-bit character set of the engineering PCs that read
// the files this tool writes for them; characters it lacks become '?'.
QByteArray toWindows1252(const QString &text);

// Blanks and control characters (code <= 32) off both ends; other Unicode
// blanks are part of the text.
QStringView trimControl(QStringView text);

} // namespace gw
