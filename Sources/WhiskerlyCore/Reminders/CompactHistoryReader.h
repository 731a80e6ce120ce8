#pragma once

#include "Reminders/ReminderEvent.h"

#include <QByteArray>
#include <optional>
#include <vector>

namespace whiskerly {

// Reads a history file in exactly the compact form the store writes, without building a JSON
// document: a full history loads in a few milliseconds. Nothing when the bytes differ from that
// form in any way (other whitespace or key order, escapes, unusual numbers, errors); the caller
// then reads them with the general JSON decoder, which decides whether the file is valid.
std::optional<std::vector<ReminderEvent>> readCompactHistory(const QByteArray& bytes);

}  // namespace whiskerly
