#pragma once

#include <QString>
#include <array>
#include <optional>

namespace whiskerly {

// The conventional rate and looping of each clip name, for tools that prepare looks.
namespace CatClipDefaults {

struct Entry {
    const char* clip;
    double fps;
    bool loop;
};

struct Defaults {
    double fps = 0;
    bool loop = false;
    bool operator==(const Defaults&) const = default;
};

inline constexpr std::array<Entry, 13> entries{{
    {"idle", 12, true},
    {"walk", 24, true},
    {"walk_left", 24, true},
    {"sit", 12, false},
    {"groom", 12, true},
    {"sleep", 8, true},
    {"wake", 12, false},
    {"jump", 24, false},
    {"land", 24, false},
    {"stretch", 12, false},
    {"drink", 12, true},
    {"happy", 12, false},
    {"dragged", 12, true},
}};

// Exact name, first match; none for names not in the table.
std::optional<Defaults> defaults(const QString& clip);

}  // namespace CatClipDefaults
}  // namespace whiskerly
