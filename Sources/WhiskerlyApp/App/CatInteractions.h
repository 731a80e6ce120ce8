#pragma once

#include "Bubbles/SadMoment.h"
#include "CatPacks/CatState.h"
#include "Desktop/CatContextAction.h"
#include "Desktop/CatInterrupt.h"
#include "Platform/Clock.h"
#include "Platform/Date.h"
#include "Platform/Geometry.h"
#include "Platform/RandomSource.h"
#include "Platform/ScreenGeometry.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace whiskerly {

// What happens when the user touches the cat: a click pets it, a right click opens its menu,
// the menu's actions, and the sad moment after a skipped or snoozed reminder. Owned by the
// composition root, which fills in the collaborators; a collaborator left empty counts as a
// part that is not there (no cat, no sounds, no lines, no bubbles). Main thread only.
class CatInteractions {
public:
    static constexpr double sleepyPetChance = 0.5;
    static constexpr double stretchInsteadOfPetChance = 0.25;
    static constexpr double petSoundGap = 1.3;
    static constexpr double petWindow = 180;
    static constexpr double petSpeechGap = 20;
    static constexpr double petBubbleSeconds = 5;
    static constexpr double clickDebounceSeconds = 0.35;

    // The desktop cat as these handlers see it; all empty without a cat.
    struct Cat {
        std::function<CatState()> state;
        std::function<bool()> isNapping;
        // Hidden by the user, a full-screen app or safe mode.
        std::function<bool()> isHidden;
        std::function<void(CatInterrupt)> interrupt;
        std::function<void(const ScreenInfo&)> hopDown;
        std::function<bool(double seconds, bool finishingPass)> beSad;
        std::function<bool(const ScreenInfo&)> canHopDown;
        // The id of the screen holding the cat's window, else the last one it was placed on.
        std::function<std::optional<QString>()> screenID;
        bool exists() const { return static_cast<bool>(interrupt); }
    };

    // The bubbles on screen now, and the pet bubble.
    struct Bubbles {
        std::function<bool()> reminderShown;
        std::function<bool()> focusShown;
        std::function<bool()> wrapUpShown;
        std::function<bool()> petShown;
        std::function<void()> dismissPet;
        // Shows a pet line for the given seconds with the secondary button "Dismiss".
        std::function<void(const QString& text, double seconds)> requestPet;
    };

    struct Collaborators {
        Cat cat;
        Bubbles bubbles;
        // The user's switches; none without a settings store.
        std::function<std::optional<bool>()> petSoundOn;
        std::function<std::optional<bool>()> showFeelings;
        std::function<void()> playPetSound;
        // The line service's pet line for the number of pets in the window; empty without one.
        std::function<QString(int recentPets)> petLine;
        // The user's voice filled into a line.
        std::function<QString(const QString& line)> voice;
        // The screens now, and the display manager's chosen one.
        std::function<std::vector<ScreenInfo>()> screens;
        std::function<std::optional<ScreenInfo>()> chosenScreen;
        // Opens the cat's menu; none while the menu cannot be had (no settings store).
        std::function<void(Point at, QWidget* view, bool showsHopDown)> openMenu;
        // Opens the main window on a page ("settings", "focus"); empty until there is one.
        std::function<void(const QString& page)> showMainWindow;
    };

    // The clock should be the cat controller's steady one; both must outlive the handlers.
    CatInteractions(Collaborators collaborators, const Clock& clock, RandomSource& random);

    // A click, debounced by the caller.
    void petCat();
    void petted(const std::optional<QString>& yawn);
    void handleContextMenuAction(CatContextAction action);
    void showCatMenu(Point at, QWidget* view);
    void showSadMoment(SadMoment::Trigger trigger);
    std::optional<ScreenInfo> catScreen() const;

    const std::vector<Date>& petTimes() const { return petTimes_; }
    std::optional<Date> lastSadAt() const { return lastSadAt_; }

private:
    Collaborators c_;
    const Clock& clock_;
    RandomSource& random_;
    std::optional<Date> lastPetMeowAt_;
    std::vector<Date> petTimes_;
    std::optional<Date> lastPetSpokeAt_;
    std::optional<QString> lastYawnLine_;
    std::optional<Date> lastSadAt_;
};

}  // namespace whiskerly
