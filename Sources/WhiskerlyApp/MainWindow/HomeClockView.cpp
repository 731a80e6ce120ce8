#include "MainWindow/HomeClockView.h"

#include "Theme/TextStyle.h"
#include "Today/WorkdayStatus.h"

#include <QPainter>
#include <QtMath>

namespace whiskerly {

namespace {

constexpr double clockLineGap = 2;
// Room for the halo that keeps the text legible over the picture.
constexpr int clockHalo = 4;

QFont clockWeekdayFont() { return TextStyles::font(TextStyle::subheadline, QFont::DemiBold); }
QFont clockDateFont() { return TextStyles::font(TextStyle::subheadline); }
QFont clockTimeFont() { return TextStyles::rounded(22, QFont::DemiBold); }

// A soft halo in the background colour around the text, standing in for a blurred shadow.
void drawHaloText(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QColor& color,
                  const QColor& halo) {
    QColor soft = halo;
    soft.setAlphaF(halo.alphaF() * 0.22f);
    painter.setPen(soft);
    for (const QPointF d : {QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5), QPointF(-1, -1),
                            QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1)})
        painter.drawText(rect.translated(d), flags, text);
    painter.setPen(color);
    painter.drawText(rect, flags, text);
}

}  // namespace

HomeClockView::HomeClockView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ThemeColor HomeClockView::weekdayColor(Date date, const Calendar& calendar) {
    return WorkdayStatus::isDaytime(date, calendar) ? Theme::accentText : Theme::color(ReminderKind::stretch);
}

HomeClockView::Face HomeClockView::face(Date date, const Calendar& calendar, ClockFormat format, bool seconds,
                                        const QLocale& locale) {
    const QDateTime local = date.toQDateTime(calendar.timeZone());
    return {locale.dayName(local.date().dayOfWeek(), QLocale::LongFormat),
            locale.toString(local.date(), QStringLiteral("MMM d, yyyy")),
            timeText(format, date, seconds, locale, calendar.timeZone()), weekdayColor(date, calendar)};
}

void HomeClockView::setFace(const Face& face) {
    if (face == face_) return;
    const bool resized = face.weekday != face_.weekday || face.date != face_.date ||
                         face.time.size() != face_.time.size();
    face_ = face;
    if (resized) updateGeometry();
    update();
}

void HomeClockView::setTrailing(bool trailing) {
    if (trailing == trailing_) return;
    trailing_ = trailing;
    update();
}

QSize HomeClockView::sizeHint() const {
    const QFontMetricsF weekday(clockWeekdayFont());
    const QFontMetricsF date(clockDateFont());
    const QFontMetricsF time(clockTimeFont());
    // Wide enough for any time in this format, so the clock never jumps as digits change.
    QString widest = face_.time;
    for (QChar& c : widest)
        if (c.isDigit()) c = QLatin1Char('0');
    const double width = std::max({weekday.horizontalAdvance(face_.weekday), date.horizontalAdvance(face_.date),
                                   time.horizontalAdvance(widest) * 1.05});
    const double height = weekday.height() + date.height() + time.height() + 2 * clockLineGap;
    return {qCeil(width) + 2 * clockHalo, qCeil(height) + 2 * clockHalo};
}

void HomeClockView::paintEvent(QPaintEvent*) {
    ++paints_;
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = QRectF(rect()).adjusted(clockHalo, clockHalo, -clockHalo, -clockHalo);
    const int align = (trailing_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    QColor halo = Theme::backgroundTop.resolve(this);
    halo.setAlphaF(0.9f);
    double y = area.top();
    const QFontMetricsF weekday(clockWeekdayFont());
    painter.setFont(clockWeekdayFont());
    Theme::drawLiftedText(painter, QRectF(area.left(), y, area.width(), weekday.height()), align, face_.weekday,
                          face_.weekdayColor.resolve(this), Theme::textLift.resolve(this));
    y += weekday.height() + clockLineGap;
    const QFontMetricsF date(clockDateFont());
    painter.setFont(clockDateFont());
    drawHaloText(painter, QRectF(area.left(), y, area.width(), date.height()), align, face_.date,
                 Theme::textSecondary.resolve(this), halo);
    y += date.height() + clockLineGap;
    const QFontMetricsF time(clockTimeFont());
    painter.setFont(clockTimeFont());
    drawHaloText(painter, QRectF(area.left(), y, area.width(), time.height()), align, face_.time,
                 Theme::textPrimary.resolve(this), halo);
}

}  // namespace whiskerly
