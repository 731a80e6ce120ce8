#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <optional>
#include <vector>

class QTextDocument;

namespace whiskerly {

// The colours the reading windows' texts are built with, resolved for one appearance.
struct AboutTextColors {
    QColor primary;
    QColor secondary;
    QColor accentText;
};

// One shipped library: its name, what Mewtide uses it for and its licence text, if found.
struct LicenseEntry {
    QString name;
    QString use;
    std::optional<QString> text;
};

namespace AboutTexts {

inline constexpr double baseSize = 13;
inline constexpr double bulletIndent = 14;
inline const QString releaseNotesFallback = QStringLiteral("The notes for this version are on their way.");
inline const QString licenseMissing = QStringLiteral("The license text isn't available in this build.");

// The release notes from UTF-8 HTML; missing, not UTF-8 or empty text gives the fallback line.
void buildReleaseNotes(QTextDocument& document, const std::optional<QByteArray>& html, const AboutTextColors& colors);
void buildAcknowledgments(QTextDocument& document, const std::vector<LicenseEntry>& licenses,
                          const AboutTextColors& colors);
// The build's licence index ("name<TAB>use<TAB>file" a line, files beside it; "-" for a missing
// one). No index gives no entries.
std::vector<LicenseEntry> readLicenses(const QString& folder);

}  // namespace AboutTexts

}  // namespace whiskerly
