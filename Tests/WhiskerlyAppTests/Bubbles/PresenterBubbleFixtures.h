#pragma once

#include "Bubbles/BubbleStage.h"
#include "Bubbles/PresenterBubble.h"

#include <vector>

namespace whiskerly::testing {

// A speech-bubble controller as the presenters see it: keeps every request, and is on screen
// while the test says so.
struct RecordingBubble {
    std::vector<SpeechBubbleRequest> requests;
    bool onScreen = false;
    int dismissals = 0;

    PresenterBubble callbacks() {
        return {[this](SpeechBubbleRequest r) { requests.push_back(std::move(r)); }, [this] { return onScreen; },
                [this] { ++dismissals; }};
    }
    const SpeechBubbleRequest& last() const { return requests.back(); }
    // The last request goes on screen, as the controller would report it.
    void showLast() {
        onScreen = true;
        if (requests.back().onShown) requests.back().onShown();
    }
};

// A controller that asks a real stage with its kind and its own identity, as the speech-bubble
// controller does; `shown` lists the texts the stage let on screen.
struct StagedBubble {
    BubbleStage& stage;
    BubbleKind kind;
    std::vector<QString>& shown;
    bool onScreen = false;

    PresenterBubble callbacks() {
        return {[this](SpeechBubbleRequest r) { ask(std::move(r)); }, [this] { return onScreen; }, [this] { close(); }};
    }
    void ask(SpeechBubbleRequest r) {
        const QString text = r.text;
        stage.request(
            kind, this,
            [this, text, onShown = r.onShown] {
                onScreen = true;
                shown.push_back(text);
                if (onShown) onShown();
            },
            [this] { onScreen = false; }, r.stillWanted);
    }
    void close() {
        onScreen = false;
        stage.closed(this);
    }
    // As the controller withdraws: the waiting request is forgotten, the bubble closes.
    void withdraw() {
        stage.withdraw(this);
        close();
    }
};

}  // namespace whiskerly::testing
