/*
 * Paints the clickable tile of one reminder kind and passes clicks on to the action callback.
 * sizeHint() and paintEvent() work out the same geometry separately, each in a compact and a full
 * form, so a font, gap or padding changed in one has to change in the other. The value text is
 * split into a plain lead and a bold rest only when painted; its room is measured in bold
 * throughout.
 */
#include "Theme/ReminderTile.h"

#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"

#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

namespace whiskerly {

ReminderTile::ReminderTile(ReminderKind kind, QString title, QString value, bool compact, QWidget* parent)
    : QAbstractButton(parent), kind_(kind), title_(std::move(title)), value_(std::move(value)), compact_(compact) {
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Built from the members, since the title and value parameters have been moved from.
    setAccessibleName(title_ + QStringLiteral(", ") + value_);
    setAccessibleDescription(QStringLiteral("Opens Reminders"));
    // The callback is looked up at each click, so it can be set or replaced after construction,
    // and an empty one is skipped.
    connect(this, &QAbstractButton::clicked, this, [this] {
        if (action) action();
    });
}

void ReminderTile::setValue(const QString& value) {
    value_ = value;
    // The accessible name contains the value, so it has to be rebuilt with it; a longer value may
    // also widen the size hint.
    setAccessibleName(title_ + QStringLiteral(", ") + value_);
    updateGeometry();
    update();
}

// Filling lets the tile claim spare height in its layout. The content stays at the top, as
// painting starts at the padding; only the background stretches.
void ReminderTile::setFillHeight(bool fill) {
    setSizePolicy(QSizePolicy::Expanding, fill ? QSizePolicy::Expanding : QSizePolicy::Preferred);
}

QString ReminderTile::symbolName(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("figure.stand");
    case ReminderKind::stretch: return QStringLiteral("figure.flexibility");
    case ReminderKind::water: return QStringLiteral("drop.fill");
    }
    // Reached only by a value outside the listed kinds. The switch has no default label, so
    // compilers can warn when a new kind is left out.
    return {};
}

ReminderTile::ValueRuns ReminderTile::valueRuns(const QString& value) {
    // "in 25 min" splits into "in " and "25 min". "Off" comes back whole as the plain run, with
    // nothing bold. The match is case-sensitive and needs the space.
    if (value.startsWith(QStringLiteral("in "))) return {QStringLiteral("in "), value.mid(3)};
    return {value, QString()};
}

QSize ReminderTile::sizeHint() const {
    const double pad = compact_ ? 10 : 14;
    const QFontMetricsF title(TextStyles::font(compact_ ? TextStyle::subheadline : TextStyle::headline,
                                               compact_ ? QFont::DemiBold : QFont::Bold));
    // Bold usually runs wider than regular text, so measuring the whole value in bold leaves room
    // for the plain lead too.
    const QFontMetricsF value(TextStyles::font(compact_ ? TextStyle::caption : TextStyle::subheadline, QFont::Bold));
    if (compact_) {
        // Both rows start 27 in from the padding: the 22 wide symbol column of paintEvent() plus a
        // gap of 5.
        const double w = qMax(27 + title.horizontalAdvance(title_), 27 + value.horizontalAdvance(value_));
        return QSizeF(w + 2 * pad, qMax(title.height(), TextStyles::pixelSize(TextStyle::title3)) + 1 + value.height() + 2 * pad)
            .toSize();
    }
    const double w = qMax(title.horizontalAdvance(title_), value.horizontalAdvance(value_));
    // From top to bottom: a symbol row of 26, a gap of 6, the title, another 6 and the value, with
    // padding at both ends.
    return QSizeF(w + 2 * pad, 26 + 6 + title.height() + 6 + value.height() + 2 * pad).toSize();
}

void ReminderTile::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const ThemeColor c = Theme::color(kind_);
    const QColor tint = c.resolve(this);
    const auto withAlpha = [&](double a) {
        QColor color = tint;
        // This replaces the tint's own alpha instead of scaling it.
        color.setAlphaF(float(a));
        return color;
    };
    QPainterPath shape;
    // The half-pixel inset puts the one-pixel border on pixel centres, keeping it sharp and inside
    // the widget.
    shape.addRoundedRect(QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 16, 16);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, withAlpha(0.24));
    fill.setColorAt(1, withAlpha(0.10));
    painter.fillPath(shape, fill);
    painter.setPen(QPen(withAlpha(0.28), 1));
    // The painter still has its default empty brush, so this strokes the edge and leaves the
    // gradient as it is.
    painter.drawPath(shape);

    const double pad = compact_ ? 10 : 14;
    const QColor primary = Theme::textPrimary.resolve(this);
    const QColor lift = Theme::textLift.resolve(this);
    const QFont titleFont = TextStyles::font(compact_ ? TextStyle::subheadline : TextStyle::headline,
                                             compact_ ? QFont::DemiBold : QFont::Bold);
    const TextStyle valueStyle = compact_ ? TextStyle::caption : TextStyle::subheadline;
    const QFont plainFont = TextStyles::font(valueStyle, QFont::Normal);
    const QFont boldFont = TextStyles::font(valueStyle, QFont::Bold);
    const QFontMetricsF titleMetrics(titleFont);
    const QFontMetricsF valueMetrics(boldFont);
    double x = pad;
    double y = pad;
    double valueX = pad;
    if (compact_) {
        const double symbol = TextStyles::pixelSize(TextStyle::title3);
        const double rowHeight = qMax(titleMetrics.height(), symbol);
        // The symbol is centred in its 22 wide column: a size of 16 would start 3 in.
        Symbol::paint(painter, symbolName(kind_), QRectF(x + (22 - symbol) / 2, y + (rowHeight - symbol) / 2, symbol, symbol), tint);
        painter.setFont(titleFont);
        painter.setPen(primary);
        // A title too long for the tile ends in an ellipsis: at a width of 150 it gets 150 - 10 -
        // 27 - 10 = 103.
        painter.drawText(QRectF(x + 27, y, width() - x - 27 - pad, rowHeight), Qt::AlignLeft | Qt::AlignVCenter,
                         titleMetrics.elidedText(title_, Qt::ElideRight, width() - x - 27 - pad));
        y += rowHeight + 1;
        // Puts the value under the title rather than under the symbol.
        valueX = x + 27;
    } else {
        const double symbol = TextStyles::pixelSize(TextStyle::title2);
        Symbol::paint(painter, symbolName(kind_), QRectF(x, y + (26 - symbol) / 2, symbol, symbol), tint);
        y += 26 + 6;
        painter.setFont(titleFont);
        painter.setPen(primary);
        painter.drawText(QRectF(x, y, width() - 2 * pad, titleMetrics.height()), Qt::AlignLeft | Qt::AlignVCenter, title_);
        y += titleMetrics.height() + 6;
    }
    const ValueRuns runs = valueRuns(value_);
    // Both runs share this box, with its height taken from the bold font, so they are centred on
    // the same line.
    const QRectF line(valueX, y, width() - valueX - pad, valueMetrics.height());
    painter.setFont(plainFont);
    Theme::drawLiftedText(painter, line, Qt::AlignLeft | Qt::AlignVCenter, runs.plain, tint, lift);
    if (!runs.bold.isEmpty()) {
        // The advance includes the trailing space of "in ", so the bold run starts exactly where
        // the plain one ends.
        const double lead = QFontMetricsF(plainFont).horizontalAdvance(runs.plain);
        painter.setFont(boldFont);
        Theme::drawLiftedText(painter, line.adjusted(lead, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter, runs.bold, tint,
                              lift);
    }
}

}  // namespace whiskerly
