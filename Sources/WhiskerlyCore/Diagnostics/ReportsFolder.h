#pragma once

#include "Platform/Date.h"

#include <QByteArray>
#include <QString>
#include <expected>

namespace whiskerly::ReportsFolder {

inline constexpr double keptFor = 7 * 86400.0;

enum class ReportsFolderError { notPrivate, cannotCreate, cannotWrite };
QString toString(ReportsFolderError error);

// "$XDG_CACHE_HOME/Whiskerly/Reports" (the cache folder's default when unset).
QString standardPath();

// Makes `folder` (0700) or checks the one there: a link, or a folder of another user, is refused.
// Files in it older than seven days by `now` are removed.
[[nodiscard]] std::expected<void, ReportsFolderError> prepare(const QString& folder, Date now);
// Writes `bytes` as a new 0600 file named `name`, or "<name> 2.txt", "<name> 3.txt", ... when
// taken; never follows or replaces what is there. Returns the file's path.
[[nodiscard]] std::expected<QString, ReportsFolderError> writeNew(const QString& folder, const QString& name,
                                                                 const QByteArray& bytes);

}  // namespace whiskerly::ReportsFolder
