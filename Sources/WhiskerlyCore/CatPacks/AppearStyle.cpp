/*
 * Names each entrance style twice, once for storage and once for display, and reads a stored name
 * back by comparing it with what toString gives, so both directions share one set of spellings.
 */
#include "CatPacks/AppearStyle.h"

namespace whiskerly {

QString toString(AppearStyle style) {
    switch (style) {
    case AppearStyle::puff: return QStringLiteral("puff");
    case AppearStyle::pop: return QStringLiteral("pop");
    case AppearStyle::jump: return QStringLiteral("jump");
    }
    return {};
}

// The match is exact: "puff" is found, "Puff" is not.
std::optional<AppearStyle> appearStyleFromString(const QString& text) {
    for (auto style : AppearStyles::allCases)
        if (toString(style) == text) return style;
    return std::nullopt;
}

QString displayName(AppearStyle style) {
    switch (style) {
    case AppearStyle::puff: return QStringLiteral("Puff");
    case AppearStyle::pop: return QStringLiteral("Pop");
    case AppearStyle::jump: return QStringLiteral("Jump");
    }
    return {};
}

}  // namespace whiskerly
