/*
 * Shows the ranges as checkable buttons on a shared capsule and keeps exactly one of them checked.
 * Clicks and code both go through setSelection, which updates the buttons and their spoken state;
 * the click handler alone emits selectionChanged, so a caller setting the range gets no signal
 * back.
 */
#include "Activity/RangeSwitch.h"

#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"

#include <QAbstractButton>
#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QPainter>
#include <QPainterPath>

namespace whiskerly {

namespace {

QFont labelFont(bool selected) {
    QFont font;
    font.setPixelSize(13);
    font.setWeight(selected ? QFont::DemiBold : QFont::Normal);
    return font;
}

class RangeButton final : public QAbstractButton {
public:
    explicit RangeButton(ActivityRange range) {
        setText(toString(range));
        setCheckable(true);
        setCursor(Qt::PointingHandCursor);
        // Measured with the heavier font in either state, so selecting a button does not resize
        // it.
        setFixedSize(90, int(std::ceil(QFontMetricsF(labelFont(true)).height())) + 10);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF box(rect());
        // An unchecked button fills nothing and lets the switch's faint capsule show through.
        if (isChecked()) {
            QPainterPath capsule;
            capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
            painter.fillPath(capsule, Theme::cardSolid.resolve(this));
        }
        painter.setFont(labelFont(isChecked()));
        painter.setPen(Theme::textPrimary.resolve(this));
        painter.drawText(box, Qt::AlignCenter, text());
    }
};

}  // namespace

RangeSwitch::RangeSwitch(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("activity.rangeSwitch"));
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(3, 3, 3, 3);
    row->setSpacing(2);
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const ActivityRange range = ActivityRanges::allCases[i];
        buttons_[i] = new RangeButton(range);
        row->addWidget(buttons_[i]);
        connect(buttons_[i], &QAbstractButton::clicked, this, [this, range] {
            // Read before setSelection overwrites selection_. Clicking the selected button also
            // lands here: Qt has just unchecked it, setSelection checks it again, and no signal
            // goes out.
            const bool changed = range != selection_;
            setSelection(range);
            if (changed) Q_EMIT selectionChanged(range);
        });
    }
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // selection_ already holds day, but the buttons start unchecked and without a description.
    setSelection(ActivityRange::day);
}

// Runs through the buttons even when the range is the same, because a click may have toggled one.
void RangeSwitch::setSelection(ActivityRange range) {
    selection_ = range;
    for (std::size_t i = 0; i < buttons_.size(); ++i) {
        const bool selected = ActivityRanges::allCases[i] == range;
        // Emits toggled at most, never clicked, so the handler above is not entered again.
        buttons_[i]->setChecked(selected);
        // Read as "Day, selected, button".
        const QString description = selected ? QStringLiteral("Selected") : QString();
        if (buttons_[i]->accessibleDescription() != description) buttons_[i]->setAccessibleDescription(description);
    }
}

QAbstractButton* RangeSwitch::button(ActivityRange range) const {
    // Relies on allCases listing day first, since the constructor fills buttons_ in that order.
    return buttons_[range == ActivityRange::day ? 0 : 1];
}

void RangeSwitch::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor fill = Theme::textSecondary.resolve(this);
    fill.setAlphaF(0.14f);
    QPainterPath capsule;
    const QRectF box(rect());
    capsule.addRoundedRect(box, box.height() / 2, box.height() / 2);
    painter.fillPath(capsule, fill);
}

bool RangeSwitch::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType()) update();
    return QWidget::event(event);
}

}  // namespace whiskerly
