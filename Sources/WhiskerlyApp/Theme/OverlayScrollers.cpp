/*
 * Gives a scroll area's two bars a proxy style that makes them transient and overlapping, and
 * keeps it there. apply() creates one watcher per area and records it in a property of that area;
 * later calls find it and only force the style again. The watcher also does so when the area's own
 * style changes. The area owns the watcher and the watcher owns the style, so they go together.
 */
#include "Theme/OverlayScrollers.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QPointer>
#include <QProxyStyle>
#include <QScrollBar>

namespace whiskerly::OverlayScrollers {

namespace {

// Name of the dynamic property that holds the area's watcher.
constexpr char overlayWatched[] = "whiskerlyOverlayScrollers";

// Without a base it follows the application's style.
class OverlayScrollerStyle final : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget, QStyleHintReturn* data) const override {
        if (hint == SH_ScrollBar_Transient) return 1;
        return QProxyStyle::styleHint(hint, option, widget, data);
    }
    int pixelMetric(PixelMetric metric, const QStyleOption* option, const QWidget* widget) const override {
        // The whole bar lies over the viewport.
        if (metric == PM_ScrollView_ScrollBarOverlap) return QProxyStyle::pixelMetric(PM_ScrollBarExtent, option, widget);
        return QProxyStyle::pixelMetric(metric, option, widget);
    }
};

class OverlayWatcher final : public QObject {
public:
    explicit OverlayWatcher(QAbstractScrollArea* area) : QObject(area), area_(area) {
        setObjectName(QStringLiteral("overlayScrollers"));
        style_ = new OverlayScrollerStyle;
        // QWidget::setStyle() does not take ownership, so the watcher has to own the style.
        style_->setParent(this);
        area->installEventFilter(this);
        force();
    }

    void force() {
        // Setting a style sends further events; the flag stops a nested call from starting the
        // loop again. The area pointer turns null once the area is destroyed.
        if (!area_ || forcing_) return;
        forcing_ = true;
        for (QScrollBar* bar : {area_->horizontalScrollBar(), area_->verticalScrollBar()})
            if (bar && bar->style() != style_) bar->setStyle(style_);
        forcing_ = false;
        // The viewport's margins follow the bars' overlap at the next layout.
        QEvent request(QEvent::LayoutRequest);
        // Sent rather than posted, so the area has handled it by the time force() returns.
        QCoreApplication::sendEvent(area_, &request);
    }

    // Compares the bars' current styles instead of remembering a past success, so a style set on a
    // bar by someone else shows up as not applied.
    bool applied() const {
        if (!area_) return false;
        return area_->verticalScrollBar()->style() == style_ && area_->horizontalScrollBar()->style() == style_;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false below lets the area handle the event as usual.
        if (watched == area_ && event->type() == QEvent::StyleChange) force();
        return false;
    }

private:
    QPointer<QAbstractScrollArea> area_;
    OverlayScrollerStyle* style_ = nullptr;
    bool forcing_ = false;
};

OverlayWatcher* watcherOf(const QAbstractScrollArea* area) {
    const QVariant value = area->property(overlayWatched);
    // The static cast relies on apply() being the writer of this property: another QObject stored
    // under the name would be misread.
    return value.isValid() ? static_cast<OverlayWatcher*>(value.value<QObject*>()) : nullptr;
}

}  // namespace

void apply(QAbstractScrollArea* area) {
    if (!area) return;
    if (OverlayWatcher* watcher = watcherOf(area)) {
        watcher->force();
        return;
    }
    auto* watcher = new OverlayWatcher(area);
    area->setProperty(overlayWatched, QVariant::fromValue<QObject*>(watcher));
}

bool isApplied(const QAbstractScrollArea* area) {
    const OverlayWatcher* watcher = area ? watcherOf(area) : nullptr;
    return watcher && watcher->applied();
}

}  // namespace whiskerly::OverlayScrollers
