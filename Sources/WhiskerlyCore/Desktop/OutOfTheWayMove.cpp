/*
 * Reads the variant inside a move: the x it ends at, and its text for the log. Both methods visit
 * the value with one lambda per case, so a new case without its lambda does not compile.
 */
#include "Desktop/OutOfTheWayMove.h"

#include <QLocale>
#include <cmath>

namespace whiskerly {

namespace {

// Inherits the call operators of several lambdas; the using line merges them into one overload set
// that std::visit can call.
template <class... Ts>
struct OutOfTheWayMoveCases : Ts... {
    using Ts::operator()...;
};
// Lets the braces below deduce the lambda types, which have no names to write out.
template <class... Ts>
OutOfTheWayMoveCases(Ts...) -> OutOfTheWayMoveCases<Ts...>;

QString outOfTheWayMoveNumber(double x) {
    QString text = QString::number(x, 'g', QLocale::FloatingPointShortest);
    // The shortest form of a whole number has no fraction, so 374 gives "374" and then "374.0";
    // exponent forms, infinities and NaN stay as they are.
    if (std::isfinite(x) && !text.contains(u'.') && !text.contains(u'e')) text += QStringLiteral(".0");
    return text;
}

}  // namespace

std::optional<double> OutOfTheWayMove::targetX() const {
    return std::visit(OutOfTheWayMoveCases{
                          [](const Walk& m) -> std::optional<double> { return m.toX; },
                          [](const JumpDown& m) -> std::optional<double> { return m.thenWalkToX; },
                          [](const JumpUp& m) -> std::optional<double> { return m.thenWalkToX; },
                          [](const Stay&) -> std::optional<double> { return std::nullopt; },
                      },
                      value);
}

QString OutOfTheWayMove::description() const {
    return std::visit(
        OutOfTheWayMoveCases{
            [](const Walk& m) { return QStringLiteral("walk(toX: %1)").arg(outOfTheWayMoveNumber(m.toX)); },
            [](const JumpDown& m) {
                return QStringLiteral("jumpDown(thenWalkToX: %1)").arg(outOfTheWayMoveNumber(m.thenWalkToX));
            },
            [](const JumpUp& m) {
                return QStringLiteral("jumpUp(thenWalkToX: %1)").arg(outOfTheWayMoveNumber(m.thenWalkToX));
            },
            [](const Stay&) { return QStringLiteral("stay"); },
        },
        value);
}

}  // namespace whiskerly
