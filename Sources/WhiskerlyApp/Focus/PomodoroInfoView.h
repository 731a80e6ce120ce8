#pragma once

#include "Theme/ArrowPopover.h"

#include <QString>
#include <QStringList>
#include <QWidget>

namespace whiskerly {

// A few sentences on the Pomodoro technique and a list of tips, 340 points wide and as tall as
// its text. No controls.
class PomodoroInfoView : public QWidget {
    Q_OBJECT
public:
    static constexpr int fixedWidth = 340;
    static constexpr int padding = 18;

    explicit PomodoroInfoView(QStringList tips, QWidget* parent = nullptr);

    // The Focus page's six tips.
    static QStringList pageTips();
    static QString originSentence();

    const QStringList& tips() const { return tips_; }

private:
    QStringList tips_;
};

// The info view in a popover below a button (the kit's `ArrowPopover`).
class PomodoroInfoPopover : public ArrowPopover {
    Q_OBJECT
public:
    explicit PomodoroInfoPopover(QWidget* anchor);

    PomodoroInfoView* content() const { return content_; }

private:
    PomodoroInfoView* content_;
};

}  // namespace whiskerly
