/*
 * Turns each series' times into hourly stacked bars and paints the whole chart, from legend to
 * tooltip, in one pass. setData stores the inputs and derives blocks_ and top_ from them;
 * painting, hovering and the tooltip read these, so inputs and derived values must change
 * together. plotRect, xFor and dateAt hold the mapping between dates and pixels in both
 * directions. Mouse moves become an hour by way of dateAt and setHovered, which repaints only when
 * the hour changes. The reveal started on show scales the bars while the axis stays put.
 */
#include "MainWindow/YourProgressChart.h"

#include "Dashboard/ProgressTimeline.h"
#include "Settings/ClockFormat.h"
#include "Theme/AppClock.h"
#include "Theme/Reveal.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeText.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QtMath>

namespace whiskerly {

namespace {

constexpr double chartHeaderGap = 24;
constexpr double chartLegendSwatch = 8;
constexpr double chartTooltipSwatch = 6;
constexpr double chartTooltipPadding = 8;
constexpr double chartTooltipSpacing = 3;
// Room above the plot for the "now" note, and below it for the hour labels.
constexpr double chartTopRoom = 14;
constexpr double chartLabelRoom = 16;

// Multiplies the alpha instead of replacing it, so a colour that is already translucent stays so:
// 0.5 faded by 0.18 gives 0.09.
QColor chartFaded(QColor color, double alpha) {
    color.setAlphaF(float(color.alphaF() * alpha));
    return color;
}

// Leaves out the colours but keeps the order, because a block's series number is used later as an
// index into series_.
std::vector<ProgressChart::Series> chartCoreSeries(const std::vector<YourProgressChart::Series>& series) {
    std::vector<ProgressChart::Series> result;
    result.reserve(series.size());
    for (const auto& s : series) result.push_back({s.id, s.title, s.times, s.goal});
    return result;
}

}  // namespace

YourProgressChart::YourProgressChart(const AppClock* appClock, QWidget* parent)
    : QWidget(parent), appClock_(appClock), reveal_(new Reveal(this)),
      emptyNote_(new ChartEmptyNote(emptyText, this)) {
    setAttribute(Qt::WA_TranslucentBackground);
    // Without tracking, moves arrive only while a button is held, and hovering would not work.
    setMouseTracking(true);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    // The note lies over the plot, so it lets mouse events through to the chart.
    emptyNote_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Times are turned into text while painting, so a change of clock format needs just a repaint.
    // The clock may be null.
    if (appClock) connect(appClock, &AppClock::formatChanged, this, qOverload<>(&QWidget::update));
    // Gives the chart a spoken label for no data until setData supplies one.
    setAccessibleName(ProgressChart::spokenLabel({}));
}

void YourProgressChart::setData(std::vector<Series> series, ClosedRange<Date> window, Date now,
                                const Calendar& calendar) {
    if (series == series_ && window == window_ && now == now_ && calendar == calendar_) return;
    series_ = std::move(series);
    window_ = window;
    now_ = now;
    calendar_ = calendar;
    const auto core = chartCoreSeries(series_);
    // Uses the window and calendar stored just above, so those assignments have to come first.
    blocks_ = ProgressChart::blocks(core, window_, calendar_);
    top_ = ProgressChart::top(blocks_);
    // A hovered hour that lost its last block would leave a tooltip with a time and no counts, so
    // the hover is dropped.
    if (hovered_ && ProgressChart::blocksAt(*hovered_, blocks_).empty()) hovered_.reset();
    emptyNote_->setVisible(blocks_.empty());
    setAccessibleName(ProgressChart::spokenLabel(core));
    update();
}

bool YourProgressChart::showsEmptyNote() const { return blocks_.empty(); }

// The taller of the title and legend fonts, so both can be centred on one line.
double YourProgressChart::headerHeight() const {
    return std::max(QFontMetricsF(TextStyles::font(TextStyle::headline)).height(),
                    QFontMetricsF(TextStyles::font(TextStyle::caption)).height());
}

QSize YourProgressChart::sizeHint() const { return {480, qCeil(headerHeight() + chartHeaderGap + chartHeight)}; }

QSize YourProgressChart::minimumSizeHint() const { return {240, sizeHint().height()}; }

// Uses the full width; the height is chartHeight less 14 above and 16 below. Bars, grid, hover and
// the empty note all take their place from here.
QRectF YourProgressChart::plotRect() const {
    const double top = headerHeight() + chartHeaderGap + chartTopRoom;
    const double bottom = headerHeight() + chartHeaderGap + chartHeight - chartLabelRoom;
    return {0, top, double(width()), bottom - top};
}

double YourProgressChart::xFor(Date date) const {
    const QRectF plot = plotRect();
    const double span = window_.upperBound - window_.lowerBound;
    // An empty window would divide by zero, so every date falls on the left edge.
    if (span <= 0) return plot.left();
    // In a window from 8:00 to 18:00 that is 500 wide, 13:00 lands at 250. Dates outside the
    // window are not clamped and fall outside the plot.
    return plot.left() + plot.width() * ((date - window_.lowerBound) / span);
}

// The inverse of xFor, except that a position outside the plot gives no date.
std::optional<Date> YourProgressChart::dateAt(double x) const {
    const QRectF plot = plotRect();
    if (plot.width() <= 0 || x < plot.left() || x > plot.right()) return std::nullopt;
    const double span = window_.upperBound - window_.lowerBound;
    return window_.lowerBound + span * ((x - plot.left()) / plot.width());
}

// With nothing hovered all bars are opaque; otherwise only the hovered hour is.
double YourProgressChart::barOpacity(Date hour) const { return !hovered_ || *hovered_ == hour ? 1 : dimmedOpacity; }

QString YourProgressChart::timeText(Date date) const {
    const ClockFormat format = appClock_ ? appClock_->format() : ClockFormat::system;
    return whiskerly::timeText(format, date, false, QLocale(), calendar_.timeZone());
}

// The first line is the hour's span and the others follow the order of blocksAt. paintEvent relies
// on this to pair each line with its colour swatch.
QStringList YourProgressChart::tooltipLines() const {
    if (!hovered_) return {};
    QStringList lines{timeText(*hovered_) + QStringLiteral(" \u2013 ") + timeText(*hovered_ + 3600)};
    for (const auto& block : ProgressChart::blocksAt(*hovered_, blocks_))
        lines << ProgressChart::countText(block.count, series_[std::size_t(block.series)].id);
    return lines;
}

// Measures what paintEvent draws: padding, swatch, the gap of 5 and the line spacing. A change to
// either has to be made in both. Empty when nothing is hovered.
QRectF YourProgressChart::tooltipRect() const {
    const QStringList lines = tooltipLines();
    if (lines.isEmpty()) return {};
    const QFontMetricsF head(TextStyles::font(TextStyle::caption2, QFont::DemiBold));
    const QFontMetricsF body(TextStyles::font(TextStyle::caption2));
    double w = head.horizontalAdvance(lines.front());
    double h = head.height();
    for (qsizetype i = 1; i < lines.size(); ++i) {
        w = std::max(w, chartTooltipSwatch + 5 + body.horizontalAdvance(lines[i]));
        h += chartTooltipSpacing + body.height();
    }
    // Each side is rounded up before padding: a widest line of 70.2 gives 71 + 16 = 87.
    const QSizeF size(qCeil(w) + 2 * chartTooltipPadding, qCeil(h) + 2 * chartTooltipPadding);
    // Half an hour past the start, the same centre the bar has.
    const double centre = xFor(*hovered_ + 1800);
    // Centred on its hour above the plot, moved sideways only to stay inside the chart.
    const double left = std::clamp(centre - size.width() / 2, 0.0, std::max(0.0, width() - size.width()));
    const double top = std::max(0.0, plotRect().top() - size.height());
    return {QPointF(left, top), size};
}

std::vector<std::pair<Date, QString>> YourProgressChart::axisLabels() const {
    std::vector<std::pair<Date, QString>> labels;
    const ClockFormat format = appClock_ ? appClock_->format() : ClockFormat::system;
    // Called without times just to list the window's hours.
    for (const auto& [hour, count] : ProgressTimeline::hourly({}, window_, calendar_)) {
        (void)count;
        // Goes by the clock hour and not by position, so a window starting at 7:00 has its first
        // label at 8:00.
        if (calendar_.components(hour).hour % 2 != 0) continue;
        labels.emplace_back(hour, hourText(format, hour, QLocale(), calendar_.timeZone()));
    }
    // The upper bound is a mark of its own when it falls on an even hour.
    const Date end = window_.upperBound;
    // An end at 18:00 passes; 18:30 is not on the hour and 17:00 is odd.
    if (ProgressTimeline::startOfHour(end, calendar_) == end && calendar_.components(end).hour % 2 == 0)
        labels.emplace_back(end, hourText(format, end, QLocale(), calendar_.timeZone()));
    return labels;
}

void YourProgressChart::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor secondary = Theme::textSecondary.resolve(this);

