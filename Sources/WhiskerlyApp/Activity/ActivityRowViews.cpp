/*
 * Paints the by-reminder and timeline rows by hand, each as a single widget with a spoken label. A
 * reminder row keeps a copy of its data, which setRow swaps; the height functions and paintEvent
 * share the same fonts and historyRect, so the space reserved matches what is drawn. Its bar also
 * depends on a Reveal, started whenever the row is shown. A timeline row takes its entry once, in
 * the constructor. Colours are resolved while painting, so a theme change needs just a repaint.
 */
#include "Activity/ActivityRowViews.h"

#include "Theme/Reveal.h"
#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/TintedBar.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace whiskerly {

namespace {

constexpr double iconSide = 30;
constexpr double rowSpacing = 12;
constexpr double columnSpacing = 6;
constexpr double barHeight = 8;
// Text and bar start at 30 + 12 = 42, for measuring as well as painting; the history line would
// wrap differently if the two disagreed.
constexpr double textLeft = iconSide + rowSpacing;

QString symbolFor(ReminderKind kind) {
    switch (kind) {
    case ReminderKind::stand: return QStringLiteral("figure.stand");
    case ReminderKind::stretch: return QStringLiteral("figure.flexibility");
    case ReminderKind::water: return QStringLiteral("drop.fill");
    }
    return {};
}

QFont captionFont() { return TextStyles::font(TextStyle::caption); }

}  // namespace

ActivityReminderRowView::ActivityReminderRowView(ReminderKind kind, QWidget* parent)
    : QWidget(parent), reveal_(new Reveal(this)) {
    row_.kind = kind;
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

void ActivityReminderRowView::setRow(const ActivityReminderRow& row) {
    if (row == row_) return;
    // Compared before row_ is overwritten. It is true for any change of the history line, shorter
    // as well as longer, since only that line can alter the height; other changes just repaint.
    const bool taller = row.historyLine != row_.historyLine;
    row_ = row;
    if (accessibleName() != row_.spokenLabel) setAccessibleName(row_.spokenLabel);
    if (taller) updateGeometry();
    update();
}

// Measures the wrapped history line at y 0; paintEvent moves it under the bar. A width of 320
// leaves 278 for text, and the floor of 40 keeps a very narrow row from wrapping to nothing.
QRectF ActivityReminderRowView::historyRect(double width) const {
    if (!row_.historyLine) return {};
    const QFontMetricsF metrics(captionFont());
    const double available = std::max(40.0, width - textLeft);
    const QRectF bound = metrics.boundingRect(QRectF(0, 0, available, 10'000), Qt::TextWordWrap, *row_.historyLine);
    return QRectF(textLeft, 0, available, std::ceil(bound.height()));
}

// The text column or the icon, whichever is taller. A 17-point headline gives 17 + 6 + 8 = 31,
// just above the icon's 30; a history line adds 6 and its wrapped height.
int ActivityReminderRowView::heightForWidth(int width) const {
    const double head = QFontMetricsF(TextStyles::font(TextStyle::headline)).height();
    double height = head + columnSpacing + barHeight;
    if (row_.historyLine) height += columnSpacing + historyRect(width).height();
    return int(std::ceil(std::max(iconSide, height)));
}

QSize ActivityReminderRowView::sizeHint() const { return {320, heightForWidth(320)}; }
// Uses the current width once there is one, because a narrower row may wrap its history onto more
// lines; 320 stands in before the first layout.
QSize ActivityReminderRowView::minimumSizeHint() const { return {160, heightForWidth(width() > 0 ? width() : 320)}; }

void ActivityReminderRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // Set before anything is drawn, so icon, texts and bar all fade together.
    painter.setOpacity(row_.opacity);
    const QColor tint = Theme::color(row_.kind).resolve(this);
    // Taken from the content and not from height(), so the icon stays level with the text when the
    // layout hands the row spare height.
    const double columnHeight = heightForWidth(width());
    // The icon sits centred against the column, on its colour at 14 %.
    const QRectF icon(0, (columnHeight - iconSide) / 2, iconSide, iconSide);
    QColor wash = tint;
    // Multiplied by the tint's own alpha, so a tint at 0.5 gives a wash of 0.07.
    wash.setAlphaF(0.14f * tint.alphaF());
    QPainterPath square;
    square.addRoundedRect(icon, 8, 8);
    painter.fillPath(square, wash);
    Symbol::paint(painter, symbolFor(row_.kind), icon.adjusted(7.5, 7.5, -7.5, -7.5), tint);

    const double w = width() - textLeft;
    const QFont headline = TextStyles::font(TextStyle::headline);
    const double head = QFontMetricsF(headline).height();
    painter.setPen(Theme::textPrimary.resolve(this));
    painter.setFont(headline);
    painter.drawText(QRectF(textLeft, 0, w, head), Qt::AlignLeft | Qt::AlignVCenter, displayName(row_.kind));
    painter.setFont(TextStyles::font(TextStyle::subheadline));
    painter.drawText(QRectF(textLeft, 0, w, head), Qt::AlignRight | Qt::AlignVCenter, row_.countText);

    QColor track = Theme::textSecondary.resolve(this);
    track.setAlphaF(0.15f);
    const QRectF bar(textLeft, head + columnSpacing, w, barHeight);
    // Dividing by the bar's width turns the revealed fill width back into the fraction that
    // paintBar takes.
    TintedBar::paintBar(painter, bar, track, tint,
                        TintedBar::fillWidth(row_.fraction, reveal_->factor(), bar.width(), barHeight) / bar.width());

    if (row_.historyLine) {
        painter.setFont(captionFont());
        painter.setPen(Theme::textSecondary.resolve(this));
        QRectF text = historyRect(width());
        // Same rectangle as heightForWidth measured, so the text breaks at the same places.
        text.moveTop(bar.bottom() + columnSpacing);
        painter.drawText(text, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, *row_.historyLine);
    }
}

void ActivityReminderRowView::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    reveal_->start();
}

bool ActivityReminderRowView::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType()) update();
    return QWidget::event(event);
}

