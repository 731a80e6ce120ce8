/*
 * Lays out one fixed-size item per reminder kind, in the order of ReminderKinds::allCases, and
 * keeps them by that index. The painted text is the bare name; setCounts changes just what a
 * screen reader hears, so new counts cause no repaint or layout.
 */
#include "Activity/ChartLegend.h"

#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace whiskerly {

namespace {

// A swatch and a name drawn as one element, so it reads as one.
class LegendItem final : public QWidget {
public:
    // Created without a parent; adding it to the legend's layout gives it one, which then owns it.
    explicit LegendItem(ReminderKind kind) : kind_(kind) {
        setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
        setAccessibleName(displayName(kind));
    }
    QSize sizeHint() const override {
        const QFontMetricsF metrics(TextStyles::font(TextStyle::subheadline));
        // Swatch 10, gap 6, then the text, which paintEvent starts at 16. A name 40 wide makes the
        // item 56.
        return QSize(int(std::ceil(10 + 6 + metrics.horizontalAdvance(displayName(kind_)))),
                     int(std::ceil(std::max(10.0, metrics.height()))));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        QPainterPath swatch;
        swatch.addRoundedRect(QRectF(0, (height() - 10) / 2.0, 10, 10), 3, 3);
        painter.fillPath(swatch, Theme::color(kind_).resolve(this));
        painter.setFont(TextStyles::font(TextStyle::subheadline));
        painter.setPen(Theme::textSecondary.resolve(this));
        painter.drawText(QRectF(16, 0, width() - 16, height()), Qt::AlignLeft | Qt::AlignVCenter, displayName(kind_));
    }
    bool event(QEvent* event) override {
        if (event->type() == ThemeEnvironment::changedEventType()) update();
        return QWidget::event(event);
    }

private:
    ReminderKind kind_;
};

}  // namespace

ChartLegend::ChartLegend(QWidget* parent) : QWidget(parent) {
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(18);
    // setCounts and item() look kinds up by the same index, so this order must stay that of
    // allCases.
    for (std::size_t i = 0; i < items_.size(); ++i) {
        items_[i] = new LegendItem(ReminderKinds::allCases[i]);
        row->addWidget(items_[i], 0, Qt::AlignVCenter);
    }
    // Takes up the spare width, keeping the items together at the left.
    row->addStretch(1);
    // An empty map makes each item read as zero, such as "Water 0", until counts arrive.
    setCounts({});
}

void ChartLegend::setCounts(const std::map<ReminderKind, qint64>& counts) {
    for (std::size_t i = 0; i < items_.size(); ++i) {
        const ReminderKind kind = ReminderKinds::allCases[i];
        const auto found = counts.find(kind);
        const QString name = displayName(kind) + QLatin1Char(' ') +
                             QString::number(found == counts.end() ? 0 : found->second);
        // Setting a name notifies assistive software, so an unchanged one is left alone.
        if (items_[i]->accessibleName() != name) items_[i]->setAccessibleName(name);
    }
}

QWidget* ChartLegend::item(ReminderKind kind) const {
    for (std::size_t i = 0; i < items_.size(); ++i)
        if (ReminderKinds::allCases[i] == kind) return items_[i];
    return nullptr;
}

}  // namespace whiskerly
