#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <functional>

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

// The frameless popup that holds the info view below a button, its arrow touching the
// button's bottom edge, kept inside that screen's available area. A click outside or Escape
// closes it; `onClosed` is then called.
class PomodoroInfoPopover : public QWidget {
    Q_OBJECT
public:
    static constexpr int arrowHeight = 9;
    static constexpr int arrowHalfWidth = 10;
    static constexpr int radius = 12;

    explicit PomodoroInfoPopover(QWidget* anchor);

    std::function<void()> onClosed;
    // Places the popover for the anchor's current position and shows it.
    void present();
    // Where the popover goes for an anchor at `anchorGlobal`, inside `available` (global pixels);
    // also where its arrow's tip lies, in the popover's own coordinates.
    struct Placement {
        QRect frame;
        QPoint arrowTip;
        bool operator==(const Placement&) const = default;
    };
    static Placement place(QRect anchorGlobal, QSize size, QRect available);
    const Placement& placement() const { return placement_; }
    PomodoroInfoView* content() const { return content_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* anchor_;
    PomodoroInfoView* content_;
    Placement placement_;
};

}  // namespace whiskerly
