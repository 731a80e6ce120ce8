/*
 * Turns clicks, the focused text and the controls under a rectangle into evidence in bottom-left
 * points. Both requests go through the accessibility probe and answer by callback, but they answer
 * at once, with less or nothing, when a precondition fails. The primary screen's geometry is read
 * once per request and carried into the callback, so questions and answers are flipped against the
 * same screen.
 */
#include "Desktop/TypingSpotReader.h"

#include "Desktop/ClickTracker.h"
#include "Platform/ScreenSpace.h"

#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

namespace whiskerly {

namespace {

ScreenRect typingSpotToScreenRect(const QRectF& qt, const QRectF& primary) {
    const Rect flipped = ScreenSpace::toPoints(qt, primary);
    return {flipped.minX(), flipped.minY(), flipped.maxX(), flipped.maxY()};
}

}  // namespace

TypingSpotReader::TypingSpotReader(AccessibilityProbe* probe, QObject* parent) : QObject(parent), probe_(probe) {}

bool TypingSpotReader::appActive() const {
    return isAppActive ? isAppActive() : QGuiApplication::applicationState() == Qt::ApplicationActive;
}

std::optional<QRectF> TypingSpotReader::primary() const {
    if (primaryScreen) return primaryScreen();
    if (const QScreen* screen = QGuiApplication::primaryScreen()) return QRectF(screen->geometry());
    return std::nullopt;
}

void TypingSpotReader::evidence(const ClickTracker& clicks, std::function<void(TypingEvidence)> done) {
    if (appActive()) return done({});
    TypingEvidence evidence;
    evidence.lastClick = clicks.lastClick();
    evidence.lastCatClick = clicks.lastCatClick();
    const std::optional<QRectF> screen = primary();
    // Without the probe's trust or a screen to flip against, the clicks are still worth returning.
    if (!isTrusted() || !screen) return done(evidence);
    // Everything is captured by value, since the answer may come after this call has returned.
    probe_->readFocused([evidence, screen, done](FocusedText focused) mutable {
        if (focused.caret) evidence.caret = typingSpotToScreenRect(*focused.caret, *screen);
        if (focused.frame) evidence.elementFrame = typingSpotToScreenRect(*focused.frame, *screen);
        done(evidence);
    });
}

void TypingSpotReader::controls(const ScreenRect& r, std::function<void(std::vector<ScreenRect>)> done) {
    const std::optional<qint64> pid = frontmostPid ? frontmostPid() : std::nullopt;
    const std::optional<QRectF> screen = primary();
    if (!isTrusted() || !pid || appActive() || !screen) return done({});
    std::vector<QPointF> points;
    // The points sit at 20, 50 and 80 % of each side, away from the edges: for x from 100 to 200
    // they are 120, 150 and 180.
    for (const double fx : {0.2, 0.5, 0.8})
        for (const double fy : {0.2, 0.5, 0.8})
            points.push_back(ScreenSpace::fromPoints({r.minX + fx * r.width(), r.minY + fy * r.height()}, *screen));
    probe_->controlsAt(std::move(points), *pid, [screen, done](std::vector<QRectF> found) {
        std::vector<ScreenRect> result;
        for (const QRectF& rect : found) {
            const ScreenRect flipped = typingSpotToScreenRect(rect, *screen);
            // A large control can lie under several of the points; the first find keeps its place
            // in the order.
            if (std::find(result.begin(), result.end(), flipped) == result.end()) result.push_back(flipped);
        }
        done(result);
    });
}

}  // namespace whiskerly
