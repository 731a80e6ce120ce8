/*
 * Follows one share from its sources to a PNG file. The maker first collects the card's content on
 * the calling thread, then reads the scene on a serial queue, and hands the file back through a
 * callback in a later turn of the loop. Each test builds its sources from a fixture whose fields
 * it can change, so missing data, a dark card or a cat are one assignment away. The last test puts
 * the real maker behind the share button.
 */
#include "Activity/ShareWeekMaker.h"

#include "Activity/ShareWeek.h"
#include "Activity/ShareWeekButton.h"
#include "AppTestSupport.h"
#include "Platform/SerialQueue.h"

#include <QFileInfo>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThread>
#include <atomic>
#include <gtest/gtest.h>

namespace whiskerly::testing {
namespace {

// A maker over a share object whose folder is private to the test, with sources the test sets.
struct MakerFixture {
    QTemporaryDir root;
    int beeps = 0;
    // The pick number handed to the content source on each call, in order.
    std::vector<int> picks;
    bool focusThere = true;
    bool dark = false;
    // Empty stands for having no cat to show.
    std::optional<QImage> cat;
    std::unique_ptr<ShareWeek> share;
    // Declared after share, so it is destroyed first.
    SerialQueue queue{QStringLiteral("share")};

    MakerFixture() {
        ShareWeek::Services services;
        services.beep = [this] { ++beeps; };
        share = std::make_unique<ShareWeek>(services);
    }

    // The sources read the fixture's fields when they are called, so a field may be set before or
    // after this. They hold a pointer to the fixture, and a maker that uses them must not outlive
    // it.
    ShareWeekMaker::Sources sources() {
        ShareWeekMaker::Sources s;
        s.ready = [this] { return focusThere; };
        s.content = [this](int pick) -> std::optional<ShareCard::Content> {
            picks.push_back(pick);
            ShareCard::Content c;
            c.title = QStringLiteral("A good week");
            c.breaksDone = 3;
            c.breaksTarget = 4;
            return c;
        };
        s.cat = [this] { return cat; };
        s.dark = [this] { return dark; };
        // Tuesday 15 December 2026, 02:45 in Berlin.
        s.now = [] { return Date::fromQDateTime(QDateTime(QDate(2026, 12, 15), QTime(1, 45), QTimeZone::utc())); };
        s.calendar = [] { return Calendar(QTimeZone("Europe/Berlin"), 2); };
        s.scene = [](HomeScene) { return QImage(); };
        return s;
    }

