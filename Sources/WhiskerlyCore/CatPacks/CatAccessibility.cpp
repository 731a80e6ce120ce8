/*
 * Builds the spoken label of the cat from its name and its pose. label() does the joining and asks
 * accessibilityDescription for the last part, so the wording of a pose is kept in that one switch.
 */
#include "CatPacks/CatAccessibility.h"

namespace whiskerly {

QString accessibilityDescription(CatState state) {
    switch (state) {
    case CatState::idle: return QStringLiteral("resting");
    case CatState::walk: return QStringLiteral("walking");
    case CatState::sit: return QStringLiteral("sitting");
    case CatState::groom: return QStringLiteral("grooming");
    case CatState::sleep: return QStringLiteral("sleeping");
    case CatState::wake: return QStringLiteral("waking up");
    case CatState::jump: return QStringLiteral("jumping");
    case CatState::land: return QStringLiteral("landing");
    case CatState::stretch: return QStringLiteral("stretching");
    case CatState::drink: return QStringLiteral("drinking");
    case CatState::happy: return QStringLiteral("happy");
    case CatState::dragged: return QStringLiteral("being moved");
    case CatState::hidden: return QStringLiteral("hidden");
    case CatState::sad: return QStringLiteral("sad");
    }
    // Reached only by a value outside the cases above; label() would then end in a bare comma and
    // space.
    return {};
}

namespace CatAccessibility {

QString label(const QString& catName, CatState state) {
    // An unnamed cat that sleeps reads "Mewtide: cat, sleeping"; a name made of spaces is not
    // empty and is kept.
    const QString name = catName.isEmpty() ? QStringLiteral("cat") : catName;
    return QStringLiteral("Mewtide: ") + name + QStringLiteral(", ") + accessibilityDescription(state);
}

}  // namespace CatAccessibility

}  // namespace whiskerly
