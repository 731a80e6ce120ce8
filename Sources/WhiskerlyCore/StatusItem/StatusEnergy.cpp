/*
 * Carries an energy decision's line and cause over to the tray footer, and maps each kind of cause
 * to a symbol name.
 */
#include "StatusItem/StatusEnergy.h"

namespace whiskerly {

namespace {
// Inherits the call operators of several lambdas into one overload set, so std::visit can pick one
// by the type it holds.
template <class... Ts>
struct EnergySymbolOverloads : Ts... {
    using Ts::operator()...;
};
}  // namespace

StatusEnergy StatusEnergy::from(const EnergyDecision& decision) { return {decision.panelLine(), decision.cause}; }

QString StatusEnergy::symbol(const EnergyCause& cause) {
    // The visitor must accept each alternative, so a new cause does not compile until it has a
    // symbol here.
    return std::visit(EnergySymbolOverloads{
                          [](const EnergyCause::LowBattery&) { return QStringLiteral("battery.25percent"); },
                          [](const EnergyCause::ScreenLocked&) { return QStringLiteral("lock.fill"); },
                          [](const EnergyCause::DisplaysAsleep&) { return QStringLiteral("display"); },
                          [](const EnergyCause::Away&) { return QStringLiteral("moon.zzz.fill"); },
                          [](const EnergyCause::Hot&) { return QStringLiteral("thermometer.medium"); },
                          [](const EnergyCause::LowPowerMode&) { return QStringLiteral("leaf.fill"); },
                          [](const EnergyCause::Busy&) { return QStringLiteral("keyboard"); },
                      },
                      cause.value);
}

}  // namespace whiskerly
