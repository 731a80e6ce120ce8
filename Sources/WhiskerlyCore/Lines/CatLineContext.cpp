/*
 * Builds a line context, trimming only the cat's name, so outer blanks in it do not make waiting
 * lines stale.
 */
#include "Lines/CatLineContext.h"

namespace whiskerly {

CatLineContext CatLineContext::make(const QString& catName, TimeOfDay timeOfDay, int countToday,
                                    bool lastWasSnoozedOrSkipped, int recentPets, std::optional<WrapUpCounts> wrapUp,
                                    std::optional<Date> day, LineTone tone, const QString& firstName) {
    // Filled by position: the order must follow the fields.
    return {catName.trimmed(), timeOfDay, countToday, lastWasSnoozedOrSkipped, recentPets, wrapUp, day, tone,
            firstName};
}

}  // namespace whiskerly