ActivityTimelineRowView::ActivityTimelineRowView(const ActivityTimelineEntry& entry, QWidget* parent)
    : QWidget(parent), entry_(entry) {
    setAccessibleName(entry_.spokenLabel);
    // Fixed vertically, so the layout keeps the row at the height sizeHint gives.
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

QSize ActivityTimelineRowView::sizeHint() const {
    const double body = QFontMetricsF(TextStyles::font(TextStyle::body)).height();
    return {320, int(std::ceil(body)) + 2};
}

void ActivityTimelineRowView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const double h = height();
    const QColor dot = entry_.kind ? Theme::color(*entry_.kind).resolve(this) : Theme::accent.resolve(this);
    painter.setPen(Qt::NoPen);
    painter.setBrush(dot);
    painter.drawEllipse(QRectF(0, (h - 8) / 2, 8, 8));

    const QFont callout = TextStyles::font(TextStyle::callout);
    // The time is measured first and gets its full width; the title and the word are elided into
    // what remains.
    const double timeWidth = std::ceil(QFontMetricsF(callout).horizontalAdvance(entry_.timeText));
    painter.setFont(callout);
    painter.setPen(Theme::textSecondary.resolve(this));
    painter.drawText(QRectF(width() - timeWidth, 0, timeWidth, h), Qt::AlignRight | Qt::AlignVCenter, entry_.timeText);

    const double left = 8 + 10;
    // For a row 320 wide and a time of 40: 320 - 40 - 10 - 18 = 252.
    const double room = std::max(0.0, width() - timeWidth - 10 - left);
    painter.setFont(TextStyles::font(TextStyle::body));
    painter.setPen(Theme::textPrimary.resolve(this));
    const QFontMetricsF body(painter.font());
    if (entry_.kind) {
        const double nameWidth = std::min(70.0, room);
        painter.drawText(QRectF(left, 0, nameWidth, h), Qt::AlignLeft | Qt::AlignVCenter,
                         body.elidedText(entry_.title, Qt::ElideRight, nameWidth));
        // Starts at 18 + 70 + 10 = 98 however short the name is, so the words line up from row to
        // row.
        const double wordLeft = left + 70 + 10;
        painter.setPen(Theme::textSecondary.resolve(this));
        // At 120 wide with a time of 40 this would be -28; the clamp makes it 0.
        const double wordRoom = std::max(0.0, width() - timeWidth - 10 - wordLeft);
        painter.drawText(QRectF(wordLeft, 0, wordRoom, h), Qt::AlignLeft | Qt::AlignVCenter,
                         body.elidedText(entry_.word, Qt::ElideRight, wordRoom));
    } else {
        painter.drawText(QRectF(left, 0, room, h), Qt::AlignLeft | Qt::AlignVCenter,
                         body.elidedText(entry_.title, Qt::ElideRight, room));
    }
}

bool ActivityTimelineRowView::event(QEvent* event) {
    if (event->type() == ThemeEnvironment::changedEventType()) update();
    return QWidget::event(event);
}

}  // namespace whiskerly
