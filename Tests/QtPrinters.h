/*
 * Overloads PrintTo in the global namespace, where GoogleTest finds it by argument-dependent
 * lookup, so failed comparisons show strings in quotes and lists in brackets.
 */
#pragma once
// Readable failure messages for Qt values in GoogleTest.
#include <QByteArray>
#include <QString>
#include <QStringList>
#include <optional>
#include <ostream>

inline void PrintTo(const QString& value, std::ostream* os) { *os << '"' << value.toStdString() << '"'; }
inline void PrintTo(const QByteArray& value, std::ostream* os) { *os << '"' << value.toStdString() << '"'; }
inline void PrintTo(const QStringList& value, std::ostream* os) {
    *os << '[' << value.join(QStringLiteral(", ")).toStdString() << ']';
}
