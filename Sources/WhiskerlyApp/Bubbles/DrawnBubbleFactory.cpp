/*
 * Assembles drawn bubbles and sees them off the screen. `make` picks a theme, chooses the side
 * from the head's place, measures links and label, fits the text, and wires the view to a panel
 * that asks it for its regions. `leave` takes such a panel back and holds it in `leaving_` until
 * the animation ends, and `discard` is the way out for panels being closed. Both `make` and
 * `leave` first close whatever is still leaving, which keeps that slot to one bubble.
 */
#include "Bubbles/DrawnBubbleFactory.h"

#include "Bubbles/BubbleArtLibrary.h"
#include "Bubbles/BubbleLayout.h"
#include "Bubbles/BubbleTail.h"
#include "Bubbles/BubbleText.h"
#include "Bubbles/BubbleTextLayout.h"
#include "Bubbles/CatHead.h"
#include "Bubbles/DrawnBubbleText.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Bubbles/ThoughtTrail.h"
#include "Platform/SystemAppearance.h"

#include <QLabel>

namespace whiskerly {

namespace {

ScreenBox drawnScreenBox(const Rect& rect) { return {rect.minX(), rect.minY(), rect.width(), rect.height()}; }

}  // namespace

DrawnBubbleFactory::DrawnBubbleFactory(BubbleArtLibrary& library, SystemAppearance* appearance,
                                       BubblePanelEnvironment environment)
    : library_(library), appearance_(appearance), environment_(std::move(environment)) {}

DrawnBubbleFactory::~DrawnBubbleFactory() = default;

// Closing takes the window away at once, while the object lives on until the event loop deletes
// it; ownership passes to that deferred delete.
void DrawnBubbleFactory::discard(std::unique_ptr<AnchoredBubblePanel> panel) {
    if (!panel) return;
    panel->close();
    // Its view may still tick before the deferred delete, and by then the window layer may be gone.
    panel->detachFromDesktop();
    panel.release()->deleteLater();
}

void DrawnBubbleFactory::leaveOrDiscard(DrawnBubbleFactory* drawn, std::unique_ptr<AnchoredBubblePanel> panel,
                                        DrawnBubbleView* view) {
    if (drawn)
        drawn->leave(std::move(panel), view);
    else
        discard(std::move(panel));
}

// The move empties `leaving_` before the panel is closed, so code run by the close sees no leaving
// panel. With nothing leaving, this does nothing.
void DrawnBubbleFactory::closeLeaving() { discard(std::move(leaving_)); }

std::optional<DrawnBubbleFactory::Made> DrawnBubbleFactory::make(const QString& text, const QString& accessibilityLabel,
                                                                 std::optional<QString> label,
                                                                 std::optional<DrawnBubbleLinks> links,
                                                                 std::optional<DrawnBubbleButton> button,
                                                                 QWidget* above) {
    // Comes before the checks below, so the old bubble goes even when this call returns nothing
    // and the caller draws a cloud.
    closeLeaving();
    const QString plain = BubbleText::plain(text);
    if (!above || !library_.manifest() || (appearance_ && appearance_->highContrast())) return std::nullopt;
    const bool dark = appearance_ && appearance_->isDark();
    auto theme = library_.theme(dark ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light);
    if (!theme) return std::nullopt;

    const Rect visible = AnchoredBubblePanel::visibleFrame(above);
    const bool facingLeft = environment_.facingLeft && environment_.facingLeft();
    const CatHead fallbackHead;
    const CatHead& head = environment_.head ? *environment_.head : fallbackHead;
    // The head's frame depends on the way the cat faces, so its middle is taken for the current
    // facing. It decides the side once; the placement below keeps that side, and with it the
    // tail's mirroring, as the cat moves.
    const double headX = head.frame(AnchoredBubblePanel::anchorFrame(environment_, above), facingLeft).midX();
    const ThoughtTrail::Side side = ThoughtTrail::side(headX, drawnScreenBox(visible));
    const bool tailFlipped = ThoughtTrail::flipsTail(side);

    std::vector<DrawnBubbleLinks::Item> items = links ? links->items : std::vector<DrawnBubbleLinks::Item>{};
    if (button) items.push_back({button->title, button->hint, button->action, true});
    // The side passed is a constant, so the order of the links does not depend on where the bubble
    // stands.
    if (!items.empty())
        items = ThoughtTrail::ordered<DrawnBubbleLinks::Item>(
            items, ThoughtTrail::Side::right, [](const DrawnBubbleLinks::Item& item) { return item.primary; });

    double minWidth = 0, linksHeight = 0, labelHeight = 0;
    if (!items.empty()) {
        // The row is built here just to be measured: its width is the least the fit may use, and
        // its height is set aside together with the label's. Absent parts count as 0.
        const QSize row = DrawnBubbleText::links(items, dark)->sizeHint();
        minWidth = row.width();
        linksHeight = row.height() + DrawnBubbleText::linksPadding;
    }
    if (label) labelHeight = DrawnBubbleText::label(*label, dark)->sizeHint().height() + DrawnBubbleText::labelPadding;
    const BubbleFit fit = BubbleLayout::fit(
        theme->spec.textRect, linksHeight + labelHeight, minWidth, [&plain](double width, double fontScale) {
            // Measured with the font for the scale being tried. The words below get the scale and
            // width of the chosen fit, so they wrap as measured.
            const BubbleTextLayout measured(plain, DrawnBubbleText::font(fontScale), width);
            return Size{measured.size().width(), measured.size().height()};
        });

    auto* words = new DrawnBubbleText(plain, fit.fontScale, dark, items, label, fit.textWidth);
    words->setAccessibleName(accessibilityLabel);
    const bool reduced = library_.reduceMotion();
    auto* view = new DrawnBubbleView(
        std::move(*theme), fit, reduced ? MotionLevel::reduced : MotionLevel::full,
        reduced ? DrawnBubbleView::Float::still : DrawnBubbleView::Float::floats, BubbleTrail::aimed,
        tailFlipped ? DrawnBubbleView::TailSide::mirrored : DrawnBubbleView::TailSide::asDrawn, words);
    view->setAccessibleName(accessibilityLabel);
    if (environment_.pointerEvents) view->setPointerSource({}, environment_.pointerEvents);
    const DrawnBubbleGeometry geometry = view->geometry();
    // How far the tip lies above the bottom edge of the tail picture: a height of 40 with the tip
    // at y = 34 gives 6.
    const double tipLift = geometry.tailSize.height() - geometry.tipInTail.y();
    QPointer<DrawnBubbleView> guardView(view);
    auto placement = [guardView, side, tipLift](const Rect& headRect, const Rect& visibleFrame, Size size) {
        const Point origin = ThoughtTrail::origin(headRect.midX(), headRect.maxY(), side, drawnScreenBox(visibleFrame),
                                                  size.width, size.height, tipLift);
        // The trail is aimed in the bubble's coordinates, so the origin must be known first: a
        // head at 500 and an origin of 420 aim at 80.
        if (guardView) guardView->aimTrail(headRect.midX() - origin.x);
        return origin;
    };
    // Below the cloud and before the text is in, clicks reach the window behind; where clear
    // pixels cannot be seen through, the window shows the bubble's drawing only. Both are on the
    // window before it shows, and follow the view after.
    const auto syncInput = [guardView](AnchoredBubblePanel& panel) {
        if (guardView) panel.setInputRegion(guardView->inputRegion().translated(guardView->pos()));
    };
    const auto syncDrawn = [guardView](AnchoredBubblePanel& panel) {
        if (guardView) panel.setDrawnRegion(guardView->drawnRegion().translated(guardView->pos()));
    };
    // No tail object is passed, since the view aims its own trail. The last closure refers to
    // locals of this function, so it has to run before `make` returns.
    auto panel = std::make_unique<AnchoredBubblePanel>(
        view, nullptr, above, items.empty() ? BubbleClicks::passThrough : BubbleClicks::taken, std::move(placement),
        environment_, [&](AnchoredBubblePanel& shown) {
            syncInput(shown);
            syncDrawn(shown);
        });
    AnchoredBubblePanel* raw = panel.get();
    // The panel is the context of both connections, so they end with it, even after the caller has
    // taken ownership.
    QObject::connect(view, &DrawnBubbleView::inputRegionChanged, raw, [raw, syncInput] { syncInput(*raw); });
    QObject::connect(view, &DrawnBubbleView::drawnRegionChanged, raw, [raw, syncDrawn] { syncDrawn(*raw); });
    return Made{std::move(panel), view};
}

// A null panel still closes the one leaving before it. Without a view there is no animation to
// wait for, and the panel closes straight away.
void DrawnBubbleFactory::leave(std::unique_ptr<AnchoredBubblePanel> panel, DrawnBubbleView* view) {
    closeLeaving();
    if (!panel) return;
    // The bubble stops following the cat and lets clicks through first, so it is not in the way
    // while it fades from use.
    panel->removeObservers();
    panel->setClicksPassThrough(true);
    AnchoredBubblePanel* raw = panel.get();
    // Stored before the animation starts, because the callback compares against `leaving_`.
    leaving_ = std::move(panel);
    if (!view) return closeLeaving();
    view->playLeave([this, guard = QPointer<AnchoredBubblePanel>(raw)] {
        // A discarded panel exists until its deferred delete, so the guard alone is not enough:
        // without the comparison, an older bubble's callback could close a newer one.
        if (guard && leaving_.get() == guard.data()) closeLeaving();
    });
}

}  // namespace whiskerly
