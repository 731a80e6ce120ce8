/*
 * Renders a diagnostics snapshot as one plain text. render() works through fixed sections in
 * order, adds the snapshot's extra sections and ends with the log; the helpers each format one
 * kind of value or block. Everything is collected as a list of lines, where an empty string makes
 * the blank line between sections, and joined once at the end. Times go through formatTime() in
 * the snapshot's zone, and the settings pass through settingsJson(), which hides texts the user
 * typed.
 */
#include "Diagnostics/DiagnosticsReport.h"

#include "Platform/Overloaded.h"
#include "Reminders/ReminderKind.h"

#include <QJsonDocument>
#include <QLocale>
#include <map>

namespace whiskerly::DiagnosticsReport {

namespace {

constexpr double historyWindow = 604800;  // 7 days

QString yesNo(bool value) { return value ? QStringLiteral("yes") : QStringLiteral("no"); }
QString onOff(bool value) { return value ? QStringLiteral("on") : QStringLiteral("off"); }

// Shows a whole number as a decimal: 2 becomes "2.0" while 1.5 stays. Text with an exponent is
// left alone, and the test for 'n' does the same for "nan" and "inf".
QString scaleText(double scale) {
    QString text = QString::number(scale, 'g', QLocale::FloatingPointShortest);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e')) && !text.contains(QLatin1Char('n')))
        text += QStringLiteral(".0");
    return text;
}

QString displayLine(const DiagnosticsSnapshot::Display& d) {
    QString line = d.id + QStringLiteral(" \"") + d.name + QStringLiteral("\" frame ") + d.frame +
                   QStringLiteral(" scale ") + scaleText(d.scale);
    QStringList tags;
    if (d.isMain) tags << QStringLiteral("main");
    if (d.isChosen) tags << QStringLiteral("chosen");
    if (!tags.isEmpty()) line += QStringLiteral(" [") + tags.join(QStringLiteral(", ")) + QLatin1Char(']');
    return line;
}

// Events are counted by kind and action together, and the map prints them in alphabetical order
// whatever order they came in. The window runs back from the snapshot's own time, not the current
// clock, so the same snapshot gives the same block; an event exactly seven days old still counts.
QStringList historyBlock(const DiagnosticsSnapshot& s) {
    const Date cutoff = s.generatedAt - historyWindow;
    std::map<QString, int> counts;
    for (const ReminderEvent& e : s.history)
        if (e.timestampUTC >= cutoff) ++counts[toString(e.kind) + QLatin1Char(' ') + toString(e.action)];
    if (counts.empty()) return {QStringLiteral("History (last 7 days): none")};
    QStringList lines{QStringLiteral("History (last 7 days):")};
    for (const auto& [key, count] : counts) lines << QStringLiteral("  ") + key + QStringLiteral(": ") + QString::number(count);
    return lines;
}

}  // namespace

QString formatTime(Date date, const QTimeZone& zone) {
    const QDateTime time = date.toQDateTime(zone);
    const int offset = time.offsetFromUtc();
    QString text = time.toString(QStringLiteral("yyyy-MM-dd'T'HH:mm:ss"));
    if (offset == 0) return text + QLatin1Char('Z');
    // The sign is taken off before dividing, so it appears once: an offset of -12600 seconds is
    // 210 minutes and prints as "-03:30".
    const int minutes = std::abs(offset) / 60;
    return text + (offset < 0 ? QLatin1Char('-') : QLatin1Char('+')) +
           QStringLiteral("%1:%2").arg(minutes / 60, 2, 10, QLatin1Char('0')).arg(minutes % 60, 2, 10, QLatin1Char('0'));
}

QString settingsJson(const AppPreferences& preferences) {
    // Works on a copy, so the snapshot keeps the real values. The report tells only whether the
    // name and the last line were customised, not what they say.
    AppPreferences copy = preferences;
    copy.catName = copy.catName.isEmpty() ? QStringLiteral("(default)") : QStringLiteral("(set)");
    // An absent value stays absent, which keeps it distinct from an empty one, shown as
    // "(default)".
    if (copy.wrapUpLastLine)
        copy.wrapUpLastLine = copy.wrapUpLastLine->isEmpty() ? QStringLiteral("(default)") : QStringLiteral("(set)");
    // The conversion can fail; a fixed text then takes its place, so the rest of the report still
    // gets written.
    const auto object = copy.toJson(JsonDates::iso8601);
    if (!object) return QStringLiteral("(settings unavailable)");
    return QString::fromUtf8(QJsonDocument(*object).toJson(QJsonDocument::Indented)).trimmed();
}

QString render(const DiagnosticsSnapshot& s) {
    const auto time = [&](Date d) { return formatTime(d, s.timeZone); };
    QStringList lines{QStringLiteral("Mewtide diagnostics"), privacyNote, QString()};

    lines << QStringLiteral("== App ==") << QStringLiteral("Version: ") + s.appVersion
          << QStringLiteral("Bundle: ") + s.bundleID.value_or(QStringLiteral("unbundled"))
          << QStringLiteral("System: ") + s.systemVersion << QStringLiteral("Generated: ") + time(s.generatedAt)
          << QString();

    lines << QStringLiteral("== Launch health ==") << QStringLiteral("Safe mode: ") + yesNo(s.safeMode)
          << QStringLiteral("Failed starts: ") + QString::number(s.failedStarts)
          << QStringLiteral("Corrupt preferences backup: ") + yesNo(s.corruptPreferencesBackup) << QString();

    lines << QStringLiteral("== Settings ==") << settingsJson(s.preferences) << QString();

    // With no capabilities the heading stands alone; unlike the extra sections further down, this
    // one and the displays print no "(none)".
    lines << QStringLiteral("== Capabilities ==");
    for (const auto& c : s.capabilities) lines << c.label + QStringLiteral(": ") + c.value;
    lines << QString();

    lines << QStringLiteral("== Displays ==");
    for (const auto& d : s.displays) lines << displayLine(d);
    lines << QString();

    // No reasons means that nothing hides the cat, so the empty list is spelled out and not left
    // as a blank value.
    lines << QStringLiteral("== Cat ==") << QStringLiteral("State: ") + s.catState
          << QStringLiteral("Hidden by: ") +
                 (s.visibilityReasons.isEmpty() ? QStringLiteral("nothing (visible)")
                                                : s.visibilityReasons.join(QStringLiteral(", ")))
          << QStringLiteral("Screen: ") + s.catScreenID.value_or(QStringLiteral("unknown")) << QString();

    lines << QStringLiteral("== Reminders ==");
    // Goes through the list of kinds, so a reminder that is switched off still shows up with its
    // interval.
    for (ReminderKind kind : ReminderKinds::allCases) {
        const ReminderTypeSettings& r = s.preferences.reminders[kind];
        lines << QStringLiteral("%1: %2, every %3 min").arg(toString(kind), onOff(r.enabled)).arg(r.intervalMinutes);
    }
    lines << QStringLiteral("Next: ") +
                 (s.next ? toString(s.next->kind) + QStringLiteral(" at ") + time(s.next->dueAt) : QStringLiteral("none"));
    lines << QStringLiteral("Paused until: ") + (s.pausedUntil ? time(*s.pausedUntil) : QStringLiteral("not paused"));
    lines << historyBlock(s) << QString();

    // These arrive with their lines already made and are printed in the order given, without
    // further masking or filtering here.
    for (const auto& section : s.sections) {
        lines << QStringLiteral("== ") + section.title + QStringLiteral(" ==");
        if (section.lines.isEmpty())
            lines << QStringLiteral("(none)");
        else
            lines << section.lines;
        lines << QString();
    }

    lines << QStringLiteral("== Log ==");
    // An empty log and one that could not be read are separate cases, so a reader can tell silence
    // from failure. The visitor must handle each alternative or it does not compile.
    std::visit(Overloaded{[&](const DiagnosticsSnapshot::LogLines& l) {
                              if (l.lines.isEmpty())
                                  lines << QStringLiteral("(no entries)");
                              else
                                  lines << l.lines;
                          },
                          [&](const DiagnosticsSnapshot::LogUnavailable& u) {
                              lines << QStringLiteral("(log unavailable: ") + u.reason + QLatin1Char(')');
                          }},
               s.log);
    // Joining puts breaks only between lines, so the last one is added by hand to end the text
    // with a newline.
    return lines.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace whiskerly::DiagnosticsReport