    // Header: the title, then one legend item per series.
    const QFont headline = TextStyles::font(TextStyle::headline);
    const QFont caption = TextStyles::font(TextStyle::caption);
    const double header = headerHeight();
    painter.setFont(headline);
    painter.setPen(Theme::textPrimary.resolve(this));
    const double titleWidth = QFontMetricsF(headline).horizontalAdvance(title);
    // The extra 1 leaves room for fractional text widths.
    painter.drawText(QRectF(0, 0, titleWidth + 1, header), Qt::AlignLeft | Qt::AlignVCenter, title);
    double x = titleWidth + 16;
    painter.setFont(caption);
    const QFontMetricsF captionMetrics(caption);
    for (const Series& s : series_) {
        QPainterPath swatch;
        swatch.addRoundedRect(QRectF(x, (header - chartLegendSwatch) / 2, chartLegendSwatch, chartLegendSwatch), 2, 2);
        painter.fillPath(swatch, s.color.resolve(this));
        x += chartLegendSwatch + 5;
        const double w = captionMetrics.horizontalAdvance(s.title);
        painter.setPen(secondary);
        painter.drawText(QRectF(x, 0, w + 1, header), Qt::AlignLeft | Qt::AlignVCenter, s.title);
        x += w + 14;
    }

    const QRectF plot = plotRect();
    // Taken from the full counts, not the revealed ones, so the scale holds still while the bars
    // grow.
    const double maximum = ProgressChart::axisMaximum(top_);
    // Pixels grow downwards, so zero is at the bottom; with a maximum of 8, a value of 2 sits a
    // quarter of the way up.
    auto yFor = [&](double value) { return plot.bottom() - plot.height() * (value / maximum); };

