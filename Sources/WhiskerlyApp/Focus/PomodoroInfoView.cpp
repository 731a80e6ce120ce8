/*
 * Builds a fixed-width column of themed labels: a heading, an explanation, the origin of the name,
 * a divider, one row per tip and a closing sentence. The whole tree is put together in the view's
 * constructor from the tips it is given, and no code here changes it afterwards. The popover
 * creates such a view with the page's own tips and hands it to its base class as the content.
 */
#include "Focus/PomodoroInfoView.h"

#include "Theme/SymbolView.h"
#include "Theme/TextStyle.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeDivider.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"

#include <QBoxLayout>

namespace whiskerly {

PomodoroInfoView::PomodoroInfoView(QStringList tips, QWidget* parent) : QWidget(parent), tips_(std::move(tips)) {
    // With 18 points of padding on both sides, the texts have 340 - 36 = 304 points to wrap in.
    setFixedWidth(fixedWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(padding, padding, padding, padding);
    column->setSpacing(12);
    // Hands the label back so that it can be wrapped inside the `addWidget` call.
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
    // Reads the member, because the parameter `tips` was moved from in the initialiser list.
    for (const QString& tip : tips_) {
        auto* row = new QHBoxLayout();
        row->setSpacing(8);
        // The tip wraps under itself, not under the check mark.
        row->addWidget(new SymbolView(QStringLiteral("checkmark"), TextStyles::pixelSize(TextStyle::caption),
                                      Theme::accent),
                       0, Qt::AlignTop);
        // The stretch of 1 gives the text all the width that the check mark leaves.
        row->addWidget(wrapped(new ThemeLabel(tip, TextStyle::body, Theme::textPrimary)), 1);
        list->addLayout(row);
    }
    // Joining the column, which is installed on this view, gives the rows' marks and labels their
    // parent, so Qt deletes them with the view.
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
    : ArrowPopover(anchor, new PomodoroInfoView(PomodoroInfoView::pageTips())) {
    setObjectName(QStringLiteral("focusPage.pomodoroInfo"));
    // The view was created inside the base-class initialiser, before `content_` could be set, so
    // it is looked up by type. This finds it only as a descendant of the popover, otherwise the
    // pointer is null.
    content_ = findChild<PomodoroInfoView*>();
}

}  // namespace whiskerly
