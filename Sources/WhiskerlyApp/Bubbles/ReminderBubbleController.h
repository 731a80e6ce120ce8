#pragma once

#include "Bubbles/SpeechBubbleController.h"
#include "Reminders/ReminderBubble.h"

#include <QObject>
#include <QPointer>
#include <functional>
#include <memory>

namespace whiskerly {

// The reminder's bubble above the cat: a drawn bubble with "Snooze n min • Skip • Doing it",
// else a cloud with the buttons "Skip", "Snooze n min" and "Doing it". It asks the stage with
// the highest kind, so it displaces any other bubble. Answers go to `onAction` with the
// occurrence id; a drawn bubble leaves first, a cloud stays until dismissed. No timer of its
// own: the coordinator ends the reminder. Main thread only.
class ReminderBubbleController final : public QObject, public ReminderBubble {
    Q_OBJECT
public:
    static constexpr double wrapWidth = 270;
    static constexpr int buttonSpacing = 6;
    static inline const QString doneTitle = QStringLiteral("Doing it");
    static inline const QString doneHint = QStringLiteral("Marks this reminder as done");

    // `anchor` answers the cat's window at the moment a bubble shows.
    ReminderBubbleController(BubblePresenterServices services, std::function<QWidget*()> anchor,
                             QObject* parent = nullptr);
    ~ReminderBubbleController() override;

    void show(const ReminderOccurrence& occurrence, const QString& text, qint64 snoozeMinutes) override;
    void dismiss() override;
    bool isOnScreen() const override { return panel_ != nullptr; }
    bool deferWhileMenuOpen(std::function<void()> action) override;

    AnchoredBubblePanel* panel() const { return panel_.get(); }
    DrawnBubbleView* drawnView() const { return drawnView_; }

    static QString spokenLabel(const QString& plain);

private:
    void present(const ReminderOccurrence& occurrence, const QString& text, qint64 snoozeMinutes);
    // Only the bubble on screen answers, and only once: a click still queued for a bubble that
    // has left, or a second click before its leave took the input away, counts for nothing.
    void answerDrawn(ReminderUserAction action, QUuid id, quint64 presentation);

    BubblePresenterServices services_;
    std::function<QWidget*()> anchor_;
    std::unique_ptr<AnchoredBubblePanel> panel_;
    QPointer<DrawnBubbleView> drawnView_;
    // Counts presentations and closes; a drawn bubble's answers carry the count it was shown at.
    quint64 presentation_ = 0;
};

}  // namespace whiskerly
