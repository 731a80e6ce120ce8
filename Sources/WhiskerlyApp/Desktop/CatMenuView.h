#pragma once

#include "Desktop/CatContextAction.h"
#include "Desktop/CatMenuDashboard.h"
#include "Focus/FocusPhase.h"
#include "Reminders/ReminderKind.h"
#include "Theme/Theme.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <optional>
#include <vector>

class QAbstractButton;
class QLabel;
class QVBoxLayout;

namespace whiskerly {

class CatMenuFocus;
class FocusDial;
class StreakBadge;

// The content of the cat's click menu, built anew at every opening: today's card, the
// commands and the size row in one column 250 points wide. Cards follow the dashboard and the
// focus controller while the menu is open; everything else is read once. Keyboard: Tab and
// the arrow keys move between the controls, Space, Return and Enter press them, and the
// focused control wears an accent ring once the keyboard is used.
class CatMenuView : public QWidget {
    Q_OBJECT
public:
    static constexpr int menuWidth = 250;
    static constexpr int padding = 12;
    static constexpr int spacing = 10;

    // What the menu reads when it opens.
    struct Opening {
        bool focusEnabled = false;
        bool showsHopDown = false;
        bool showsShadow = true;
        double size = 140;
        // "Settings…" and the Focus link open the main window; left out while it cannot open.
        bool opensMainWindow = false;
        bool operator==(const Opening&) const = default;
    };
    // A still of the selected look in a clip, or nothing.
    using PoseProvider = std::function<std::optional<QImage>(const QString& clip)>;

    enum class Card { focusRow, suggestion, nudge };
    // Which cards show, in order: with focus on, the focus row and the suggestion, else the
    // nudge alone, else the focus row alone; with focus off, the suggestion or nothing.
    static std::vector<Card> cards(bool focusEnabled, bool hasSuggestion, bool hasNudge);
    static QString focusDetail(FocusPhase phase, bool paused);
    // The first allowed size equal to `size`; 0 when none is.
    static int sizeIndex(double size);
    // The clip whose still stands for a break: "idle", "stretch", "drink".
    static QString clipFor(ReminderKind kind);
    static QString fallbackSymbol(ReminderKind kind);

    // Either model may be null: without the focus controller the menu is as with the focus
    // timer off; without the dashboard it has no suggestion or nudge.
    CatMenuView(const Opening& opening, CatMenuFocus* focus, CatMenuDashboard* dashboard, PoseProvider catPose,
                QWidget* parent = nullptr);

    std::function<void(double)> setSize;
    std::function<void(ReminderKind)> doNow;
    std::function<void()> startFocusFromNudge;
    std::function<void(CatContextAction)> run;

    const std::vector<Card>& shownCards() const { return shownCards_; }
    double size() const { return size_; }
    int currentSizeIndex() const { return sizeIndex(size_); }
    // The dots' colours, smallest size first, as drawn.
    std::vector<QColor> sizeDotColors() const;
    QAbstractButton* smallerButton() const { return smaller_; }
    QAbstractButton* biggerButton() const { return bigger_; }
    QWidget* sizeRow() const { return sizeRow_; }
    // Null without the focus row.
    FocusDial* dial() const { return dial_; }
    QLabel* focusDetailLabel() const { return focusDetail_; }
    // Null without the focus row; hidden while the streak is under a day.
    StreakBadge* streakBadge() const { return streakBadge_; }
    // The control that has the focus when the menu opens.
    QWidget* firstControl() const;
    // The ring's rectangle in the view's coordinates while it shows.
    std::optional<QRect> focusRingRect() const;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool event(QEvent* event) override;

private:
    QWidget* makeCard(Card card);
    QWidget* makeFocusRow();
    QWidget* makeSuggestionCard(const CatMenuDashboard::Suggestion& suggestion);
    QWidget* makeNudgeCard(const QString& line);
    QWidget* makeCardFrame(const QString& accessibleName, QWidget* picture, const QString& line, QAbstractButton* button);
    QWidget* makePicture(const QString& clip, const QString& symbol, ThemeColor symbolColor);
    QWidget* makeSizeRow();
    void rebuildCards();
    void refreshFocus();
    void stepSize(int delta);
    void refreshSize();
    void watchKeys(QWidget* control);
    std::vector<QWidget*> keyboardStops() const;
    void moveFocus(int direction);
    void placeFocusRing();

    Opening opening_;
    QPointer<CatMenuFocus> focus_;
    QPointer<CatMenuDashboard> dashboard_;
    PoseProvider catPose_;
    double size_;

    QWidget* cardsArea_ = nullptr;
    QVBoxLayout* cardsLayout_ = nullptr;
    std::vector<Card> shownCards_;
    std::optional<CatMenuDashboard::Suggestion> shownSuggestion_;
    std::optional<QString> shownNudge_;
    FocusDial* dial_ = nullptr;
    QLabel* focusDetail_ = nullptr;
    StreakBadge* streakBadge_ = nullptr;
    QWidget* firstRow_ = nullptr;
    QWidget* sizeRow_ = nullptr;
    QAbstractButton* smaller_ = nullptr;
    QAbstractButton* bigger_ = nullptr;
    QWidget* sizeDots_ = nullptr;
    QWidget* ring_ = nullptr;
    bool keyboardUsed_ = false;
};

}  // namespace whiskerly
