#include "Focus/PomodoroInfoView.h"

#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"

#include <QBoxLayout>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <algorithm>

namespace whiskerly {

PomodoroInfoView::PomodoroInfoView(QStringList tips, QWidget* parent) : QWidget(parent), tips_(std::move(tips)) {
    setFixedWidth(fixedWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(12);
    auto wrapped = [](ThemeLabel* label) {
        label->setWordWrap(true);
        return label;
    };
    column->addWidget(new ThemeLabel(tr("What's a Pomodoro?"), TextStyle::headline, Theme::textPrimary));
    column->addWidget(wrapped(new ThemeLabel(tr("A simple way to get things done: focus on one thing for a short "
                                                "stretch, then take a real break. Repeat. That's it."),
                                             TextStyle::body, Theme::textPrimary)));
    column->addWidget(wrapped(new ThemeLabel(originSentence(), TextStyle::callout, Theme::textSecondary)));
    column->addWidget(new ThemeDivider());
    column->addWidget(new ThemeLabel(tr("Tips that help"), TextStyles::font(TextStyle::subheadline, QFont::DemiBold),
                                     Theme::textPrimary));
    auto* list = new QVBoxLayout();
    list->setSpacing(6);
    for (const QString& tip : tips_) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        // The tip wraps under itself, not under the check mark.
        row->addWidget(new SymbolView(QStringLiteral("checkmark"), TextStyles::pixelSize(TextStyle::caption),
                                      Theme::accent),
                       0, Qt::AlignTop);
        row->addWidget(wrapped(new ThemeLabel(tip, TextStyle::body, Theme::textPrimary)), 1);
        list->addLayout(row);
    }
    column->addLayout(list);
    column->addWidget(wrapped(new ThemeLabel(tr("Your cat naps while you focus and wakes up for every break. Be kind "
                                                "to yourself, and enjoy the rhythm."),
                                             TextStyle::callout, Theme::textSecondary)));
}

QStringList PomodoroInfoView::pageTips() {
    return {QStringLiteral("Pick one task before you start."),
            QStringLiteral("Silence the pings. Do Not Disturb (on this page) can help."),
            QStringLiteral("A thought pops up? Jot it down and get back to it later."),
            QStringLiteral("On breaks, really step away: stand, stretch, sip some water."),
            QStringLiteral("After four rounds, take the long break. You've earned it."),
            QStringLiteral("25 minutes is just a start. Tune the timer until it feels right.")};
}

QString PomodoroInfoView::originSentence() {
    return tr("The name comes from the tomato-shaped kitchen timer that Francesco Cirillo used as a student in the "
              "late 1980s: pomodoro is Italian for tomato.");
}

PomodoroInfoPopover::PomodoroInfoPopover(QWidget* anchor)
    : QWidget(anchor, Qt::Popup | Qt::FramelessWindowHint | Qt::NoDropShadowWindowHint), anchor_(anchor) {
    setObjectName(QStringLiteral("focusPage.pomodoroInfo"));
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_DeleteOnClose);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, arrowHeight, 0, 0);
    content_ = new PomodoroInfoView(PomodoroInfoView::pageTips());
    column->addWidget(content_);
    // The page's appearance, which a separate window does not inherit.
    ThemeEnvironment::set(this, ThemeEnvironment::appearance, ThemeEnvironment::value(anchor, ThemeEnvironment::appearance));
}

PomodoroInfoPopover::Placement PomodoroInfoPopover::place(QRect anchorGlobal, QSize size, QRect available) {
    const QPoint tip(anchorGlobal.left() + anchorGlobal.width() / 2, anchorGlobal.bottom() + 1);
    int x = tip.x() - size.width() / 2;
    int y = tip.y();
    if (!available.isEmpty()) {
        x = std::clamp(x, available.left(), std::max(available.left(), available.right() + 1 - size.width()));
        y = std::clamp(y, available.top(), std::max(available.top(), available.bottom() + 1 - size.height()));
    }
    const QRect frame(QPoint(x, y), size);
    // The arrow stays on the popover, clear of the rounded corners.
    const int arrowX = std::clamp(tip.x() - x, radius + arrowHalfWidth, std::max(radius + arrowHalfWidth,
                                                                                 size.width() - radius - arrowHalfWidth));
    return {frame, QPoint(arrowX, 0)};
}

void PomodoroInfoPopover::present() {
    adjustSize();
    const QRect anchorGlobal(anchor_->mapToGlobal(QPoint(0, 0)), anchor_->size());
    QScreen* screen = anchor_->screen();
    placement_ = place(anchorGlobal, size(), screen ? screen->availableGeometry() : QRect());
    setGeometry(placement_.frame);
    show();
}

void PomodoroInfoPopover::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body = QRectF(rect()).adjusted(0.5, arrowHeight + 0.5, -0.5, -0.5);
    QPainterPath path;
    path.addRoundedRect(body, radius, radius);
    QPainterPath arrow;
    const QPointF tip(placement_.arrowTip.x(), 0.5);
    arrow.moveTo(tip.x() - arrowHalfWidth, body.top() + 1);
    arrow.lineTo(tip);
    arrow.lineTo(tip.x() + arrowHalfWidth, body.top() + 1);
    arrow.closeSubpath();
    path = path.united(arrow);
    QColor fill = Theme::cardSolid.resolve(this);
    painter.fillPath(path, fill);
    painter.setPen(QPen(Theme::cardBorder.resolve(this), 1));
    painter.drawPath(path);
}

void PomodoroInfoPopover::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

void PomodoroInfoPopover::hideEvent(QHideEvent* event) {
    QWidget::hideEvent(event);
    if (auto closed = std::exchange(onClosed, nullptr)) closed();
}

}  // namespace whiskerly