    // Grid lines only, no labels.
    QPen grid(chartFaded(secondary, 0.18), 0.5);
    // Dash lengths count in pen widths, so dividing by the 0.5 pen gives dashes of 2 and gaps of
    // 4.
    grid.setDashPattern({2 / 0.5, 4 / 0.5});
    painter.setPen(grid);
    // The loop needs a step above zero to end.
    for (int v = 0; v <= maximum; v += ProgressChart::gridStep(top_))
        painter.drawLine(QPointF(plot.left(), yFor(v)), QPointF(plot.right(), yFor(v)));

    // Bars, stacked in block order within their hour, centred in it.
    const double factor = reveal_->factor();
    // The height reached so far in each hour, already scaled by the reveal so that growing bars
    // stay in contact. At a factor of 0.5, counts of 2 and 4 cover 0 to 1 and 1 to 3.
    std::map<Date, double> stacked;
    painter.setPen(Qt::NoPen);
    for (const auto& block : blocks_) {
        const double base = stacked[block.hour];
        const double value = block.count * factor;
        stacked[block.hour] = base + value;
        if (value <= 0) continue;
        const double centre = xFor(block.hour + 1800);
        const QRectF bar(centre - barWidth / 2, yFor(base + value), barWidth, yFor(base) - yFor(base + value));
        QPainterPath path;
        // Half the height caps the corner radius, so a very low bar keeps a sound shape.
        path.addRoundedRect(bar, std::min(3.0, bar.height() / 2), std::min(3.0, bar.height() / 2));
        painter.setOpacity(barOpacity(block.hour));
        painter.fillPath(path, series_[std::size_t(block.series)].color.resolve(this));
    }
    // Opacity stays set on the painter, so it is restored before the labels are drawn.
    painter.setOpacity(1);

    // Hour labels every second hour, starting at their mark.
    const QFont caption2 = TextStyles::font(TextStyle::caption2);
    painter.setFont(caption2);
    painter.setPen(chartFaded(secondary, 0.8));
    const QFontMetricsF labelMetrics(caption2);
    // Far enough left that the first label always passes the collision test.
    double lastRight = -1e9;
    for (const auto& [hour, text] : axisLabels()) {
        const double w = labelMetrics.horizontalAdvance(text);
        double left = xFor(hour);
        // A label at the right edge is moved in to fit, before the collision test, which has to
        // see its final place.
        if (left + w > width()) left = width() - w;
        if (left < lastRight + 4) continue;  // labels that would collide are left out
        painter.drawText(QRectF(left, plot.bottom() + 2, w + 1, chartLabelRoom - 2), Qt::AlignLeft | Qt::AlignTop,
                         text);
        // Only drawn labels count, so one that was left out does not push away the next.
        lastRight = left + w;
    }

