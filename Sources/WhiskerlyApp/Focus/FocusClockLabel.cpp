#include "Focus/FocusClockLabel.h"

#include "Theme/ThemeEnvironment.h"
#include "Theme/WindowBackdrop.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPaintEvent>
#include <QPainter>
#include <QTimer>

namespace whiskerly {

FocusClockLabel::FocusClockLabel(const QFont& font, ThemeColor color, QWidget* parent)
    : ThemeLabel(QString(), font, color, parent) {}

FocusClockLabel::Piece FocusClockLabel::laidOut(const QString& text) {
    QStaticText laid(text);
    laid.setTextFormat(Qt::PlainText);
    laid.setPerformanceHint(QStaticText::AggressiveCaching);
    laid.prepare(QTransform(), font());
    ++piecesLaidOut_;
    return {laid, QFontMetricsF(font()).horizontalAdvance(text)};
}

const FocusClockLabel::Piece& FocusClockLabel::piece(QChar character) {
    auto found = pieces_.find(character);
    if (found == pieces_.end()) found = pieces_.insert(character, laidOut(QString(character)));
    return *found;
}

void FocusClockLabel::setClockText(const QString& text) {
    if (text == this->text()) return;
    // Moved within the window (a scroll, a new layout) since the copy was made: paint over the
    // parents once more.
    if (paintsOpaque() && !backdropCurrent()) invalidateBackdrop();
    setText(text);
}

bool FocusClockLabel::backdropCurrent() const {
    const QWidget* top = window();
    return !backdrop_.isNull() && backdrop_.devicePixelRatio() == devicePixelRatioF() &&
           backdrop_.size() == (QSizeF(size()) * devicePixelRatioF()).toSize() && mapTo(top, QPoint(0, 0)) == backdropAt_ &&
           top->size() == backdropWindowSize_;
}

bool FocusClockLabel::event(QEvent* event) {
    const auto type = event->type();
    if (type == ThemeEnvironment::changedEventType() || type == QEvent::Resize || type == QEvent::Move ||
        type == QEvent::Show || type == QEvent::ParentChange || type == QEvent::PaletteChange ||
        type == QEvent::FontChange || type == QEvent::StyleChange)
        invalidateBackdrop();
    if (type == QEvent::FontChange) {
        pieces_.clear();
        head_ = {};
    }
    if (type == QEvent::Show || type == QEvent::ParentChange) {
        // The window's gradient spans the whole window: a new window size is a new backdrop.
        QWidget* top = window();
        if (watchedWindow_ != top) {
            if (watchedWindow_) watchedWindow_->removeEventFilter(this);
            watchedWindow_ = top;
            if (top != this) top->installEventFilter(this);
        }
    }
    return ThemeLabel::event(event);
}

bool FocusClockLabel::eventFilter(QObject* watched, QEvent* event) {
    if (watched == watchedWindow_ && event->type() == QEvent::Resize) invalidateBackdrop();
    return ThemeLabel::eventFilter(watched, event);
}

void FocusClockLabel::invalidateBackdrop() {
    backdrop_ = QImage();
    if (paintsOpaque()) {
        setAttribute(Qt::WA_OpaquePaintEvent, false);
        update();
    }
}

void FocusClockLabel::scheduleBackdrop() {
    if (scheduled_) return;
    scheduled_ = true;
    // Made outside any paint: rendering the window from inside one would nest paints.
    QPointer<FocusClockLabel> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self) return;
        self->scheduled_ = false;
        self->makeBackdrop();
    });
}

void FocusClockLabel::makeBackdrop() {
    if (!isVisible() || width() <= 0 || height() <= 0 || backdropCurrent()) return;
    backdrop_ = WindowBackdrop::under(*this, capturing_);
    backdropAt_ = mapTo(window(), QPoint(0, 0));
    backdropWindowSize_ = window()->size();
    ++backdropsMade_;
    setAttribute(Qt::WA_OpaquePaintEvent, true);
}

void FocusClockLabel::paintEvent(QPaintEvent* event) {
    // The copy of the backdrop leaves this label out.
    if (capturing_) return;
    if (paintsOpaque() && !backdropCurrent()) {
        // Nothing was painted under the label: paint it all again over its parents.
        invalidateBackdrop();
        return;
    }
    if (!paintsOpaque()) {
        ThemeLabel::paintEvent(event);
        scheduleBackdrop();
        return;
    }
    QPainter painter(this);
    painter.drawImage(QPointF(0, 0), backdrop_);
    // Laying the text out was most of a tick's paint. Up to its last colon the text changes once a
    // minute and is laid out whole; the seconds after it are set character by character, each
    // character laid out once, as the label's own layout sets digits side by side.
    const QString shown = text();
    const qsizetype split = shown.lastIndexOf(QLatin1Char(':')) + 1;
    if (split > 0 && head_.text.text() != QStringView(shown).left(split)) head_ = laidOut(shown.left(split));
    double width = split > 0 ? head_.advance : 0;
    for (qsizetype i = split; i < shown.size(); ++i) width += piece(shown[i]).advance;
    if (width <= 0) return;
    const QRect box = contentsRect();
    const Qt::Alignment across = alignment() & Qt::AlignHorizontal_Mask;
    const double left = across & Qt::AlignRight ? box.left() + box.width() - width
                        : across & Qt::AlignLeft ? double(box.left())
                                                 : box.left() + (box.width() - width) / 2.0;
    const double height = split > 0 ? head_.text.size().height() : piece(shown.front()).text.size().height();
    QPointF origin(left, box.top() + (box.height() - height) / 2.0);
    painter.setFont(font());
    painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
    if (split > 0) {
        painter.drawStaticText(origin, head_.text);
        origin.rx() += head_.advance;
    }
    for (qsizetype i = split; i < shown.size(); ++i) {
        const Piece& laid = piece(shown[i]);
        painter.drawStaticText(origin, laid.text);
        origin.rx() += laid.advance;
    }
}

}  // namespace whiskerly
