/*
 * Gives each streak mark its palette colour and symbol name; a mark that is not focus reads as
 * healthy.
 */
#include "Theme/StreakMark.h"

namespace whiskerly::StreakMarks {

ThemeColor color(StreakMark mark) {
    return mark == StreakMark::focus ? Theme::accent : Theme::color(ReminderKind::stand);
}

QString symbol(StreakMark mark) {
    return mark == StreakMark::focus ? QStringLiteral("flame.fill") : QStringLiteral("leaf.fill");
}

}  // namespace whiskerly::StreakMarks
