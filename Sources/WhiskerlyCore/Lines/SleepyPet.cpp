/*
 * Picks a sleepy template at random without repeating the previous one, and tells which templates
 * let the cat doze on. Both the previous line and the line given to `staysAsleep` are compared as
 * whole templates, so callers must keep the text as it was before "{, pal}" was filled.
 */
#include "Lines/SleepyPet.h"

#include "Platform/RandomSource.h"

#include <algorithm>
#include <vector>

namespace whiskerly {

const std::array<QString, 8>& SleepyPet::lines() {
    static const std::array<QString, 8> all{
        QStringLiteral("Five more minutes{, pal}, I'm dreaming."),
        QStringLiteral("*yawn* Oh, it's you. Hi!"),
        QStringLiteral("I was having the best dream") + QChar(0x2026),
        QStringLiteral("Stretch first") + QChar(0x2026) + QStringLiteral(" then cuddles."),
        QStringLiteral("Zzz") + QChar(0x2026) + QStringLiteral(" huh? Oh! Hello again."),
        QStringLiteral("Is it snack time? *yawn*"),
        QStringLiteral("Just resting my eyes, I promise."),
        QStringLiteral("*big stretch* Okay, I'm up. Mostly."),
    };
    return all;
}

const std::array<QString, 2>& SleepyPet::dozyLines() {
    // Taken by position, so reordering `lines()` changes which lines keep the cat asleep.
    static const std::array<QString, 2> dozy{lines()[0], lines()[6]};
    return dozy;
}

SleepyPet::Roll SleepyPet::systemRoll() {
    return [](int count) {
        SystemRandomSource source;
        // The inner max keeps the clamp's bounds in order when count is 0, which then gives index
        // 0.
        return std::clamp(int(source.nextDouble() * count), 0, std::max(count - 1, 0));
    };
}

QString SleepyPet::line(const std::optional<QString>& previous, const Roll& roll) {
    std::vector<QString> candidates;
    for (const auto& candidate : lines())
        if (!previous || candidate != *previous) candidates.push_back(candidate);
    const int count = int(candidates.size());
    // The eight templates differ, so seven or eight candidates remain and the list is never empty.
    // The clamp holds a custom roll inside it.
    const int index = std::clamp(roll(count), 0, count - 1);
    return candidates[std::size_t(index)];
}

bool SleepyPet::staysAsleep(const QString& line) {
    const auto& dozy = dozyLines();
    return std::find(dozy.begin(), dozy.end(), line) != dozy.end();
}

}  // namespace whiskerly
