#pragma once

#include <QString>
#include <QStringList>
#include <optional>

namespace whiskerly::BuildConfiguration {

// The "WK..." configuration keys (and the update feed's two), compiled in from CMake cache
// values; an environment variable of the same name overrides the compiled value.
QStringList keys();
// The value, or nothing when the key is unknown or its value empty.
std::optional<QString> value(const QString& key);
// The value exactly as given, white space included; nothing when the key is unknown or empty.
std::optional<QString> rawValue(const QString& key);
// "YES", "true" and "1" read as true.
bool flag(const QString& key);
QString version();

}  // namespace whiskerly::BuildConfiguration
