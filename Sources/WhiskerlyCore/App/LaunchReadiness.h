#pragma once

#include <array>
#include <set>

namespace whiskerly {

// The launch gate: launch is ready once the speech-bubble art and the chosen look are both
// available, or once waiting has taken too long. Ready is final. A plain value; main thread.
class LaunchReadiness {
public:
    enum class Part { bubbleArt, chosenCat };
    static constexpr std::array<Part, 2> allCases{Part::bubbleArt, Part::chosenCat};

    // From launch: the splash may show after this long,
    static constexpr double splashAfter = 1.0;
    // launch counts as ready at the latest after this long,
    static constexpr double giveUpAfter = 10.0;
    // and the first drawn frame may take this much longer (the splash closes at 18 s).
    static constexpr double firstDrawWait = 8.0;
    // The overlay rebuilds its render view when nothing was drawn this long after revealing it,
    static constexpr double firstDrawRestartAfter = 1.5;
    // at most this often per launch.
    static constexpr int maxFirstDrawRestarts = 2;
    // Speech bubbles are allowed this long after launch becomes ready.
    static constexpr double bubblesAfterCat = 3.0;

    LaunchReadiness() : waiting_(allCases.begin(), allCases.end()) {}

    // True exactly once: on the mark that leaves nothing waiting. A part marked twice, or any
    // mark once ready, changes nothing and answers false.
    bool mark(Part part);
    // Stops waiting; true when this made launch ready.
    bool giveUp();

    bool isReady() const { return isReady_; }
    const std::set<Part>& waiting() const { return waiting_; }

    static bool showsSplash(double waited) { return waited >= splashAfter; }
    static bool restartsFirstDraw(int restartsSoFar) { return restartsSoFar < maxFirstDrawRestarts; }

    bool operator==(const LaunchReadiness&) const = default;

private:
    std::set<Part> waiting_;
    bool isReady_ = false;
};

}  // namespace whiskerly
