#pragma once

#include <QString>
#include <QUrl>
#include <optional>

namespace whiskerly::AboutInfo {

inline constexpr int firstYear = 2026;
// Stands in for a missing or malformed configured address; the reserved domain never delivers.
inline const QString placeholderSupportEmail = QStringLiteral("support@mewtide.invalid");

// "Version 1.4 (212)", "Version 1.4" without a build, "Version unknown" without a version.
QString versionLine(const std::optional<QString>& shortVersion, const std::optional<QString>& build);
// "Mewtide 1.4 (212)", or "Mewtide" alone without a version.
QString cornerMark(const std::optional<QString>& shortVersion, const std::optional<QString>& build);
// The single first year up to it (a clock set back too), a range after it.
QString copyright(int year);
// The trimmed address when it has exactly one "@", a dot in the domain and no space; else the placeholder.
QString supportEmail(const std::optional<QString>& configured);
// The placeholder reaches nobody: callers offer no mail to it.
bool isPlaceholder(const QString& address);
// Only an https URL with a host.
std::optional<QUrl> supportURL(const std::optional<QString>& configured);

}  // namespace whiskerly::AboutInfo
