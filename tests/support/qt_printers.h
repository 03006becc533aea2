/*
 * Prints Qt values as text through global overloads that GoogleTest finds by argument-dependent
 * lookup.
 */
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <ostream>

// Readable GoogleTest output for Qt values.
inline void PrintTo(const QByteArray &bytes, std::ostream *os) { *os << '"' << bytes.toStdString() << '"'; }
inline void PrintTo(const QString &text, std::ostream *os) { *os << '"' << text.toStdString() << '"'; }
// An empty list and a list of one empty string both print [].
inline void PrintTo(const QStringList &list, std::ostream *os) { *os << '[' << list.join("|").toStdString() << ']'; }
