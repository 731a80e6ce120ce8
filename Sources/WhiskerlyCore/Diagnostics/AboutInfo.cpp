#include "Diagnostics/AboutInfo.h"

#include <QStringList>

namespace whiskerly::AboutInfo {

namespace {

QString trimmed(const std::optional<QString>& text) { return text ? text->trimmed() : QString(); }

// A build of blanks only adds nothing, so no empty "()" can appear after the version.
QString withBuild(QString line, const std::optional<QString>& build) {
    const QString b = trimmed(build);
    if (!b.isEmpty()) line += QStringLiteral(" (") + b + QLatin1Char(')');
    return line;
}

}  // namespace

QString versionLine(const std::optional<QString>& shortVersion, const std::optional<QString>& build) {
    const QString version = trimmed(shortVersion);
    if (version.isEmpty()) return QStringLiteral("Version unknown");
    return withBuild(QStringLiteral("Version ") + version, build);
}

QString cornerMark(const std::optional<QString>& shortVersion, const std::optional<QString>& build) {
    const QString version = trimmed(shortVersion);
    if (version.isEmpty()) return QStringLiteral("Mewtide");
    return withBuild(QStringLiteral("Mewtide ") + version, build);
}

QString copyright(int year) {
    if (year <= firstYear) return QStringLiteral("© %1 The Mewtide authors").arg(firstYear);
    return QStringLiteral("© %1–%2 The Mewtide authors").arg(firstYear).arg(year);
}

QString supportEmail(const std::optional<QString>& configured) {
    const QString address = trimmed(configured);
    // Exactly one "@" with text on both sides: "a@@b.com" and "@a@b.com" are not addresses.
    const QStringList pieces = address.split(QLatin1Char('@'));
    // "a@b" fails for want of a dot and "a@.b" because the domain starts with one. The size test
    // comes first, since pieces[1] does not exist when there is no "@".
    const bool valid = pieces.size() == 2 && !pieces[0].isEmpty() && pieces[1].contains(QLatin1Char('.')) &&
                       !pieces[1].startsWith(QLatin1Char('.')) && !address.contains(QLatin1Char(' '));
    return valid ? address : placeholderSupportEmail;
}

bool isPlaceholder(const QString& address) { return address == placeholderSupportEmail; }

std::optional<QUrl> supportURL(const std::optional<QString>& configured) {
    const QString text = trimmed(configured);
    if (text.isEmpty()) return std::nullopt;
    const QUrl url(text, QUrl::StrictMode);
    // The host is tested apart because a URL can be valid without one, such as a scheme followed
    // by a path alone.
    if (!url.isValid() || url.scheme().toLower() != QLatin1String("https") || url.host().isEmpty())
        return std::nullopt;
    return url;
}

}  // namespace whiskerly::AboutInfo
