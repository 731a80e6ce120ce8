/*
 * Shows a week as a stack of child widgets: a heading, a strip of day letters, one painted row per
 * habit and two optional lines of text. The constructor builds the parts that stay, and rebuild()
 * deletes and recreates the letters and rows whenever the content changes. Those children keep
 * references into content_, so it may be replaced only when a rebuild follows at once. Letters and
 * rows compute their columns from the same width constants, which keeps letters, marks and today's
 * tint in line.
 */
#include "MainWindow/WeekGlanceView.h"

#include "Dashboard/WeekGlanceText.h"
#include "MainWindow/DayMark.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeText.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QPainterPath>
#include <QToolTip>
#include <QVBoxLayout>
#include <QtMath>

namespace whiskerly {

namespace {

// Less than half a cell in both directions (cells are 20 wide and 20 or 26 high), so two rounded
// corners on one edge never meet.
constexpr double weekBandRadius = 6;

// The letter tab and the rows share this fill, so their separate pieces read as one band. It is
// resolved on each paint against the widget being painted.
QColor weekTodayFill(const QWidget* widget) {
    QColor fill = Theme::accent.resolve(widget);
    fill.setAlphaF(float(WeekGlanceView::todayTint));
    return fill;
}

// A rectangle with only its top corners rounded, or only its bottom ones.
QPainterPath weekBandShape(const QRectF& rect, bool roundTop, bool roundBottom) {
    const double r = weekBandRadius;
    QPainterPath path;
    // The outline runs clockwise from the left edge; a square corner makes its inset zero, so the
    // straight lines meet there without an arc.
    path.moveTo(rect.left(), rect.top() + (roundTop ? r : 0));
    // Qt counts angles counter-clockwise from three o'clock: starting at 180 and sweeping -90 goes
    // clockwise from the left edge up to the top. The other corners start at 90, 0 and 270 in the
    // same way.
    if (roundTop) path.arcTo(QRectF(rect.left(), rect.top(), 2 * r, 2 * r), 180, -90);
    path.lineTo(rect.right() - (roundTop ? r : 0), rect.top());
    if (roundTop) path.arcTo(QRectF(rect.right() - 2 * r, rect.top(), 2 * r, 2 * r), 90, -90);
    path.lineTo(rect.right(), rect.bottom() - (roundBottom ? r : 0));
    if (roundBottom) path.arcTo(QRectF(rect.right() - 2 * r, rect.bottom() - 2 * r, 2 * r, 2 * r), 0, -90);
    path.lineTo(rect.left() + (roundBottom ? r : 0), rect.bottom());
    if (roundBottom) path.arcTo(QRectF(rect.left(), rect.bottom() - 2 * r, 2 * r, 2 * r), 270, -90);
    path.closeSubpath();
    return path;
}

// The x where the first day column begins: 66 + 92 = 158.
double weekLeadWidth() { return WeekGlanceView::nameWidth + WeekGlanceView::countWidth; }

// The day letters, indented past the name and count columns; today's is bold on a tinted tab.
class WeekLetters final : public QWidget {
public:
    WeekLetters(const WeekGlanceView::Content& content, QWidget* parent) : QWidget(parent), content_(content) {
        ThemeAccessibility::mark(this, ThemeAccessibility::Kind::decorative);
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(sizeHint());
    }
    QSize sizeHint() const override {
        // Seven days give 158 + 7 * 20 = 298, the same width as headingWithAccessory, so the
        // heading and the grid end together.
        return {qCeil(weekLeadWidth() + WeekGlanceView::cellWidth * double(content_.glance.days.size())),
                int(WeekGlanceView::letterHeight)};
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const auto& days = content_.glance.days;
        for (std::size_t i = 0; i < days.size(); ++i) {
            const QRectF cell(weekLeadWidth() + WeekGlanceView::cellWidth * double(i), 0, WeekGlanceView::cellWidth,
                              WeekGlanceView::letterHeight);
            // todayIndex may be empty; an empty optional equals no index, so a week without today
            // gets no tint and no bold letter.
            const bool today = content_.glance.todayIndex == int(i);
            // Only the top is rounded, because the first row continues the band directly below.
            if (today) painter.fillPath(weekBandShape(cell, true, false), weekTodayFill(this));
            painter.setFont(TextStyles::font(TextStyle::caption, today ? QFont::Bold : QFont::Normal));
            painter.setPen((today ? Theme::textPrimary : Theme::textSecondary).resolve(this));
            painter.drawText(cell, Qt::AlignCenter, WeekGlanceText::dayLetter(days[i], content_.calendar));
        }
    }

private:
    // Refers to the view's own content_, so this widget must be deleted before it could read
    // content it was not built for.
    const WeekGlanceView::Content& content_;
};

// One habit's row: its name, its count and a mark per day. Read as one element.
class WeekRow final : public QWidget {
public:
    WeekRow(const WeekGlanceView::Content& content, std::size_t index, QWidget* parent)
        : QWidget(parent), content_(content), index_(index) {
        setAttribute(Qt::WA_TranslucentBackground);
        setFixedSize(qCeil(weekLeadWidth() + WeekGlanceView::cellWidth * double(content.glance.days.size())),
                     int(WeekGlanceView::rowHeight));
        // Set once: a change of content replaces the whole row, so the name cannot go stale.
        setAccessibleName(WeekGlanceText::rowLabel(row()));
    }

protected:
    bool event(QEvent* event) override {
        // Handled here instead of with a fixed tooltip, since the text depends on the column under
        // the pointer.
        if (event->type() == QEvent::ToolTip) {
            auto* help = static_cast<QHelpEvent*>(event);
            const QString tip = tooltipAt(help->pos().x());
            if (tip.isEmpty()) {
                QToolTip::hideText();
                // An ignored tooltip event is offered to the parent; hiding first removes the tip
                // left from a neighbouring column.
                event->ignore();
            } else {
                QToolTip::showText(help->globalPos(), tip, this);
            }
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const WeekGlance::Row& r = row();
        const double h = WeekGlanceView::rowHeight;
        painter.setPen(Theme::textPrimary.resolve(this));
        const QFont callout = TextStyles::font(TextStyle::callout);
        painter.setFont(callout);
        const QFontMetricsF nameMetrics(callout);
        painter.drawText(QRectF(0, 0, WeekGlanceView::nameWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                         nameMetrics.elidedText(WeekGlanceText::habitName(r.habit), Qt::ElideRight,
                                                WeekGlanceView::nameWidth));
        const QFont count = TextStyles::font(TextStyle::callout, QFont::DemiBold);
        painter.setFont(count);
        painter.drawText(QRectF(WeekGlanceView::nameWidth, 0, WeekGlanceView::countWidth, h),
                         Qt::AlignLeft | Qt::AlignVCenter,
                         QFontMetricsF(count).elidedText(WeekGlanceText::countText(r), Qt::ElideRight,
                                                         WeekGlanceView::countWidth));
        const auto& glance = content_.glance;
        // Only the last row rounds the bottom of today's band; the rows above leave it square so
        // that the band stays unbroken.
        const bool lastRow = index_ + 1 == glance.rows.size();
        const ThemeColor color = WeekGlanceView::habitColor(r.habit);
        for (std::size_t i = 0; i < r.marks.size(); ++i) {
            const QRectF cell(weekLeadWidth() + WeekGlanceView::cellWidth * double(i), 0, WeekGlanceView::cellWidth, h);
            if (glance.todayIndex == int(i)) painter.fillPath(weekBandShape(cell, false, lastRow), weekTodayFill(this));
            // The first test guards the dereference: without a today, no day counts as future.
            // With today at 2, days 3 and up are future and 2 itself is not.
            const bool future = glance.todayIndex && int(i) > *glance.todayIndex;
            DayMark{r.marks[i], color, future, WeekGlanceView::markSize}.paint(painter, cell.center(), this);
        }
    }

private:
    const WeekGlance::Row& row() const { return content_.glance.rows[index_]; }
    QString tooltipAt(double x) const {
        const WeekGlance::Row& r = row();
        if (x >= WeekGlanceView::nameWidth && x < weekLeadWidth()) return WeekGlanceText::countTooltip(r);
        // The name column has no tip. Returning here also keeps the subtraction below from going
        // negative, which must not be converted to an unsigned index.
        if (x < weekLeadWidth()) return {};
        // For x = 203 this is (203 - 158) / 20 = 2.25, cut to day 2.
        const auto i = std::size_t((x - weekLeadWidth()) / WeekGlanceView::cellWidth);
        // The right edge itself can land one past the end: with seven days, x = 298 gives 7.
        if (i >= r.dayCounts.size() || i >= content_.glance.days.size()) return {};
        return WeekGlanceText::dayTooltip(content_.glance.days[i], r.dayCounts[i], r.dailyGoal, content_.calendar);
    }

    const WeekGlanceView::Content& content_;
    std::size_t index_;
};

}  // namespace

WeekGlanceView::WeekGlanceView(Content content, QWidget* parent) : QWidget(parent), content_(std::move(content)) {
    setAttribute(Qt::WA_TranslucentBackground);
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(8);

    heading_ = new QWidget(this);
    headingRow_ = new QHBoxLayout(heading_);
    headingRow_->setContentsMargins(0, 0, 0, 0);
    headingRow_->setSpacing(12);
    title_ = new ThemeLabel(QString(), TextStyle::headline, Theme::textPrimary, heading_);
    ThemeAccessibility::mark(title_, ThemeAccessibility::Kind::heading);
    title_->setWordWrap(true);
    headingRow_->addWidget(title_, 1);
    column_->addWidget(heading_);

    grid_ = new QVBoxLayout();
    grid_->setContentsMargins(0, 0, 0, 0);
    grid_->setSpacing(0);
    column_->addLayout(grid_);
    // Null makes the first rebuild's delete do nothing.
    letters_ = nullptr;

    encouragement_ = new ThemeLabel(QString(), TextStyle::callout, Theme::textSecondary, this);
    encouragement_->setWordWrap(true);
    column_->addWidget(encouragement_);
    lastWeek_ = new ThemeLabel(QString(), TextStyle::caption, Theme::textSecondary, this);
    lastWeek_->setWordWrap(true);
    column_->addWidget(lastWeek_);

    // Soft shadows keep the text legible over the scene picture.
    auto* shadow = new QGraphicsDropShadowEffect(this);
    shadow->setBlurRadius(10);
    // No offset, so the blur spreads evenly on all sides of the text.
    shadow->setOffset(0, 0);
    QColor dark = Theme::backgroundBottom.resolve(this);
    dark.setAlphaF(0.9f);
    shadow->setColor(dark);
    setGraphicsEffect(shadow);

    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setSizePolicy(policy);
    rebuild();
}

void WeekGlanceView::setContent(Content content) {
    if (content == content_) return;
    // The old rows still refer to content_ here, but no event is handled before rebuild() deletes
    // them, so they never paint the new content with an old index.
    content_ = std::move(content);
    rebuild();
}

void WeekGlanceView::setAccessory(QWidget* accessory) {
    if (accessory_ == accessory) return;
    // Deferred, so an accessory can be replaced from within its own event handler.
    if (accessory_) accessory_->deleteLater();
    accessory_ = accessory;
    if (accessory) {
        accessory->setParent(heading_);
        headingRow_->addWidget(accessory, 0, Qt::AlignVCenter);
        // Changing the parent hides a widget, so it has to be shown again.
        accessory->show();
        heading_->setFixedWidth(int(headingWithAccessory));
    } else {
        // setFixedWidth set both the minimum and the maximum, so both have to be released.
        heading_->setMinimumWidth(0);
        heading_->setMaximumWidth(QWIDGETSIZE_MAX);
    }
    updateGeometry();
}

void WeekGlanceView::rebuild() {
    setLabelText(title_, content_.title);
    // Deleted at once and not with deleteLater, so that no old child can paint from the new
    // content. Destroying a widget also takes it out of grid_.
    delete letters_;
    for (QWidget* row : rows_) delete row;
    rows_.clear();
    letters_ = new WeekLetters(content_, this);
    grid_->addWidget(letters_, 0, Qt::AlignLeft);
    for (std::size_t i = 0; i < content_.glance.rows.size(); ++i) {
        auto* row = new WeekRow(content_, i, this);
        grid_->addWidget(row, 0, Qt::AlignLeft);
        // Kept in the order of glance.rows; the view owns the widgets as their parent, and this
        // list serves to find them again.
        rows_.push_back(row);
    }
    setLabelText(encouragement_, content_.encouragement.value_or(QString()));
    // A hidden label takes no room in the layout, so an absent text leaves no gap.
    encouragement_->setVisible(content_.encouragement.has_value());
    setLabelText(lastWeek_, content_.lastWeek.value_or(QString()));
    lastWeek_->setVisible(content_.lastWeek.has_value());
    // Resolves the shadow colour again, so a rebuild also picks up a changed theme colour.
    if (auto* effect = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect())) {
        QColor dark = Theme::backgroundBottom.resolve(this);
        dark.setAlphaF(0.9f);
        effect->setColor(dark);
    }
    updateGeometry();
}

ThemeColor WeekGlanceView::habitColor(const WeekGlance::Habit& habit) {
    // A habit without a reminder kind falls back to the accent colour.
    if (const auto kind = habit.reminderKind()) return Theme::color(*kind);
    return Theme::accent;
}

}  // namespace whiskerly
