/*
 * Paints a workday status as a tinted disc with an optional progress ring beside a title and a
 * wrapped detail, and acts as a button when given a callback. The size hints and the painting
 * measure through the same helpers (textWidth, labelHeight, badgeDetailLines), so the height asked
 * for fits the lines drawn. New data enters through setStatus, which renews the accessible name
 * and asks for layout or repaint as needed. Mouse, keyboard and accessible presses all end in
 * onOpen_, which is fixed at construction.
 */
#include "MainWindow/WorkdayBadge.h"

#include "Theme/Symbol.h"
#include "Theme/TextStyle.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QEvent>
#include <QFontMetricsF>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QTextLayout>
#include <QtMath>

namespace whiskerly {

namespace {

// Measuring and painting both use this limit; if they differed, lines would fall outside the
// reserved height.
constexpr int badgeDetailLineLimit = 2;

// One element: a button while the badge opens Schedule, else static text.
class WorkdayBadgeAccessible final : public QAccessibleWidget {
public:
    // The role can be settled here once, because a badge never gains or loses its callback.
    explicit WorkdayBadgeAccessible(WorkdayBadge* badge)
        : QAccessibleWidget(badge, badge->isButton() ? QAccessible::Button : QAccessible::StaticText) {}
    int childCount() const override { return 0; }
    QStringList actionNames() const override {
        return badge()->isButton() ? QStringList{pressAction()} : QStringList{};
    }
    void doAction(const QString& name) override {
        if (name != pressAction() || !badge()->isButton()) return;
        // The press goes through keyPressEvent as a Space key, so assistive tools follow the same
        // path as the keyboard. sendEvent delivers before it returns, so an event on the stack is
        // enough.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
        QCoreApplication::sendEvent(badge(), &press);
    }

private:
    // The cast holds because the factory below creates this interface for badges alone.
    WorkdayBadge* badge() const { return static_cast<WorkdayBadge*>(widget()); }
};

QAccessibleInterface* badgeAccessibleFactory(const QString&, QObject* object) {
    if (auto* badge = qobject_cast<WorkdayBadge*>(object)) return new WorkdayBadgeAccessible(badge);
    // Null leaves other objects to the remaining factories.
    return nullptr;
}

// The lines of `text` wrapped at `width`, at most `limit` of them; the last one elided when
// the text runs on.
QStringList badgeDetailLines(const QString& text, const QFont& font, double width, int limit) {
    QStringList lines;
    // No lines for an empty text or no room; labelHeight still counts one.
    if (text.isEmpty() || width <= 0) return lines;
    QTextLayout layout(text, font);
    QTextOption option;
    // Breaks between words where it can, and inside a word that is wider than the line.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (true) {
        QTextLine line = layout.createLine();
        if (!line.isValid()) break;
        line.setLineWidth(width);
        // The last line allowed takes all the remaining text, not just what fits, so that eliding
        // can show that more follows. With a limit of 2 this is the second line; a rest that fits
        // comes back without an ellipsis.
        if (lines.size() == limit - 1) {
            const QString rest = text.mid(line.textStart());
            lines << QFontMetricsF(font).elidedText(rest.simplified(), Qt::ElideRight, width);
            break;
        }
        // Trimming drops the space at which the line was broken, which would otherwise shift
        // right-aligned text.
        lines << text.mid(line.textStart(), line.textLength()).trimmed();
    }
    layout.endLayout();
    return lines;
}

}  // namespace

