/*
 * Writes and reads the text of desktop entries. On the way out, a program path is quoted as an
 * argument, escaped as a string value and put into either a template or the built-in text. On the
 * way in, one strict parser serves two callers: `startsAtLogin`, which looks at the switches it
 * finds, and `enabledEntry`, which uses it to vet a template before `filledTemplate` edits that
 * template line by line. Nothing is kept between calls.
 */
#include "App/AutostartEntry.h"

#include <QHash>

namespace whiskerly::AutostartEntry {

namespace {

// The characters a desktop entry's Exec key reserves in an argument.
bool isReservedInExec(QChar c) {
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    return reserved.contains(c);
}

// The control category takes in newline, tab and carriage return as well as DEL.
bool hasControlCharacter(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control) return true;
    return false;
}

// Key-value pairs of the "[Desktop Entry]" group; false when the text is no desktop entry.
bool parseDesktopGroup(const QByteArray& contents, QHash<QString, QString>& keys) {
    const QString text = QString::fromUtf8(contents);
    // Decoding puts this character in place of invalid bytes, so finding it rejects text that is
    // not UTF-8. Text that really contains the character is rejected too.
    if (text.contains(QChar::ReplacementCharacter)) return false;
    bool sawMainGroup = false;
    bool inMainGroup = false;
    bool sawGroup = false;
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(QLatin1Char('#'))) continue;
        if (trimmed.startsWith(QLatin1Char('['))) {
            // The size test turns away "[]", a header without a name.
            if (!trimmed.endsWith(QLatin1Char(']')) || trimmed.size() < 3) return false;
            const QString name = trimmed.mid(1, trimmed.size() - 2);
            // The main group comes first, once.
            if (!sawGroup && name != QStringLiteral("Desktop Entry")) return false;
            if (name == QStringLiteral("Desktop Entry") && sawMainGroup) return false;
            sawGroup = true;
            inMainGroup = name == QStringLiteral("Desktop Entry");
            sawMainGroup = sawMainGroup || inMainGroup;
            continue;
        }
        // A key before the first group header belongs to no group, so the whole text is refused.
        if (!sawGroup) return false;
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        // Covers both a line without "=" (-1) and one that starts with it (0). Lines of later
        // groups must pass this as well, though their pairs are not kept.
        if (equals <= 0) return false;
        const QString key = line.left(equals).trimmed();
        if (key.isEmpty()) return false;
        if (inMainGroup) {
            // A repeated key would leave it open which value holds, so it fails the parse. `keys`
            // may then be partly filled, and callers use it only after a true answer.
            if (keys.contains(key)) return false;
            // Only the first "=" splits the line: "Exec=env A=1 app" gives the value "env A=1
            // app".
            keys.insert(key, line.mid(equals + 1).trimmed());
        }
    }
    return sawMainGroup;
}

}  // namespace

QString quoteArgument(const QString& argument) {
    // An empty argument has to be quoted, or it would vanish from the joined command line.
    bool reserved = argument.isEmpty();
    for (const QChar c : argument) reserved = reserved || isReservedInExec(c);
    if (!reserved) return argument;
    QString quoted;
    quoted.reserve(argument.size() + 2);
    quoted += QLatin1Char('"');
    for (const QChar c : argument) {
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
            quoted += QLatin1Char('\\');
        quoted += c;
    }
    quoted += QLatin1Char('"');
    return quoted;
}

QString escapeString(const QString& value) {
    QString escaped;
    escaped.reserve(value.size());
    for (const QChar c : value) {
        if (c == QLatin1Char('\\')) escaped += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\n')) escaped += QStringLiteral("\\n");
        else if (c == QLatin1Char('\t')) escaped += QStringLiteral("\\t");
        else if (c == QLatin1Char('\r')) escaped += QStringLiteral("\\r");
        else escaped += c;
    }
    return escaped;
}

QString execValue(const QStringList& arguments) {
    QStringList quoted;
    for (const QString& argument : arguments) quoted << quoteArgument(argument);
    // Quoting comes before escaping because a reader undoes them in reverse. The path /opt/a$b is
    // quoted as "/opt/a\$b" and then stored as "/opt/a\\$b"; escaping first would leave the
    // backslash added by quoting single.
    QString value = escapeString(quoted.join(QLatin1Char(' ')));
    value.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return value;
}

