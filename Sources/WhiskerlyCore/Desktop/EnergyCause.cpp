/*
 * Turns an energy cause into text, once in full and once as a short line that may be absent. Both
 * functions visit the variant with one lambda for each alternative, so a new alternative does not
 * compile until both have an answer for it.
 */
#include "Desktop/EnergyCause.h"

namespace whiskerly {

namespace {

// Inherits the lambdas' call operators and brings them into one scope, so overload resolution
// picks the lambda by the alternative's type.
template <class... Ts>
struct EnergyCauseTexts : Ts... {
    using Ts::operator()...;
};
// Deduces the template arguments from the lambdas, whose types cannot be written out.
template <class... Ts>
EnergyCauseTexts(Ts...) -> EnergyCauseTexts<Ts...>;

}  // namespace

QString reasonText(const EnergyCause& cause) {
    return std::visit(
        EnergyCauseTexts{
            [](const EnergyCause::LowBattery& low) { return QStringLiteral("Low battery (%1%)").arg(low.percent); },
            [](const EnergyCause::ScreenLocked&) { return QStringLiteral("Screen locked"); },
            [](const EnergyCause::DisplaysAsleep&) { return QStringLiteral("Displays asleep"); },
            [](const EnergyCause::Away&) { return QStringLiteral("You're away"); },
            [](const EnergyCause::Hot&) { return QStringLiteral("Mac is warm"); },
            [](const EnergyCause::LowPowerMode&) { return QStringLiteral("Low Power Mode"); },
            [](const EnergyCause::Busy&) { return QStringLiteral("You're busy"); },
        },
        cause.value);
}

// Each lambda spells out its return type, since std::visit needs the same one from all and nullopt
// would be deduced differently from a QString.
std::optional<QString> panelLine(const EnergyCause& cause) {
    return std::visit(
        EnergyCauseTexts{
            [](const EnergyCause::LowBattery&) -> std::optional<QString> { return QStringLiteral("Low battery"); },
            [](const EnergyCause::ScreenLocked&) -> std::optional<QString> { return std::nullopt; },
            [](const EnergyCause::DisplaysAsleep&) -> std::optional<QString> { return std::nullopt; },
            [](const EnergyCause::Away&) -> std::optional<QString> { return QStringLiteral("Napping"); },
            [](const EnergyCause::Hot&) -> std::optional<QString> { return QStringLiteral("Keeping cool"); },
            [](const EnergyCause::LowPowerMode&) -> std::optional<QString> { return QStringLiteral("Low Power Mode"); },
            [](const EnergyCause::Busy&) -> std::optional<QString> { return QStringLiteral("Staying quiet"); },
        },
        cause.value);
}

}  // namespace whiskerly
