#pragma once

#include <utility>
#include <vector>

namespace whiskerly {

// One step that brings a model's mirrors in line with a settings record: every mirror is
// assigned first and the change signals of those that really changed are emitted after, so a
// signal handler never sees half of a record. While the signals go out the model counts as
// applying, and its commits write nothing: the store already holds what they would write.
template <typename Model>
class MirrorBatch {
public:
    using Notify = void (Model::*)();

    template <typename T, typename U>
    void assign(T& mirror, U&& value, Notify notify) {
        if (mirror == value) return;
        mirror = std::forward<U>(value);
        changed_.push_back(notify);
    }
    // A change the caller detected itself.
    void changed(Notify notify) { changed_.push_back(notify); }

    bool isEmpty() const { return changed_.empty(); }

    // Emits in the order of assignment with `applying` raised.
    void emitAll(Model& model, int& applying) {
        ++applying;
        for (const Notify notify : changed_) (model.*notify)();
        --applying;
        changed_.clear();
    }

private:
    std::vector<Notify> changed_;
};

// A page's edit of one mirror: its signal only when the value changes.
template <typename Model, typename T>
void setMirror(Model& model, T& mirror, const T& value, void (Model::*notify)()) {
    if (mirror == value) return;
    mirror = value;
    (model.*notify)();
}

}  // namespace whiskerly