    if (showsNowRule()) {
        const double nowX = xFor(now_);
        QPen rule(chartFaded(secondary, 0.3), 1);
        rule.setDashPattern({3, 3});
        painter.setPen(rule);
        painter.drawLine(QPointF(nowX, plot.top()), QPointF(nowX, plot.bottom()));
        painter.setPen(chartFaded(secondary, 0.8));
        const QString note = QStringLiteral("now");
        const double w = labelMetrics.horizontalAdvance(note);
        const double left = std::clamp(nowX - w / 2, 0.0, std::max(0.0, width() - w));
        painter.drawText(QRectF(left, plot.top() - 2 - labelMetrics.height(), w + 1, labelMetrics.height()),
                         Qt::AlignCenter, note);
    }

    // Drawn last so that it covers bars and labels. A tooltip that is not empty implies a hovered
    // hour, which makes the dereference below valid.
    const QRectF tip = tooltipRect();
    if (!tip.isEmpty()) {
        QPainterPath shape;
        // Half the border's width inwards, so the stroke stays within the measured rectangle.
        shape.addRoundedRect(tip.adjusted(0.5, 0.5, -0.5, -0.5), 8, 8);
        painter.fillPath(shape, chartFaded(Theme::cardSolid.resolve(this), 0.92));
        painter.setPen(QPen(Theme::cardBorder.resolve(this), 1));
        painter.drawPath(shape);
        const QStringList lines = tooltipLines();
        const auto hourBlocks = ProgressChart::blocksAt(*hovered_, blocks_);
        const QFont head = TextStyles::font(TextStyle::caption2, QFont::DemiBold);
        double y = tip.top() + chartTooltipPadding;
        painter.setFont(head);
        painter.setPen(Theme::textPrimary.resolve(this));
        const double headHeight = QFontMetricsF(head).height();
        painter.drawText(QRectF(tip.left() + chartTooltipPadding, y, tip.width(), headHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, lines.front());
        y += headHeight;
        painter.setFont(caption2);
        // Both lists come from the same blocksAt call, so block i belongs to line i + 1, after the
        // time line.
        for (std::size_t i = 0; i < hourBlocks.size(); ++i) {
            y += chartTooltipSpacing;
            const double lineHeight = labelMetrics.height();
            QPainterPath swatch;
            swatch.addRoundedRect(QRectF(tip.left() + chartTooltipPadding, y + (lineHeight - chartTooltipSwatch) / 2,
                                         chartTooltipSwatch, chartTooltipSwatch),
                                  2, 2);
            painter.fillPath(swatch, series_[std::size_t(hourBlocks[i].series)].color.resolve(this));
            painter.setPen(secondary);
            painter.drawText(QRectF(tip.left() + chartTooltipPadding + chartTooltipSwatch + 5, y, tip.width(), lineHeight),
                             Qt::AlignLeft | Qt::AlignVCenter, lines[qsizetype(i) + 1]);
            y += lineHeight;
        }
    }
}

void YourProgressChart::setHovered(std::optional<Date> hour) {
    // Moves within one hour end here and cost no repaint.
    if (hour == hovered_) return;
    hovered_ = hour;
    update();
}

void YourProgressChart::mouseMoveEvent(QMouseEvent* event) {
    // Only x counts, so pointing anywhere above or below a bar selects its hour; outside the
    // plot's width there is no date to pass on.
    setHovered(ProgressChart::hoveredHour(dateAt(event->position().x()), window_, blocks_, calendar_));
    QWidget::mouseMoveEvent(event);
}

void YourProgressChart::leaveEvent(QEvent* event) {
    setHovered(std::nullopt);
    QWidget::leaveEvent(event);
}

void YourProgressChart::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Runs on each show, so the bars grow again whenever the chart reappears.
    reveal_->start();
}

void YourProgressChart::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    placeEmptyNote();
}

// The note is in no layout, so each resize places it over the plot; the rectangle is widened to
// whole pixels.
void YourProgressChart::placeEmptyNote() { emptyNote_->setGeometry(plotRect().toAlignedRect()); }

}  // namespace whiskerly
