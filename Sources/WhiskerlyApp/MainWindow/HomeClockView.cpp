#include "MainWindow/HomeClockView.h"

#include "Theme/TextStyle.h"
#include "Today/WorkdayStatus.h"

#include <QEvent>
#include <QPainter>
#include <QStaticText>
#include <QtMath>

namespace whiskerly {

namespace {

constexpr double clockLineGap = 2;
// Room for the halo that keeps the text legible over the picture.
constexpr int clockHalo = 4;


// A soft halo in the background colour around the text, standing in for a blurred shadow. The
// text is laid out once and drawn nine times.
void drawHaloText(QPainter& painter, const QRectF& rect, bool trailing, const QString& text, const QColor& color,
                  const QColor& halo) {
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.prepare(painter.transform(), painter.font());
    const QSizeF size = laid.size();
    const QPointF at(trailing ? rect.right() - size.width() : rect.left(), rect.center().y() - size.height() / 2);
    QColor soft = halo;
    soft.setAlphaF(halo.alphaF() * 0.22f);
    painter.setPen(soft);
    for (const QPointF d : {QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5), QPointF(-1, -1),
                            QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1)})
        painter.drawStaticText(at + d, laid);
    painter.setPen(color);
    painter.drawStaticText(at, laid);
}

}  // namespace

HomeClockView::HomeClockView(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TranslucentBackground);
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    takeFonts();
}

// Looked up once: finding the rounded face asks fontconfig, too slow for a repaint every second.
void HomeClockView::takeFonts() {
    weekdayFont_ = TextStyles::font(TextStyle::subheadline, QFont::DemiBold);
    dateFont_ = TextStyles::font(TextStyle::subheadline);
    timeFont_ = TextStyles::rounded(22, QFont::DemiBold);
}

void HomeClockView::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange || event->type() == QEvent::ApplicationFontChange) {
        takeFonts();
        updateGeometry();
    }
    QWidget::changeEvent(event);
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
    const bool timeOnly = face.weekday == face_.weekday && face.date == face_.date &&
                          face.weekdayColor == face_.weekdayColor && face.time.size() == face_.time.size();
    face_ = face;
    if (timeOnly) {
        update(timeRect());
        return;
    }
    updateGeometry();
    update();
}

QRect HomeClockView::timeRect() const {
    const double top = clockHalo + QFontMetricsF(weekdayFont_).height() + QFontMetricsF(dateFont_).height() +
                       2 * clockLineGap;
    return QRect(0, int(top) - clockHalo, width(), height() - int(top) + clockHalo);
}

void HomeClockView::setTrailing(bool trailing) {
    if (trailing == trailing_) return;
    trailing_ = trailing;
    update();
}

QSize HomeClockView::sizeHint() const {
    const QFontMetricsF weekday(weekdayFont_);
    const QFontMetricsF date(dateFont_);
    const QFontMetricsF time(timeFont_);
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
    const QFontMetricsF weekday(weekdayFont_);
    painter.setFont(weekdayFont_);
    Theme::drawLiftedText(painter, QRectF(area.left(), y, area.width(), weekday.height()), align, face_.weekday,
                          face_.weekdayColor.resolve(this), Theme::textLift.resolve(this));
    y += weekday.height() + clockLineGap;
    const QFontMetricsF date(dateFont_);
    painter.setFont(dateFont_);
    drawHaloText(painter, QRectF(area.left(), y, area.width(), date.height()), trailing_, face_.date,
                 Theme::textSecondary.resolve(this), halo);
    y += date.height() + clockLineGap;
    const QFontMetricsF time(timeFont_);
    painter.setFont(timeFont_);
    drawHaloText(painter, QRectF(area.left(), y, area.width(), time.height()), trailing_, face_.time,
                 Theme::textPrimary.resolve(this), halo);
}

}  // namespace whiskerly