    std::optional<QString> makeAndWait(ShareWeekMaker& maker) {
        // Two layers: the outer one tells whether the callback has run, the inner one whether it
        // brought a file. A timeout fails the check below and then reads as no file.
        std::optional<std::optional<QString>> result;
        maker.make([&result](const std::optional<QString>& file) { result = file; });
        EXPECT_FALSE(result.has_value());  // never answered in the same turn
        EXPECT_TRUE(waitUntil([&] { return result.has_value(); }, 20000));
        return result.value_or(std::nullopt);
    }
};

TEST(ShareWeekMakerTests, EachPictureCountsAShareAndIsWrittenToThePrivateFolder) {
    MakerFixture f;
    ShareWeekMaker maker(*f.share, f.queue, f.sources());
    const std::optional<QString> first = f.makeAndWait(maker);
    const std::optional<QString> second = f.makeAndWait(maker);
    ASSERT_TRUE(first);
    ASSERT_TRUE(second);
    // The pick follows the count of shares, starting at 1, so the content source gets a new number
    // for each picture.
    EXPECT_EQ(f.picks, (std::vector<int>{1, 2}));
    EXPECT_EQ(f.share->shares(), 2);
    EXPECT_EQ(QFileInfo(*first).fileName(), QStringLiteral("mewtide-week-update-2026-12-15-0245.png"));
    EXPECT_EQ(QFileInfo(*first).absolutePath(), *f.share->folder().path());
    EXPECT_EQ(QImageReader(*second).size(), QSize(1080, 1080));
    EXPECT_TRUE(f.share->postText().startsWith(QStringLiteral("A good week: 3 of 4 breaks this week ")));
}

TEST(ShareWeekMakerTests, TheDoorsDegradeAsTheirSourcesDo) {
    {
        SCOPED_TRACE("no focus controller: no file, no share counted, a beep on present");
        MakerFixture f;
        f.focusThere = false;
        ShareWeekMaker maker(*f.share, f.queue, f.sources());
        const std::optional<QString> file = f.makeAndWait(maker);
        EXPECT_FALSE(file);
        EXPECT_EQ(f.share->shares(), 0);
        // The empty result goes straight on to present, which answers it with a beep.
        f.share->present(file);
        EXPECT_EQ(f.beeps, 1);
    }
    {
        SCOPED_TRACE("no cat model: a card without a cat; dark: a dark card");
        MakerFixture f;
        f.dark = true;
        ShareWeekMaker maker(*f.share, f.queue, f.sources());
        const std::optional<ShareWeekMaker::Prepared> prepared = maker.prepare();
        ASSERT_TRUE(prepared);
        EXPECT_TRUE(prepared->view.cat.isNull());
        EXPECT_TRUE(prepared->view.dark);
        const std::optional<QString> file = f.makeAndWait(maker);
        ASSERT_TRUE(file);
        const QImage picture = QImageReader(*file).read();
        // The renderer tests expect about 31 red in this pixel for the dark card and 255 for the
        // light one, so 60 separates them clearly.
        EXPECT_LT(qRed(picture.pixel(540, 1079)), 60);  // the dark panel, not the light one
    }
    {
        SCOPED_TRACE("a cat: handed to the card");
        MakerFixture f;
        // Only the size is compared, so the pixels can stay unset.
        f.cat = QImage(20, 20, QImage::Format_ARGB32_Premultiplied);
        ShareWeekMaker maker(*f.share, f.queue, f.sources());
        const std::optional<ShareWeekMaker::Prepared> prepared = maker.prepare();
        ASSERT_TRUE(prepared);
        EXPECT_EQ(prepared->view.cat.size(), QSize(20, 20));
        EXPECT_FALSE(prepared->view.dark);
    }
}

TEST(ShareWeekMakerTests, TheScenesPictureIsReadOnTheQueueAndDrawnOnTheCard) {
    MakerFixture f;
    ShareWeekMaker::Sources sources = f.sources();
    // Atomic because the scene source runs on the queue's thread while the test reads the counts
    // here.
    std::atomic<int> readsOnMain = 0, readsElsewhere = 0;
    QThread* main = QThread::currentThread();
    sources.scene = [&, main](HomeScene) {
        ++(QThread::currentThread() == main ? readsOnMain : readsElsewhere);
        QImage scene(1080, 1080, QImage::Format_RGB32);
        scene.fill(QColor(220, 0, 0));
        return scene;
    };
    ShareWeekMaker maker(*f.share, f.queue, sources);
    const std::optional<ShareWeekMaker::Prepared> prepared = maker.prepare();
    ASSERT_TRUE(prepared);
    // Preparing must leave the scene unread, since loading a picture here would hold up the
    // calling thread. The single read counted below comes from make.
    EXPECT_TRUE(prepared->view.scene.isNull());
    const std::optional<QString> file = f.makeAndWait(maker);
    ASSERT_TRUE(file);
    EXPECT_EQ(readsOnMain, 0);
    EXPECT_EQ(readsElsewhere, 1);
    // The bounds are wide because the card may shade the scene: the 220 red has to stay above 120
    // while green stays low.
    const QColor top = QImageReader(*file).read().pixelColor(60, 340);
    EXPECT_GT(top.red(), 120);
    EXPECT_LT(top.green(), 80);
}

TEST(ShareWeekMakerTests, TheShareButtonWaitsDisabledForItsPicture) {
    MakerFixture f;
    ShareWeekMaker maker(*f.share, f.queue, f.sources());
    std::vector<std::optional<QString>> presented;
    // The button gets two callbacks, one that makes the picture and one that presents it with a
    // timer started by the press.
    ShareWeekButton button([&maker](auto done) { maker.make(std::move(done)); },
                           [&presented](const std::optional<QString>& file, const QElapsedTimer& pressed) {
                               EXPECT_TRUE(pressed.isValid());
                               presented.push_back(file);
                           });
    button.click();
    EXPECT_FALSE(button.isEnabled());
    button.click();  // ignored while it waits
    ASSERT_TRUE(waitUntil([&] { return !presented.empty(); }, 20000));
    // Gives a second picture time to arrive, so that the count of one below proves the second
    // click was really ignored.
    spin(50);
    EXPECT_TRUE(button.isEnabled());
    ASSERT_EQ(presented.size(), 1u);
    EXPECT_TRUE(presented.front());
    EXPECT_EQ(f.share->shares(), 1);
}

}  // namespace
}  // namespace whiskerly::testing
