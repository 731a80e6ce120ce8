#pragma once

#include "Activity/ShareCardRenderer.h"
#include "Dashboard/HomeScene.h"
#include "Platform/Calendar.h"
#include "Platform/Date.h"

#include <QImage>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

namespace whiskerly {

class SerialQueue;
class ShareWeek;

// Makes the week's share picture: the content, the post text and the card on the main thread,
// then the scene's picture, the drawing and the PNG on the queue "share"; the file (or none)
// comes back queued.
class ShareWeekMaker {
public:
    struct Sources {
        // Whether there is a week to share at all (the focus controller is there); checked
        // before the share is counted.
        std::function<bool()> ready;
        // The week's content for the given pick; unset or none: nothing to share.
        std::function<std::optional<ShareCard::Content>(int pick)> content;
        std::function<std::optional<QImage>()> cat;
        std::function<bool()> dark;
        std::function<Date()> now;
        std::function<Calendar()> calendar;
        // The share art of the scene; the art kit's by default. Called on the queue, so it
        // touches nothing of the main thread's: the decoding stays off it.
        std::function<QImage(HomeScene)> scene;
    };

    using Done = std::function<void(const std::optional<QString>& file)>;

    ShareWeekMaker(ShareWeek& share, SerialQueue& queue, Sources sources);
    ~ShareWeekMaker();
    ShareWeekMaker(const ShareWeekMaker&) = delete;
    ShareWeekMaker& operator=(const ShareWeekMaker&) = delete;

    struct Prepared {
        // All but the scene's picture, which the queue reads.
        ShareCardView view;
        HomeScene scene = HomeScene::noon;
        QString folder;
        QString name;
    };
    // The main-thread steps: counts the share, stores the post text, builds the card. None when
    // there is no content or no share folder.
    std::optional<Prepared> prepare();
    // `done` runs on the main thread, later, unless this maker is gone by then.
    void make(Done done);

private:
    ShareWeek& share_;
    SerialQueue& queue_;
    Sources sources_;
    QObject context_;
};

}  // namespace whiskerly
