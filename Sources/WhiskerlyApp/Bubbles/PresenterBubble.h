#pragma once

#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

namespace whiskerly {

// One speech bubble as a presenter asks for it: the line, its answers, how long it stays and
// the cat window it hangs from.
struct SpeechBubbleRequest {
    struct Link {
        QString title;
        std::function<void()> action;
    };

    QString text;
    std::optional<QString> buttonTitle;
    double duration = 0;
    QPointer<QWidget> above;
    std::function<void()> onButton;
    std::optional<QString> secondaryTitle;
    std::function<void()> onSecondary;
    std::function<void()> onClose;
    // Runs once the bubble is on screen: a request the stage makes wait may still be lost.
    std::function<void()> onShown;
    std::optional<QString> label;
    std::optional<Link> link;
    // Asked if the request has waited for the stage: false drops it unseen.
    std::function<bool()> stillWanted;
};

// A presenter's speech-bubble controller, reached through callbacks set by the composition
// root; an unset callback answers as a bubble that is never on screen.
struct PresenterBubble {
    std::function<void(SpeechBubbleRequest)> show;
    std::function<bool()> isOnScreen;
    std::function<void()> dismiss;

    void request(SpeechBubbleRequest request) const {
        if (show) show(std::move(request));
    }
    bool onScreen() const { return isOnScreen && isOnScreen(); }
    void close() const {
        if (dismiss) dismiss();
    }
};

}  // namespace whiskerly
