#pragma once

#include "Desktop/ScreenRect.h"
#include "Platform/Date.h"

#include <optional>

namespace whiskerly {

// A click somewhere on screen, outside this application and off the Dock.
struct RecordedClick {
    ScreenPoint point;
    Date at;
    bool operator==(const RecordedClick&) const = default;
};

// A click on the cat while another application was frontmost, with the cat's frame then.
struct RecordedCatClick {
    ScreenRect rect;
    Date at;
    bool operator==(const RecordedCatClick&) const = default;
};

// Where the user may be typing, as far as it can be told. Rectangles only: never any text.
struct TypingEvidence {
    std::optional<ScreenRect> caret;         // the focused element's caret, in another application
    std::optional<ScreenRect> elementFrame;  // that focused element's frame
    std::optional<RecordedClick> lastClick;
    std::optional<RecordedCatClick> lastCatClick;

    bool operator==(const TypingEvidence&) const = default;
};

}  // namespace whiskerly
