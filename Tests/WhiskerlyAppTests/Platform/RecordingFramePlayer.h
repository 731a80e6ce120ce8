#pragma once

#include "Platform/FramePlayer.h"

#include <vector>

namespace whiskerly::testing {

// What a view hands its frame player; it plays nothing itself.
struct FramePlayerLog {
    std::vector<FrameTimeline> timelines;
    int stops = 0;
    bool refuses = false;
};

class RecordingFramePlayer final : public FramePlayer {
public:
    explicit RecordingFramePlayer(FramePlayerLog& log) : log_(log) {}
    bool play(FrameTimeline timeline, Clock::time_point) override {
        if (log_.refuses) return false;
        log_.timelines.push_back(std::move(timeline));
        return true;
    }
    void stop() override { ++log_.stops; }

private:
    FramePlayerLog& log_;
};

}  // namespace whiskerly::testing
