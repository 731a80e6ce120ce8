#pragma once

#include "Bubbles/CatHead.h"
#include "Platform/Geometry.h"

#include <QByteArray>
#include <QString>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly {

class CatPackSource;
class SerialQueue;
struct CatPack;

// Keeps the cat's head point current for the look on screen: from its first idle frame at
// once, then raised to the tallest head over all its frames by a scan on the
// "Whiskerly.catHead" queue. Frames are read only through the look's own file source and the
// bounded look decoder. The composition root owns one per run. Main thread only.
class CatHeadScan {
public:
    // `head` must outlive the scan.
    explicit CatHeadScan(CatHead& head);
    ~CatHeadScan();  // waits for a scan under way

    // (0.5, 1.0) without a look or a head in its first idle frame, else that frame's head; then
    // scans every frame of every clip. `done` runs on the main thread when the scan's result
    // has been applied or voided by a newer one.
    void applyLook(const CatPack* look, std::function<void()> done = {});
    // Scans `frames` (each read as the name followed by ".png") for the tallest head; only the
    // newest scan may raise the head.
    void measureTallest(std::vector<QString> frames, std::shared_ptr<const CatPackSource> source,
                        std::function<void()> done = {});

    // The head point of one picture's bytes; none when they do not decode within the look
    // limits or show no figure. Any thread.
    static std::optional<Point> headPoint(const std::optional<QByteArray>& bytes);
    // Every frame of every clip, once each, ascending.
    static std::vector<QString> frameNames(const CatPack& look);

private:
    CatHead& head_;
    std::unique_ptr<SerialQueue> queue_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace whiskerly
