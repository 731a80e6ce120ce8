#pragma once

#include <QLatin1String>
#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace whiskerly::FocusShortcut {

// The accepted names of the Focus command, most preferred first: the current one, then the
// names of older releases.
inline constexpr std::array baseNames{QLatin1String("Mewtide Focus"), QLatin1String("Nuzzlet Focus"),
                                      QLatin1String("Snoodle Focus")};

// The Focus command to run among the installed command names, or none. For each base name in
// order: the base itself when installed, else the first in plain text order of the numbered
// copies ("Mewtide Focus 2": the base, one blank and a 64-bit decimal integer with an optional
// sign). The comparison is exact; callers trim the names. Their order does not matter.
std::optional<QString> name(const std::vector<QString>& installed);

}  // namespace whiskerly::FocusShortcut