bool isUnusableProgramPath(const QString& programPath) {
    return programPath.isEmpty() || !programPath.startsWith(QLatin1Char('/')) || hasControlCharacter(programPath);
}

namespace {

// The template's lines with the main group's Exec and TryExec set to `exec` and `tryExec`,
// added at the group's end when it lacks them.
QString filledTemplate(const QString& text, const QString& exec, const QString& tryExec) {
    QStringList lines = text.split(QLatin1Char('\n'));
    // Text that ends in a newline splits into a last empty piece. Dropping it keeps the newline
    // added at the end from becoming a blank line.
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    QStringList out;
    bool inMainGroup = false;
    bool wroteExec = false;
    bool wroteTryExec = false;
    // Adds whichever of the two keys the group did not have. Setting both flags makes a further
    // call add nothing.
    const auto closeMainGroup = [&] {
        if (!wroteExec) out << QStringLiteral("Exec=") + exec;
        if (!wroteTryExec) out << QStringLiteral("TryExec=") + tryExec;
        wroteExec = wroteTryExec = true;
    };
    for (QString line : lines) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString trimmed = line.trimmed();
        if (trimmed.startsWith(QLatin1Char('['))) {
            // Missing keys must go out before the next header, or they would land in the wrong
            // group.
            if (inMainGroup) closeMainGroup();
            inMainGroup = trimmed == QStringLiteral("[Desktop Entry]");
            out << line;
            continue;
        }
        if (inMainGroup && !trimmed.startsWith(QLatin1Char('#'))) {
            // A blank line has no "=", so the index is -1 and `left` returns the whole line; it
            // matches neither key and is copied as it stands.
            const QString key = line.left(line.indexOf(QLatin1Char('='))).trimmed();
            if (key == QStringLiteral("Exec")) {
                out << QStringLiteral("Exec=") + exec;
                wroteExec = true;
                continue;
            }
            if (key == QStringLiteral("TryExec")) {
                out << QStringLiteral("TryExec=") + tryExec;
                wroteTryExec = true;
                continue;
            }
        }
        out << line;
    }
    if (inMainGroup) closeMainGroup();
    return out.join(QLatin1Char('\n')) + QLatin1Char('\n');
}

}  // namespace

QByteArray enabledEntry(const QString& programPath, const QByteArray& entryTemplate) {
    if (!entryTemplate.isEmpty()) {
        QHash<QString, QString> keys;
        // The parsed keys serve only to vet the template. Filling works on its text instead, so
        // comments, key order and further groups survive, while CRLF line ends become LF.
        if (parseDesktopGroup(entryTemplate, keys) && !keys.value(QStringLiteral("Name")).isEmpty())
            return filledTemplate(QString::fromUtf8(entryTemplate), execValue({programPath}), escapeString(programPath))
                .toUtf8();
    }
    // Both values go into a single `arg` call, which replaces the markers in one pass. With
    // chained calls, a path containing "%2" would have that part replaced by the second value.
    const QString text = QStringLiteral(
                             "[Desktop Entry]\n"
                             "Type=Application\n"
                             "Name=Mewtide\n"
                             "Comment=A desktop cat that reminds you to stand, stretch and drink water\n"
                             "Exec=%1\n"
                             "TryExec=%2\n"
                             "Icon=mewtide\n"
                             "Terminal=false\n"
                             "X-GNOME-Autostart-enabled=true\n")
                             .arg(execValue({programPath}), escapeString(programPath));
    return text.toUtf8();
}

QByteArray hiddenEntry() {
    return QByteArrayLiteral(
        "[Desktop Entry]\n"
        "Type=Application\n"
        "Name=Mewtide\n"
        "Exec=mewtide\n"
        "Hidden=true\n");
}

bool startsAtLogin(const QByteArray& contents) {
    QHash<QString, QString> keys;
    if (!parseDesktopGroup(contents, keys)) return false;
    // A missing key gives an empty string and so leaves the entry on. The comparison is exact:
    // "True" does not hide the entry.
    if (keys.value(QStringLiteral("Hidden")) == QStringLiteral("true")) return false;
    if (keys.value(QStringLiteral("X-GNOME-Autostart-enabled")) == QStringLiteral("false")) return false;
    return true;
}

}  // namespace whiskerly::AutostartEntry
