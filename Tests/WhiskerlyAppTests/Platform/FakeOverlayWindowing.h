/*
 * Stands in for the window system below an overlay window. Calls that change a window's state are
 * appended to one list, so a test can check their order across kinds, while the questions are
 * answered from public fields the test sets. Directly presented pictures go to a list of their
 * own, and only when accepted.
 */
#pragma once

#include "Platform/OverlayWindowing.h"

#include <QHash>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly::testing {

// Records what an overlay window asks of the window system; answers what the test sets.
class FakeOverlayWindowing final : public OverlayWindowing {
public:
    enum class Call { prepareToMap, changeWorkspaceMode, setInputRegion, setDrawnRegion, forgetWindow };
    // One shape serves all kinds of call. Fields a call does not use hold fillers, so mode says
    // something only for prepareToMap and changeWorkspaceMode.
    struct Record {
        Call call;
        WId window;
        WorkspaceMode mode = WorkspaceMode::allWorkspaces;
        QRegion region;
        QRegion drawn;
        std::optional<QRegion> drawing;  // what setDrawnRegion was told
    };
    std::vector<Record> calls;
    bool onActiveDesktop = true;
    bool button1 = false;
    // Whether the window was visible to Qt when it was prepared (it must not be yet).
    std::vector<bool> preparedWhileVisible;
    // Set by the test and asked during prepareToMap. While it is unset, preparedWhileVisible stays
    // empty, which is not the same as a window having been hidden.
    std::function<bool(WId)> isVisibleNow;

    void prepareToMap(WId window, WorkspaceMode mode) override {
        calls.push_back({Call::prepareToMap, window, mode, {}, {}, {}});
        if (isVisibleNow) preparedWhileVisible.push_back(isVisibleNow(window));
    }
    void changeWorkspaceMode(WId window, WorkspaceMode mode) override {
        calls.push_back({Call::changeWorkspaceMode, window, mode, {}, {}, {}});
    }
    bool isOnActiveDesktop(WId) override { return onActiveDesktop; }
    void setInputRegion(WId window, const QRegion& input, const QRegion& drawn) override {
        calls.push_back({Call::setInputRegion, window, WorkspaceMode::allWorkspaces, input, drawn, {}});
    }
    void setDrawnRegion(WId window, const std::optional<QRegion>& drawn) override {
        calls.push_back({Call::setDrawnRegion, window, WorkspaceMode::allWorkspaces, {}, {}, drawn});
    }
    void forgetWindow(WId window) override { calls.push_back({Call::forgetWindow, window, {}, {}, {}, {}}); }
    bool pointerButton1Down() override { return button1; }
    // Pictures put on windows straight, taken only while `acceptsPixels`.
    struct Presented {
        WId window;
        QImage pixels;
        QRect area;
        QPoint at;
    };
    std::vector<Presented> presented;
    bool acceptsPixels = false;
    bool presentPixels(WId window, const QImage& pixels, const QRect& area, QPoint at) override {
        // A refused picture leaves no record, so a test sees the refusal only in the return value.
        if (!acceptsPixels) return false;
        // The deep copy keeps the pixels as they were at this call, even if the caller paints into
        // the same buffer afterwards.
        presented.push_back({window, pixels.copy(), area, at});
        return true;
    }

    std::vector<Record> of(Call call) const {
        std::vector<Record> found;
        for (const auto& record : calls)
            if (record.call == call) found.push_back(record);
        return found;
    }
    // Nullopt means no input region was ever set, while an empty region means one was set that
    // takes no clicks. It looks across all windows, and forgetWindow does not reset it.
    std::optional<QRegion> lastRegion() const {
        const auto regions = of(Call::setInputRegion);
        if (regions.empty()) return std::nullopt;
        return regions.back().region;
    }
    // Reads the drawn region passed along with the last setInputRegion; a later setDrawnRegion
    // does not change the answer.
    std::optional<QRegion> lastDrawn() const {
        const auto regions = of(Call::setInputRegion);
        if (regions.empty()) return std::nullopt;
        return regions.back().drawn;
    }
};

}  // namespace whiskerly::testing