WorkdayBadge::WorkdayBadge(WorkdayStatus::Status status, Style style, std::function<void()> onOpen, QWidget* parent)
    : QWidget(parent), status_(std::move(status)), style_(style), onOpen_(std::move(onOpen)) {
    // A static initialiser runs once, so the first badge installs the factory and later ones do
    // not add it again.
    static const bool installed = [] {
        QAccessible::installFactory(badgeAccessibleFactory);
        return true;
    }();
    (void)installed;
    setAttribute(Qt::WA_TranslucentBackground);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    if (onOpen_) {
        // Reached with Tab but not by clicking, so a click does not leave the focus ring behind.
        setFocusPolicy(Qt::TabFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(tooltipText);
        setAccessibleDescription(hintText);
    } else {
        setFocusPolicy(Qt::NoFocus);
    }
    refreshAccessibility();
}

void WorkdayBadge::setStatus(const WorkdayStatus::Status& status) {
    if (status == status_) return;
    const bool textChanged = status.title != status_.title || status.detail != status_.detail;
    status_ = status;
    refreshAccessibility();
    // Progress and working state change only the icon, whose size is fixed, so they need a repaint
    // but no new layout.
    if (textChanged) updateGeometry();
    update();
}

void WorkdayBadge::refreshAccessibility() { setAccessibleName(status_.text()); }

QString WorkdayBadge::symbolName(const WorkdayStatus::Status& status) {
    if (!status.isWorking) return QStringLiteral("moon.stars.fill");
    // Working without a known share uses the plain sun. Otherwise 0.10 gives the horizon, 0.90 the
    // haze, and 0.15 and 0.85 themselves still the plain sun.
    if (!status.progress) return QStringLiteral("sun.max.fill");
    if (*status.progress < 0.15) return QStringLiteral("sun.horizon.fill");
    if (*status.progress > 0.85) return QStringLiteral("sun.haze.fill");
    return QStringLiteral("sun.max.fill");
}

ThemeColor WorkdayBadge::tint(const WorkdayStatus::Status& status) {
    return status.isWorking ? Theme::accent : Theme::color(ReminderKind::stretch);
}

QFont WorkdayBadge::titleFont() const {
    return style_.compact ? TextStyles::font(TextStyle::subheadline, QFont::DemiBold)
                          : TextStyles::font(TextStyle::headline);
}

QFont WorkdayBadge::detailFont() const {
    return TextStyles::font(style_.compact ? TextStyle::caption : TextStyle::subheadline);
}

// What the icon and the gap leave for text: a width of 200 gives 200 - 44 - 12 = 144, or 154 when
// compact. It stops at zero for a badge narrower than its icon.
double WorkdayBadge::textWidth(int width) const { return std::max(0.0, width - iconSide(style_.compact) - spacing); }

double WorkdayBadge::labelHeight(double available) const {
    const QFontMetricsF title(titleFont());
    const QFontMetricsF detail(detailFont());
    // An empty detail still reserves one line, so the badge keeps its height when a detail comes
    // or goes.
    const qsizetype lines = std::max<qsizetype>(1, badgeDetailLines(status_.detail, detailFont(), available, badgeDetailLineLimit).size());
    return title.height() + 2 + double(lines) * detail.lineSpacing();
}

QSize WorkdayBadge::sizeHint() const {
    const QFontMetricsF title(titleFont());
    const QFontMetricsF detail(detailFont());
    // The title never wraps; the detail asks for one line and wraps when the badge is narrower.
    const double text = std::max(title.horizontalAdvance(status_.title), detail.horizontalAdvance(status_.detail));
    // Rounding up and adding 1 leaves the text a little slack, so fractional widths do not cause
    // eliding at the hinted size.
    const int width = qCeil(iconSide(style_.compact) + spacing + text) + 1;
    return {width, heightForWidth(width)};
}

// The title must fit in full; the detail may wrap and be elided, which heightForWidth takes into
// account.
QSize WorkdayBadge::minimumSizeHint() const {
    const QFontMetricsF title(titleFont());
    const int width = qCeil(iconSide(style_.compact) + spacing + title.horizontalAdvance(status_.title)) + 1;
    return {width, heightForWidth(width)};
}

int WorkdayBadge::heightForWidth(int width) const {
    return qCeil(std::max(iconSide(style_.compact), labelHeight(textWidth(width))));
}

QRectF WorkdayBadge::iconRect() const {
    const double side = iconSide(style_.compact);
    const double x = style_.trailing ? width() - side : 0;
    return {x, (height() - side) / 2, side, side};
}

void WorkdayBadge::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor color = tint(status_).resolve(this);
    const QRectF icon = iconRect();

    QColor fill = color;
    fill.setAlphaF(float(fillOpacity));
    painter.setPen(Qt::NoPen);
    painter.setBrush(fill);
    painter.drawEllipse(icon);
    if (status_.progress) {
        // A pen is centred on its path, so moving in by half its width keeps the ring inside the
        // disc.
        const QRectF ring = icon.adjusted(ringWidth / 2, ringWidth / 2, -ringWidth / 2, -ringWidth / 2);
        QColor track = color;
        track.setAlphaF(float(trackOpacity));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(track, ringWidth, Qt::SolidLine, Qt::FlatCap));
        painter.drawEllipse(ring);
        // Keeps a share outside 0 to 1 from drawing more than a full turn or running backwards; at
        // zero only the track shows.
        const double share = std::clamp(*status_.progress, 0.0, 1.0);
        if (share > 0) {
            painter.setPen(QPen(color, ringWidth, Qt::SolidLine, Qt::RoundCap));
            // From twelve o'clock, clockwise (Qt's angles run counter-clockwise).
            painter.drawArc(ring, 90 * 16, -qRound(share * 360 * 16));
        }
    }
    const double side = symbolSide(style_.compact);
    Symbol::paint(painter, symbolName(status_), QRectF(icon.center() - QPointF(side / 2, side / 2), QSizeF(side, side)),
                  color);

    const double available = textWidth(width());
    // With a trailing icon the text starts at the left edge, and its width already stops short of
    // the icon by the gap.
    const double textLeft = style_.trailing ? 0 : icon.right() + spacing;
    const Qt::Alignment align = style_.trailing ? Qt::AlignRight : Qt::AlignLeft;
    // Centres the same height that the layout was told about, so title and detail move as one
    // block.
    const double top = (height() - labelHeight(available)) / 2;
    const QFontMetricsF titleMetrics(titleFont());
    painter.setFont(titleFont());
    painter.setPen(Theme::textPrimary.resolve(this));
    painter.drawText(QRectF(textLeft, top, available, titleMetrics.height()), align | Qt::AlignVCenter,
                     titleMetrics.elidedText(status_.title, Qt::ElideRight, available));
    const QFontMetricsF detailMetrics(detailFont());
    painter.setFont(detailFont());
    painter.setPen(Theme::textSecondary.resolve(this));
    // The 2 is the gap that labelHeight includes; change both together.
    double y = top + titleMetrics.height() + 2;
    for (const QString& line : badgeDetailLines(status_.detail, detailFont(), available, badgeDetailLineLimit)) {
        painter.drawText(QRectF(textLeft, y, available, detailMetrics.lineSpacing()), align | Qt::AlignVCenter, line);
        y += detailMetrics.lineSpacing();
    }
    if (hasFocus()) {
        QColor ring = Theme::accent.resolve(this);
        painter.setPen(QPen(ring, 1.5));
        painter.setBrush(Qt::NoBrush);
        // Moved in by half the 1.5 pen, so the focus outline is not cut off at the widget's edge.
        painter.drawRoundedRect(QRectF(rect()).adjusted(0.75, 0.75, -0.75, -0.75), 6, 6);
    }
}

// Accepting the press claims it for the badge, so it does not also reach the parent. A plain label
// passes it on.
void WorkdayBadge::mousePressEvent(QMouseEvent* event) {
    if (onOpen_ && event->button() == Qt::LeftButton) {
        event->accept();
        return;
    }
    QWidget::mousePressEvent(event);
}

// A press dragged off the badge and released outside does nothing, which lets the user cancel.
void WorkdayBadge::mouseReleaseEvent(QMouseEvent* event) {
    // The whole rectangle is the button.
    if (onOpen_ && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint())) {
        event->accept();
        onOpen_();
        return;
    }
    QWidget::mouseReleaseEvent(event);
}

void WorkdayBadge::keyPressEvent(QKeyEvent* event) {
    if (onOpen_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        event->accept();
        onOpen_();
        return;
    }
    // Other keys, and all keys on a plain label, go on to the default handling.
    QWidget::keyPressEvent(event);
}

void WorkdayBadge::changeEvent(QEvent* event) {
    if (event->type() == QEvent::FontChange) updateGeometry();
    QWidget::changeEvent(event);
}

}  // namespace whiskerly
