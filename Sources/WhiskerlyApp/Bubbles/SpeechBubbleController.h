#pragma once

#include "Bubbles/AnchoredBubblePanel.h"
#include "Bubbles/BubbleDelay.h"
#include "Bubbles/BubbleKind.h"
#include "Bubbles/BubbleStage.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>

namespace whiskerly {

class AccessibilityAnnouncer;
class BubbleGate;
class DrawnBubbleFactory;
class DrawnBubbleView;
class SystemAppearance;

// What the bubble presenters share: the stage and gate, the drawn-bubble factory (null: clouds
// only), the announcer (may be null), the appearance for clouds (may be null: light), the panel
// environment and the delay behind their timers. All must outlive the presenters.
struct BubblePresenterServices {
    BubbleStage* stage = nullptr;
    BubbleGate* gate = nullptr;
    DrawnBubbleFactory* drawn = nullptr;
    AccessibilityAnnouncer* announcer = nullptr;
    SystemAppearance* appearance = nullptr;
    BubblePanelEnvironment panels;
    BubbleDelay delay;
};

// One speech bubble of the cat at a time for one presenter (pet lines, focus messages, the
// suggestion, the wrap-up, self-check notices): a drawn bubble when the art can be used, else a
// cloud drawn in code. Every request goes through the stage and every presentation through the
// menu gate; every close is reported to the stage and to the caller. Main thread only; every
// callback it hands out holds it weakly.
class SpeechBubbleController : public QObject {
    Q_OBJECT
public:
    static constexpr double wrapWithButtons = 300;
    static constexpr double wrapWithoutButtons = 240;
    static constexpr double fadeDuration = 0.2;
    static inline const QString closesHint = QStringLiteral("Closes this message");

    struct LinkAction {
        QString title;
        std::function<void()> action;
    };
    struct Request {
        QString text;
        std::optional<QString> buttonTitle;
        double duration = 6;
        QWidget* above = nullptr;
        std::function<void()> onButton;
        std::optional<QString> secondaryTitle;
        std::function<void()> onSecondary;
        std::function<void()> onClose;  // once, whenever this bubble goes
        // Once, when this bubble is on screen; never while it waits for the stage or the menu.
        std::function<void()> onShown;
        std::optional<QString> label;   // a title line on a drawn bubble
        std::optional<LinkAction> linkAction;
    };

    SpeechBubbleController(BubbleKind kind, BubblePresenterServices services, QObject* parent = nullptr);
    ~SpeechBubbleController() override;

    BubbleKind kind() const { return kind_; }

    // Asks the stage; the bubble shows now, later or never. `stillWanted` is asked if the request
    // has to wait and comes out of the queue.
    void show(Request request, BubbleStage::StillWanted stillWanted = {});
    // Closes the bubble at once (also when none shows).
    void dismiss();
    // Forgets the request waiting in the stage and closes the bubble on screen.
    void withdraw();

    AnchoredBubblePanel* panel() const { return panel_.get(); }
    DrawnBubbleView* drawnView() const;
    int generation() const { return generation_; }

    // The label the bubble carries for screen readers: "Mewtide: " [label ": "] text.
    static QString accessibilityLabel(const std::optional<QString>& label, const QString& plain);

private:
    enum class ReportClose { toStage, no };

    void present(const Request& request, ReportClose previous);
    void presentNow(const Request& request, ReportClose previous);
    void close(ReportClose report);
    void leave();
    void fadeOut(int generation);
    void showCloud(const Request& request, const QString& plain);

    BubbleKind kind_;
    BubblePresenterServices services_;
    std::unique_ptr<AnchoredBubblePanel> panel_;
    QPointer<DrawnBubbleView> drawnView_;
    int generation_ = 0;
    std::function<void()> onClose_;
};

}  // namespace whiskerly
