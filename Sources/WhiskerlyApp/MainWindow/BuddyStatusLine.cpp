/*
 * Merges the state of the focus timer and the dashboard into one status, shown as a dot and a
 * text. Signals from both lead to the same re-read, which touches the child widgets only when the
 * result differs from what is shown. Both sources are guarded pointers, so one that is destroyed
 * counts as absent.
 */
#include "MainWindow/BuddyStatusLine.h"

#include "Desktop/CatMenuFocus.h"
#include "MainWindow/BuddyStatusDot.h"
#include "MainWindow/DashboardModel.h"
#include "Theme/ThemeText.h"

#include <QHBoxLayout>

namespace whiskerly {

BuddyStatusLine::BuddyStatusLine(CatMenuFocus* focus, DashboardModel* dashboard, const QFont& font,
                                 std::optional<QString> offHoursText, QWidget* parent)
    : QWidget(parent), focus_(focus), dashboard_(dashboard), offHoursText_(std::move(offHoursText)) {
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(6);
    dot_ = new BuddyStatusDot({}, 8, this);
    label_ = new ThemeLabel(QString(), font, Theme::textSecondary, this);
    label_->setWordWrap(false);
    // Ignored lets the layout make the label narrower than its text, so a long status does not
    // force the line wider.
    label_->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(dot_, 0, Qt::AlignVCenter);
    layout->addWidget(label_, 1, Qt::AlignVCenter);
    if (focus_) connect(focus_, &CatMenuFocus::changed, this, &BuddyStatusLine::update);
    if (dashboard_) {
        for (auto signal : {&DashboardModel::activeReminderChanged, &DashboardModel::pausedUntilTextChanged,
                            &DashboardModel::isWorkingChanged, &DashboardModel::isDayOffChanged})
            connect(dashboard_, signal, this, &BuddyStatusLine::update);
    }
    update();
}

BuddyStatus BuddyStatusLine::status() const {
    const FocusPhase phase = focus_ ? focus_->phase() : FocusPhase::idle;
    const bool paused = focus_ && focus_->isPaused();
    std::optional<QString> offHours = offHoursText_;
    // A day off changes the wording only where an off-hours text was given.
    if (dashboard_ && dashboard_->isDayOff() && offHoursText_) offHours = QStringLiteral("Day off");
    // Without a dashboard the line assumes working hours, no reminder and no pause.
    if (!dashboard_) return BuddyStatus::current(phase, paused, std::nullopt, std::nullopt, true, offHours);
    return BuddyStatus::current(phase, paused, dashboard_->activeReminder(), dashboard_->pausedUntilText(),
                                dashboard_->isWorking(), offHours);
}

void BuddyStatusLine::update() {
    const BuddyStatus now = status();
    // The first status may equal the default shown_, yet it must go through so that an empty line
    // is hidden.
    const bool first = shown_.text.isNull() && label_->text().isNull();
    if (now == shown_ && !first) return;
    shown_ = now;
    dot_->setStatus(now);
    label_->setText(now.text);
    setAccessibleName(now.text);
    // A line with nothing to say takes no room; a parentless line never becomes a window.
    if (now.text.isEmpty())
        hide();
    else if (parentWidget())
        show();
}

}  // namespace whiskerly
