#include "MainWindow/HomeClockView.h"

#include "Theme/TextStyle.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/WindowBackdrop.h"
#include "Today/WorkdayStatus.h"

#include <QEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStaticText>
#include <QtMath>
#include <algorithm>
#include <initializer_list>

namespace whiskerly {

namespace {

constexpr double clockLineGap = 2;
// Room for the halo that keeps the text legible over the picture.
constexpr int clockHalo = 4;


// A soft halo in the background colour around the text, standing in for a blurred shadow: the
// parts, laid out beforehand and set side by side, drawn nine times.
void drawHaloText(QPainter& painter, const QRectF& rect, bool trailing, std::initializer_list<const QStaticText*> parts,
                  const QColor& color, const QColor& halo) {
    double width = 0;
    double height = 0;
    for (const QStaticText* part : parts) {
        width += part->size().width();
        height = std::max(height, part->size().height());
    }
    const QPointF at(trailing ? rect.right() - width : rect.left(), rect.center().y() - height / 2);
    const auto draw = [&](QPointF origin) {
        for (const QStaticText* part : parts) {
            painter.drawStaticText(origin, *part);
            origin.rx() += part->size().width();
        }
    };
    QColor soft = halo;
    soft.setAlphaF(halo.alphaF() * 0.22f);
    painter.setPen(soft);
    for (const QPointF d : {QPointF(-1.5, 0), QPointF(1.5, 0), QPointF(0, -1.5), QPointF(0, 1.5), QPointF(-1, -1),
                            QPointF(1, 1), QPointF(-1, 1), QPointF(1, -1)})
        draw(at + d);
    painter.setPen(color);
    draw(at);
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
    // Moved within the window (a scroll, a new layout) since the copy was made: paint over the
    // parents once more.
    if (paintsOpaque() && !backdropCurrent()) invalidateBackdrop();
    const bool timeOnly = face.weekday == face_.weekday && face.date == face_.date &&
                          face.weekdayColor == face_.weekdayColor && face.time.size() == face_.time.size();
    face_ = face;
    if (timeOnly) {
        // Copied when the clock first ticks, outside any paint, so that the ticks after it paint
        // nothing behind the clock.
        if (!paintsOpaque()) makeBackdrop();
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

QStaticText HomeClockView::laidOut(const QString& text, const QFont& font) {
    // Kept per text: laying text out was most of a tick's paint, and the seconds repeat every minute.
    auto found = laidOut_.find(text);
    if (found != laidOut_.end() && found->font == font) return found->text;
    if (laidOut_.size() > 200) laidOut_.clear();
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), font);
    return laidOut_.insert(text, {font, laid})->text;
}

bool HomeClockView::backdropCurrent() const {
    const QWidget* top = window();
    return !backdrop_.isNull() && backdrop_.devicePixelRatio() == devicePixelRatioF() &&
           backdrop_.size() == (QSizeF(size()) * devicePixelRatioF()).toSize() &&
           mapTo(top, QPoint(0, 0)) == backdropAt_ && top->size() == backdropWindowSize_;
}

void HomeClockView::invalidateBackdrop() {
    backdrop_ = QImage();
    if (!paintsOpaque()) return;
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    update();
}

void HomeClockView::makeBackdrop() {
    if (!isVisible() || width() <= 0 || height() <= 0 || window() == this || backdropCurrent()) return;
    // A picture that changes by itself would be frozen in the copy: the next tick tries again.
    if (backdropMoving && backdropMoving()) return;
    backdrop_ = WindowBackdrop::under(*this, capturing_);
    backdropAt_ = mapTo(window(), QPoint(0, 0));
    backdropWindowSize_ = window()->size();
    ++backdropsMade_;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

bool HomeClockView::event(QEvent* event) {
    const auto type = event->type();
    if (type == ThemeEnvironment::changedEventType() || type == QEvent::Resize || type == QEvent::Move ||
        type == QEvent::Show || type == QEvent::ParentChange || type == QEvent::PaletteChange ||
        type == QEvent::FontChange || type == QEvent::StyleChange)
        invalidateBackdrop();
    if (type == QEvent::Show || type == QEvent::ParentChange) {
        // The window's gradient spans the whole window: a new window size is a new backdrop.
        QWidget* top = window();
        if (watchedWindow_ != top) {
            if (watchedWindow_) watchedWindow_->removeEventFilter(this);
            watchedWindow_ = top != this ? top : nullptr;
            if (watchedWindow_) watchedWindow_->installEventFilter(this);
        }
    }
    return QWidget::event(event);
}

bool HomeClockView::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) invalidateBackdrop();
    return QWidget::eventFilter(watched, event);
}

void HomeClockView::paintEvent(QPaintEvent* event) {
    // The copy of the backdrop leaves the clock out.
    if (capturing_) return;
    if (paintsOpaque() && !backdropCurrent()) {
        // Nothing was painted under the clock: paint it all again over its parents.
        invalidateBackdrop();
        return;
    }
    ++paints_;
    QPainter painter(this);
    if (paintsOpaque()) {
        const qreal ratio = backdrop_.devicePixelRatio();
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        for (const QRect& r : event->region())
            painter.drawImage(r, backdrop_, QRectF(QPointF(r.topLeft()) * ratio, QSizeF(r.size()) * ratio));
        painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
    }
    painter.setRenderHint(QPainter::TextAntialiasing);
    const QRectF area = QRectF(rect()).adjusted(clockHalo, clockHalo, -clockHalo, -clockHalo);
    const int align = (trailing_ ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter;
    QColor halo = Theme::backgroundTop.resolve(this);
    halo.setAlphaF(0.9f);
    // A line whose text and halo lie outside the repainted part (the weekday, when the time alone
    // changed) is not drawn at all.
    const QRect dirty = event->rect();
    const auto reaches = [&dirty](const QRectF& line) {
        return dirty.intersects(line.adjusted(-clockHalo, -clockHalo, clockHalo, clockHalo).toAlignedRect());
    };
    double y = area.top();
    const QFontMetricsF weekday(weekdayFont_);
    const QRectF weekdayLine(area.left(), y, area.width(), weekday.height());
    if (reaches(weekdayLine)) {
        painter.setFont(weekdayFont_);
        Theme::drawLiftedText(painter, weekdayLine, align, face_.weekday, face_.weekdayColor.resolve(this),
                              Theme::textLift.resolve(this));
    }
    y += weekday.height() + clockLineGap;
    const QFontMetricsF date(dateFont_);
    const QRectF dateLine(area.left(), y, area.width(), date.height());
    if (reaches(dateLine)) {
        painter.setFont(dateFont_);
        const QStaticText laid = laidOut(face_.date, dateFont_);
        drawHaloText(painter, dateLine, trailing_, {&laid}, Theme::textSecondary.resolve(this), halo);
    }
    y += date.height() + clockLineGap;
    const QFontMetricsF time(timeFont_);
    painter.setFont(timeFont_);
    // Up to the last colon (new once a minute), then the seconds and any day period.
    const qsizetype split = face_.time.lastIndexOf(QLatin1Char(':')) + 1;
    const QStaticText head = laidOut(face_.time.left(split), timeFont_);
    const QStaticText tail = laidOut(face_.time.mid(split), timeFont_);
    drawHaloText(painter, QRectF(area.left(), y, area.width(), time.height()), trailing_, {&head, &tail},
                 Theme::textPrimary.resolve(this), halo);
}

}  // namespace whiskerly
