/*
 * Translates sound choices to and from text, finds the resource behind each one and draws random
 * meows. The stored name is the base: parsing searches for it, and the system sound name is built
 * from it, which in turn serves as the display name of the alert sounds. A random meow has no file
 * of its own, so a concrete choice has to be drawn before a file can be looked up.
 */
#include "Sounds/SoundChoice.h"

#include <vector>

namespace whiskerly {

QString toString(SoundChoice choice) {
    // Leaving out a default lets the compiler warn when a new enumerator has no name here.
    // Renaming a string makes records stored under the old name unreadable to the parser.
    switch (choice) {
    case SoundChoice::randomMeow: return QStringLiteral("randomMeow");
    case SoundChoice::longMeow: return QStringLiteral("longMeow");
    case SoundChoice::shortMeow: return QStringLiteral("shortMeow");
    case SoundChoice::meow1: return QStringLiteral("meow1");
    case SoundChoice::meow7: return QStringLiteral("meow7");
    case SoundChoice::cuteMeow: return QStringLiteral("cuteMeow");
    case SoundChoice::meowing: return QStringLiteral("meowing");
    case SoundChoice::chirrup: return QStringLiteral("chirrup");
    case SoundChoice::littleMeow: return QStringLiteral("littleMeow");
    case SoundChoice::poof: return QStringLiteral("poof");
    case SoundChoice::basso: return QStringLiteral("basso");
    case SoundChoice::blow: return QStringLiteral("blow");
    case SoundChoice::bottle: return QStringLiteral("bottle");
    case SoundChoice::frog: return QStringLiteral("frog");
    case SoundChoice::funk: return QStringLiteral("funk");
    case SoundChoice::glass: return QStringLiteral("glass");
    case SoundChoice::hero: return QStringLiteral("hero");
    case SoundChoice::morse: return QStringLiteral("morse");
    case SoundChoice::ping: return QStringLiteral("ping");
    case SoundChoice::pop: return QStringLiteral("pop");
    case SoundChoice::purr: return QStringLiteral("purr");
    case SoundChoice::sosumi: return QStringLiteral("sosumi");
    case SoundChoice::submarine: return QStringLiteral("submarine");
    case SoundChoice::tink: return QStringLiteral("tink");
    }
    // Reached only by a value outside the enumeration, such as a bad cast.
    return {};
}

std::optional<SoundChoice> soundChoiceFromString(const QString& text) {
    // The match is exact and case-sensitive: "glass" is found, "Glass" is not.
    for (auto choice : SoundChoiceCases::allCases)
        if (toString(choice) == text) return choice;
    return std::nullopt;
}

std::optional<QString> systemSoundName(SoundChoice choice) {
    // Relies on the enumerators' order: basso must stay the first alert sound, with the cat sounds
    // before it and the alert sounds after it.
    if (choice < SoundChoice::basso) return std::nullopt;
    QString name = toString(choice);
    // The names differ only in the capital: "glass" becomes "Glass".
    name[0] = name[0].toUpper();
    return name;
}

QString displayName(SoundChoice choice) {
    switch (choice) {
    case SoundChoice::randomMeow: return QStringLiteral("Random meow");
    case SoundChoice::longMeow: return QStringLiteral("Long meow");
    case SoundChoice::shortMeow: return QStringLiteral("Short meow");
    case SoundChoice::meow1: return QStringLiteral("Meow 1");
    case SoundChoice::meow7: return QStringLiteral("Meow 7");
    case SoundChoice::cuteMeow: return QStringLiteral("Cute meow");
    case SoundChoice::meowing: return QStringLiteral("Meowing");
    case SoundChoice::chirrup: return QStringLiteral("Chirrup");
    case SoundChoice::littleMeow: return QStringLiteral("Little meow");
    case SoundChoice::poof: return QStringLiteral("Poof");
    // Alert sounds land here. A new cat sound needs its own case above, or its display name would
    // be empty.
    default: return systemSoundName(choice).value_or(QString());
    }
}

std::optional<QString> bundledFile(SoundChoice choice) {
    switch (choice) {
    case SoundChoice::longMeow: return QStringLiteral("long-meow.m4a");
    case SoundChoice::shortMeow: return QStringLiteral("short-meow.m4a");
    case SoundChoice::meow1: return QStringLiteral("meow-1.m4a");
    case SoundChoice::meow7: return QStringLiteral("meow-7.m4a");
    case SoundChoice::cuteMeow: return QStringLiteral("cute-meow.m4a");
    case SoundChoice::meowing: return QStringLiteral("meowing.m4a");
    case SoundChoice::chirrup: return QStringLiteral("chirrup.m4a");
    case SoundChoice::littleMeow: return QStringLiteral("little-meow.m4a");
    // Covers randomMeow and poof as well as the alert sounds.
    default: return std::nullopt;
    }
}

SoundChoice randomPick(std::optional<SoundChoice> after, const std::function<int(int)>& roll) {
    std::vector<SoundChoice> candidates;
    // A previous pick outside the pool removes nothing. After meow1 the candidates are shortMeow,
    // meow7 and littleMeow, so a roll of 1 gives meow7. At most one of the four is dropped, so the
    // list is never empty.
    for (auto choice : SoundChoiceCases::randomPool)
        if (!after || choice != *after) candidates.push_back(choice);
    // The roll receives the reduced count, 3 or 4, and not the pool's size.
    const int index = roll(int(candidates.size()));
    // A roll outside the range is a caller's mistake; keep to the pool rather than read past it.
    if (index < 0 || index >= int(candidates.size())) return candidates.front();
    return candidates[std::size_t(index)];
}

}  // namespace whiskerly
