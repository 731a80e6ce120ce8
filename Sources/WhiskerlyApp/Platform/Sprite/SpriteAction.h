#pragma once

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class QObject;

namespace whiskerly {

class SpriteNode;
class SpriteImage;

// A decoded picture shown by a sprite; shared, never copied.
using SpriteTexture = std::shared_ptr<const SpriteImage>;

enum class SpriteTiming { linear, easeIn, easeOut, easeInEaseOut };

class SpriteAction;
using SpriteActionPtr = std::shared_ptr<const SpriteAction>;

// What a node does over time: a description, shared by every node that runs it. Durations are
// seconds of the node's own time (the view's frame clock times the node's speed).
class SpriteAction {
public:
    enum class Kind { textures, wait, block, sequence, repeat, scale, fade };

    // Shows each texture for `timePerFrame`; with `restore` the node's texture comes back at the end.
    static SpriteActionPtr animate(std::vector<SpriteTexture> textures, double timePerFrame, bool restore = false);
    static SpriteActionPtr wait(double seconds);
    // Runs `block` once; with an owner, only while the owner still exists.
    static SpriteActionPtr perform(std::function<void()> block, const QObject* owner = nullptr);
    static SpriteActionPtr sequence(std::vector<SpriteActionPtr> actions);
    // count < 0: forever.
    static SpriteActionPtr repeat(SpriteActionPtr action, int count);
    static SpriteActionPtr repeatForever(SpriteActionPtr action) { return repeat(std::move(action), -1); }
    // Scales towards the targets given; an absent target leaves that axis alone.
    static SpriteActionPtr scaleTo(std::optional<double> x, std::optional<double> y, double seconds,
                                   SpriteTiming timing = SpriteTiming::linear);
    static SpriteActionPtr fadeAlphaTo(double alpha, double seconds, SpriteTiming timing = SpriteTiming::linear);

    Kind kind() const { return kind_; }
    // Infinite for a forever repeat.
    double duration() const;

    // Applies the timing curve to a linear fraction in 0...1.
    static double eased(double fraction, SpriteTiming timing);

private:
    friend class SpriteActionRun;
    SpriteAction() = default;

    Kind kind_ = Kind::wait;
    double seconds_ = 0;
    std::vector<SpriteTexture> textures_;
    bool restore_ = false;
    std::function<void()> block_;
    bool hasOwner_ = false;
    QPointer<const QObject> owner_;
    std::vector<SpriteActionPtr> children_;
    int count_ = 0;
    std::optional<double> x_, y_;
    double alpha_ = 1;
    SpriteTiming timing_ = SpriteTiming::linear;
};

// One running copy of an action on a node.
class SpriteActionRun {
public:
    explicit SpriteActionRun(SpriteActionPtr action);
    ~SpriteActionRun();

    // Advances by `seconds` of node time. Once finished answers the time left over, else none.
    // `alive` turns false when the node drops the action meanwhile (a block may do that).
    std::optional<double> advance(SpriteNode& node, double seconds, const bool& alive);
    // Node seconds until this run next changes its node, or ends, on ticks `step` apart and no
    // further than `horizon`; 0 when it may change on any tick. `pixels`: device pixels one
    // scale unit spans when the node's scales are snapped to whole pixels, else 0.
    double secondsToChange(double step, double horizon, double pixels) const;
    bool isStarted() const { return started_; }
    // A copy that goes on from where this one is, for working out what comes without doing
    // it: instead of running a block it stays put before it and sets `*blocked`.
    std::unique_ptr<SpriteActionRun> rehearsal(bool* blocked) const;

private:
    void begin(SpriteNode& node);
    // Runs the children of a sequence or repeat on from the current one.
    std::optional<double> advanceChildren(SpriteNode& node, double seconds, const bool& alive);

    SpriteActionPtr action_;
    bool started_ = false;
    double elapsed_ = 0;
    double startX_ = 1, startY_ = 1, startAlpha_ = 1;
    SpriteTexture restoreTexture_;
    std::unique_ptr<SpriteActionRun> child_;
    std::size_t index_ = 0;
    int passes_ = 0;
    bool* blocked_ = nullptr;  // set on a rehearsal
};

}  // namespace whiskerly
