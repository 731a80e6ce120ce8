#pragma once

#include <QJsonObject>
#include <QStringList>

namespace whiskerly {

// Which stored settings decoding had to replace: a value out of range, of the wrong type, or in
// a nested record that fell back whole.
namespace ReplacedSettings {

// The dotted paths ("reminders.stand.intervalMinutes") of the values that differ between the
// stored object and the decoded record written back as JSON. Only keys that both hold are
// compared: a missing or null value takes its default by design, and a key the record does not
// know (written by a newer version) is no replacement.
QStringList keys(const QJsonObject& stored, const QJsonObject& decoded);

}  // namespace ReplacedSettings
}  // namespace whiskerly
