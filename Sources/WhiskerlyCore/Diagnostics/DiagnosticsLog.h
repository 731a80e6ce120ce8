#pragma once

#include "Diagnostics/DiagnosticsSnapshot.h"
#include "Platform/Date.h"

#include <QStringList>
#include <QTimeZone>

namespace whiskerly::DiagnosticsLog {

inline constexpr double window = 21600;  // 6 hours
inline constexpr int maximumLines = 500;
inline constexpr int maximumLineBytes = 4096;

// From the log file's lines ("<UTC stamp> <level> Whiskerly.<area>: <message>", oldest first) to
// the report's "HH:mm:ss [area] message" in `zone`: only our own categories, only the last six
// hours by each line's stamp (a stamp ahead of `now` is kept), a line without a stamp joins the
// one before it, a line over 4 KiB is cut, the newest 500 kept.
QStringList format(const QStringList& raw, Date now, const QTimeZone& zone);

}  // namespace whiskerly::DiagnosticsLog
