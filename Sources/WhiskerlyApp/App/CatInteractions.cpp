/*
 * Turns pets, menu choices and sad moments into interrupts for the cat, speech bubbles and window
 * requests, all through the hooks in c_. A pet runs through petCat, which picks the cat's
 * reaction, and then petted, which decides on sound and words. The times of the last meow, spoken
 * line and sad moment are kept between calls to space these out. The menu paths share catScreen,
 * so the offer to hop down and the hop itself choose the screen by the same rule.
 */
#include "App/CatInteractions.h"

#include "Lines/SleepyPet.h"

#include <algorithm>

namespace whiskerly {

namespace {

// A hook that is not set counts as no.
bool holds(const std::function<bool()>& check) { return check && check(); }

}  // namespace

CatInteractions::CatInteractions(Collaborators collaborators, const Clock& clock, RandomSource& random)
    : c_(std::move(collaborators)), clock_(clock), random_(random) {}

void CatInteractions::petCat() {
    // Without a cat the pet still goes to petted, where it can meow and is counted, but no bubble
    // follows.
    if (!c_.cat.exists()) {
        petted(std::nullopt);
        return;
    }
    const bool asleep = c_.cat.state && c_.cat.state() == CatState::sleep;
    // The draw comes last, so a random number is used here only for a cat that sleeps without
    // having been asked to nap.
    if (asleep && !holds(c_.cat.isNapping) && random_.nextDouble() < sleepyPetChance) {
        const QString line = SleepyPet::line(lastYawnLine_, [this](int count) {
            // Turns the draw into an index: with 4 lines, 0.6 gives 2.4 and so 2. The clamp keeps
            // a draw of 1.0 at 3, and count must be at least 1 for its bounds to be valid.
            return std::clamp(static_cast<int>(random_.nextDouble() * count), 0, count - 1);
        });
        lastYawnLine_ = line;
        // The line is chosen first and decides the interrupt, so the cat's movement agrees with
        // its words.
        if (SleepyPet::staysAsleep(line))
            c_.cat.interrupt(CatInterrupts::SleepyPetSnooze{});
        else
            c_.cat.interrupt(CatInterrupts::SleepyPet{});
        petted(line);
        return;
    }
    if (random_.nextDouble() < stretchInsteadOfPetChance)
        c_.cat.interrupt(CatInterrupts::StretchNow{});
    else
        c_.cat.interrupt(CatInterrupts::Pet{});
    petted(std::nullopt);
}

void CatInteractions::petted(const std::optional<QString>& yawn) {
    // A cat asked to nap, or the focus timer speaking, is left in peace.
    if (holds(c_.cat.isNapping) || holds(c_.bubbles.focusShown)) return;
    const Date now = clock_.now();

    if (c_.petSoundOn && c_.petSoundOn().value_or(false) && c_.playPetSound &&
        (!lastPetMeowAt_ || now.timeIntervalSince(*lastPetMeowAt_) >= petSoundGap)) {
        lastPetMeowAt_ = now;
        c_.playPetSound();
    }

    // Old pets are dropped before this one is added, so the size passed to petLine is at least 1;
    // two earlier pets still within petWindow make it 3.
    std::erase_if(petTimes_, [&](Date at) { return now.timeIntervalSince(at) >= petWindow; });
    petTimes_.push_back(now);

    if (!c_.petLine || !c_.cat.exists() || !c_.bubbles.requestPet || holds(c_.bubbles.wrapUpShown)) return;
    if (holds(c_.cat.isHidden) || holds(c_.bubbles.reminderShown)) return;
    // A yawn line skips the gap between spoken lines but restarts it below. A pet silenced by any
    // check up to here leaves the gap as it was.
    if (!yawn && lastPetSpokeAt_ && now.timeIntervalSince(*lastPetSpokeAt_) < petSpeechGap) return;
    lastPetSpokeAt_ = now;
    const QString text = yawn ? (c_.voice ? c_.voice(*yawn) : *yawn) : c_.petLine(static_cast<int>(petTimes_.size()));
    c_.bubbles.requestPet(text, petBubbleSeconds);
}

void CatInteractions::handleContextMenuAction(CatContextAction action) {
    switch (action) {
    case CatContextAction::pet:
        petCat();
        return;
    case CatContextAction::openSettings:
        if (c_.showMainWindow) c_.showMainWindow(QStringLiteral("settings"));
        return;
    case CatContextAction::openFocus:
        if (c_.showMainWindow) c_.showMainWindow(QStringLiteral("focus"));
        return;
    default:
        break;
    }
    // The actions above work without a cat on the desktop; the ones below act on it directly.
    if (!c_.cat.exists()) return;
    switch (action) {
    case CatContextAction::stretchNow:
        c_.cat.interrupt(CatInterrupts::StretchNow{});
        break;
    case CatContextAction::hideCat:
        c_.cat.interrupt(CatInterrupts::Hide{});
        break;
    case CatContextAction::hopDown:
        if (const auto screen = catScreen(); screen && c_.cat.hopDown) c_.cat.hopDown(*screen);
        break;
    default:
        break;
    }
}

void CatInteractions::showCatMenu(Point at, QWidget* view) {
    if (!c_.openMenu) return;
    // The menu never opens over a bubble that waits for an answer.
    if (holds(c_.bubbles.reminderShown) || holds(c_.bubbles.focusShown) || holds(c_.bubbles.wrapUpShown)) return;
    // A pet bubble asks for no answer, so it is closed and the menu still opens.
    if (holds(c_.bubbles.petShown) && c_.bubbles.dismissPet) c_.bubbles.dismissPet();
    const auto screen = catScreen();
    const bool hopDown = screen && c_.cat.canHopDown && c_.cat.canHopDown(*screen);
    c_.openMenu(at, view, hopDown);
}

void CatInteractions::showSadMoment(SadMoment::Trigger trigger) {
    if (!c_.showFeelings || !c_.cat.exists() || !c_.cat.beSad) return;
    const auto feelings = c_.showFeelings();
    if (!feelings) return;
    const Date now = clock_.now();
    const SadMoment::Situation situation{*feelings, holds(c_.cat.isHidden), lastSadAt_};
    const auto request = SadMoment::request(trigger, situation, now);
    if (!request) return;
    // The cat may refuse. The answer and the previous time together give the new lastSadAt_, so it
    // is not simply set to now.
    const bool accepted = c_.cat.beSad(request->duration, request->finishingPass);
    lastSadAt_ = SadMoment::lastShownAfter(accepted ? SadMoment::Answer::accepted : SadMoment::Answer::refused,
                                           lastSadAt_, now);
}

// Prefers the screen the cat is on, then the chosen one, then the first in the list. An ID that
// matches no listed screen, as after a display is unplugged, falls through to the chosen one.
std::optional<ScreenInfo> CatInteractions::catScreen() const {
    const std::vector<ScreenInfo> screens = c_.screens ? c_.screens() : std::vector<ScreenInfo>{};
    if (c_.cat.screenID) {
        if (const auto id = c_.cat.screenID()) {
            const auto match = std::ranges::find(screens, *id, &ScreenInfo::id);
            if (match != screens.end()) return *match;
        }
    }
    if (c_.chosenScreen) {
        if (auto chosen = c_.chosenScreen()) return chosen;
    }
    if (screens.empty()) return std::nullopt;
    return screens.front();
}

}  // namespace whiskerly
