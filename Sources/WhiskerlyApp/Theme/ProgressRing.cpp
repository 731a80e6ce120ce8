/*
 * Paints one day's count as a ring with a symbol in the middle and two or three lines of text. The
 * content is the one source: sizeHint() and paintEvent() each derive diameter, fonts and text
 * sizes from it afresh, so no measurement can go stale. Both also spell out the gaps between ring
 * and text (8 stacked, 14 large, 10 otherwise), which have to change together. Showing the widget
 * starts the Reveal, whose factor scales the filled fraction at each paint.
 */
#include "Theme/ProgressRing.h"

#include "Theme/Reveal.h"
#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace whiskerly {

// Fonts and measured sizes for a single pass, shared by sizeHint() and paintEvent() so that the
// room asked for matches the lines drawn.
struct ProgressRing::TextLayout {
    QFont titleFont, countFont, detailFont;
    QSizeF title, count, detail;
    double spacing = 0;
    QSizeF block;
};

// Reveal makes the widget its QObject parent, so it is freed with the widget. The label is built
// from content_, as the parameter has been moved from by then.
ProgressRing::ProgressRing(Content content, QWidget* parent)
    : QWidget(parent), content_(std::move(content)), reveal_(new Reveal(this)) {
    setAccessibleName(accessibleLabel(content_));
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void ProgressRing::setContent(Content content) {
    content_ = std::move(content);
    setAccessibleName(accessibleLabel(content_));
    // New text or flags can change the size hint, which the layout has to ask for again; the
    // repaint is requested separately because the size may well stay the same.
    updateGeometry();
    update();
}

QString ProgressRing::countText(const Content& c) {
    if (!c.expected) return QStringLiteral("Off");
    // With a goal of 0 and 3 done this gives "3" rather than "3 of 0".
    if (*c.expected < 1) return QString::number(c.done);
    return QStringLiteral("%1 of %2").arg(c.done).arg(*c.expected);
}

// Overshoot stays audible although the ring is capped: 5 done of 4 reads "5 done, goal of 4 met"
// after the title, while 2 of 4 reads "2 of 4 done".
QString ProgressRing::accessibleLabel(const Content& c) {
    QString label;
    if (!c.expected)
        label = c.title + QStringLiteral(", off today");
    else if (*c.expected > 0 && c.done >= *c.expected)
        label = QStringLiteral("%1, %2 done, goal of %3 met").arg(c.title).arg(c.done).arg(*c.expected);
    else
        label = QStringLiteral("%1, %2 of %3 done").arg(c.title).arg(c.done).arg(*c.expected);
    if (c.detail) label += QStringLiteral(", next ") + *c.detail;
    return label;
}

double ProgressRing::fraction(const Content& c) {
    if (!c.expected || *c.expected < 1) return 0;
    // The casts avoid integer division: 3 of 4 gives 0.75, and 5 of 4 is cut from 1.25 to 1.
    return qMin(1.0, double(c.done) / double(*c.expected));
}

void ProgressRing::paintRing(QPainter& painter, const QRectF& rect, double lineWidth, const QColor& color,
                             double fraction) {
    // The painter belongs to the caller, so its pen, brush and render hints are put back at the
    // end.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // The stroke is centred on the circle inside the frame.
    const QRectF circle = rect.adjusted(lineWidth / 2, lineWidth / 2, -lineWidth / 2, -lineWidth / 2);
    QColor track = color;
    // A quarter of the colour's own alpha, so a translucent colour gets a proportionally fainter
    // track.
    track.setAlphaF(color.alphaF() * 0.25f);
    QPen pen(track, lineWidth, Qt::SolidLine, Qt::FlatCap, Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawEllipse(circle);
    // Arc angles are in sixteenths of a degree: a fraction of 0.75 spans -4320, which is 270°
    // clockwise. At zero only the track is drawn.
    if (fraction > 0) {
        pen.setColor(color);
        pen.setCapStyle(Qt::RoundCap);
        painter.setPen(pen);
        // Qt's angles run counter-clockwise from three o'clock: start at 90° and go negative.
        painter.drawArc(circle, 90 * 16, -int(std::lround(qMin(1.0, fraction) * 360 * 16)));
    }
    painter.restore();
}

// Stacked takes precedence over large here: with both set, the smaller fonts and the spacing of 2
// apply. The block is as wide as its widest line, and counts the spacing once for two lines and
// twice with a detail.
ProgressRing::TextLayout ProgressRing::textLayout() const {
    const bool big = content_.large && !content_.stacked;
    TextLayout t;
    t.titleFont = TextStyles::font(big ? TextStyle::body : TextStyle::subheadline);
    t.countFont = TextStyles::font(big ? TextStyle::title2 : TextStyle::title3, QFont::Bold);
    t.detailFont = TextStyles::font(TextStyle::caption, QFont::Medium);
    const auto measure = [](const QFont& font, const QString& text) {
        const QFontMetricsF m(font);
        return QSizeF(m.horizontalAdvance(text), m.height());
    };
    t.title = measure(t.titleFont, content_.title);
    t.count = measure(t.countFont, countText(content_));
    // Without a detail this is an invalid size of -1 by -1: its width loses in the qMax below and
    // its height is not read.
    t.detail = content_.detail ? measure(t.detailFont, *content_.detail) : QSizeF();
    t.spacing = content_.stacked ? 2 : (content_.large ? 4 : 0);
    const double width = qMax(t.title.width(), qMax(t.count.width(), t.detail.width()));
    double height = t.title.height() + t.spacing + t.count.height();
    if (content_.detail) height += t.spacing + t.detail.height();
    t.block = QSizeF(width, height);
    return t;
}

QSize ProgressRing::sizeHint() const {
    const double d = diameter(content_);
    const TextLayout t = textLayout();
    // toSize() rounds to nearest and could cut a fraction off, so one pixel is added: 97.4 becomes
    // 97, then 98.
    if (content_.stacked) return QSizeF(qMax(d, t.block.width()), d + 8 + t.block.height()).toSize() + QSize(1, 1);
    const double gap = content_.large ? 14 : 10;
    return QSizeF(d + gap + t.block.width(), qMax(d, t.block.height())).toSize() + QSize(1, 1);
}

void ProgressRing::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reveal_->start();
}

void ProgressRing::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::TextAntialiasing);
    const double d = diameter(content_);
    const TextLayout t = textLayout();
    const QColor color = content_.color.resolve(this);
    QRectF ringRect;
    QPointF textOrigin;
    Qt::Alignment align;
    if (content_.stacked) {
        ringRect = QRectF((width() - d) / 2, 0, d, d);
        textOrigin = QPointF(0, d + 8);
        align = Qt::AlignHCenter;
    } else {
        ringRect = QRectF(0, (height() - d) / 2, d, d);
        // The text block is centred on the widget's height, like the ring, so the two share a
        // middle line whichever is taller.
        textOrigin = QPointF(d + (content_.large ? 14 : 10), (height() - t.block.height()) / 2);
        align = Qt::AlignLeft;
    }
    // Only the arc grows in: at factor 0.5 a fraction of 0.75 draws as 0.375, while the text shows
    // the final count from the first frame.
    paintRing(painter, ringRect, lineWidth(content_), color, fraction(content_) * reveal_->factor());
    const double symbolSize = TextStyles::pixelSize(content_.stacked || content_.large ? TextStyle::title2 : TextStyle::body);
    Symbol::paint(painter, content_.symbol,
                  QRectF(ringRect.center() - QPointF(symbolSize / 2, symbolSize / 2), QSizeF(symbolSize, symbolSize)),
                  color);

    // Stacked text gets the full width so that centring puts it under the ring; otherwise it gets
    // what is left to the right of the ring.
    const double textWidth = content_.stacked ? width() : width() - textOrigin.x();
    double y = textOrigin.y();
    // Draws one line and moves y below it, so the order of the calls is the order from top to
    // bottom.
    const auto line = [&](const QFont& font, const QSizeF& size, const QString& text, const QColor& pen) {
        painter.setFont(font);
        painter.setPen(pen);
        painter.drawText(QRectF(textOrigin.x(), y, textWidth, size.height()), int(align | Qt::AlignVCenter), text);
        y += size.height() + t.spacing;
    };
    line(t.titleFont, t.title, content_.title, Theme::textSecondary.resolve(this));
    line(t.countFont, t.count, countText(content_), Theme::textPrimary.resolve(this));
    if (content_.detail) {
        // y already stands at the third line here, left there by the two calls above.
        painter.setFont(t.detailFont);
        Theme::drawLiftedText(painter, QRectF(textOrigin.x(), y, textWidth, t.detail.height()),
                              int(align | Qt::AlignVCenter), *content_.detail, color, Theme::textLift.resolve(this));
    }
}

}  // namespace whiskerly
