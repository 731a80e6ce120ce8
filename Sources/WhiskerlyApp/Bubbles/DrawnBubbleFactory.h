#pragma once

#include "Bubbles/AnchoredBubblePanel.h"
#include "Bubbles/DrawnBubbleLinks.h"
#include "Bubbles/DrawnBubbleView.h"

#include <QPointer>
#include <QString>
#include <memory>
#include <optional>

namespace whiskerly {

class BubbleArtLibrary;
class SystemAppearance;

// The one place a drawn speech bubble is put together: the art for the appearance, the text
// fitted to it with its title line and link row, the view, and a panel that keeps the bubble at
// the cat's head with the thought-trail rule. At most one bubble plays its leave at a time. The
// composition root owns the one factory. Main thread only.
class DrawnBubbleFactory {
public:
    struct Made {
        std::unique_ptr<AnchoredBubblePanel> panel;
        QPointer<DrawnBubbleView> view;
    };

    // `appearance` may be null (light, no high contrast). Both must outlive the factory.
    DrawnBubbleFactory(BubbleArtLibrary& library, SystemAppearance* appearance, BubblePanelEnvironment environment);
    ~DrawnBubbleFactory();

    // Nothing when the art has not loaded, high contrast is on, or no theme fits the appearance;
    // the caller then draws a cloud. The panel is on screen; the caller starts the show. A
    // bubble still leaving is closed at once.
    std::optional<Made> make(const QString& text, const QString& accessibilityLabel, std::optional<QString> label,
                             std::optional<DrawnBubbleLinks> links, std::optional<DrawnBubbleButton> button,
                             QWidget* above);
    // Plays the leave; the panel closes when it has played out. Returns at once.
    void leave(std::unique_ptr<AnchoredBubblePanel> panel, DrawnBubbleView* view);
    // Closes and frees a panel now (after the current event, so a click inside it may finish).
    static void discard(std::unique_ptr<AnchoredBubblePanel> panel);
    // Lets the panel play its leave through `drawn`, or closes it at once without a factory.
    static void leaveOrDiscard(DrawnBubbleFactory* drawn, std::unique_ptr<AnchoredBubblePanel> panel,
                               DrawnBubbleView* view);

    AnchoredBubblePanel* leavingPanel() const { return leaving_.get(); }
    const BubblePanelEnvironment& environment() const { return environment_; }
    BubbleArtLibrary& library() const { return library_; }
    SystemAppearance* appearance() const { return appearance_; }

private:
    void closeLeaving();

    BubbleArtLibrary& library_;
    SystemAppearance* appearance_;
    BubblePanelEnvironment environment_;
    std::unique_ptr<AnchoredBubblePanel> leaving_;
};

}  // namespace whiskerly
