#pragma once

#include "CatPacks/CatState.h"

#include <QString>

namespace whiskerly {

// The spoken name of a pose: "resting", "walking", ... "being moved".
QString accessibilityDescription(CatState state);

// The accessibility label of the cat's view.
namespace CatAccessibility {
// "Mewtide: " + the name ("cat" when empty, otherwise unchanged) + ", " + the pose's description.
QString label(const QString& catName, CatState state);
}  // namespace CatAccessibility

}  // namespace whiskerly
