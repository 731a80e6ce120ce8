#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace whiskerly {

// The XDG autostart entry that starts the application at login: its text, and the reading of
// an entry found in an autostart folder. Pure; no files.
namespace AutostartEntry {

// One argument as the Exec key's command line holds it: double-quoted when it has a reserved
// character, with `"`, `` ` ``, `$` and `\` inside the quotes escaped by a backslash.
QString quoteArgument(const QString& argument);
// The Exec key's value: the quoted arguments joined by spaces, then escaped as a string value
// (each backslash doubled), then every `%` doubled so that none reads as a field code.
QString execValue(const QStringList& arguments);
// A string value: backslashes doubled, and tab, newline and carriage return as escapes.
QString escapeString(const QString& value);

// True when the path is no use in an entry: empty, relative, or with a control character.
bool isUnusableProgramPath(const QString& programPath);

// The user's entry that starts `programPath` at login (Exec and TryExec the path). A template
// (the installed Autostart/mewtide.desktop) gives the other keys; its Exec and TryExec are
// replaced. An empty template, or one that does not parse or has no Name, gives the built-in text.
QByteArray enabledEntry(const QString& programPath, const QByteArray& entryTemplate = {});
// The user's entry that hides a system entry of the same name.
QByteArray hiddenEntry();

// An entry that parses as a desktop entry and is neither `Hidden=true` nor
// `X-GNOME-Autostart-enabled=false`. Anything unparsable reads as off.
bool startsAtLogin(const QByteArray& contents);

}  // namespace AutostartEntry

}  // namespace whiskerly
