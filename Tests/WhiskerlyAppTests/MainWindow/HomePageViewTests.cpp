/*
 * Exercises the home page and the widgets in it against a made-up snapshot, clock and calendar, so
 * that the results do not depend on real time or stored data. The page tests share a fixture whose
 * callbacks read its fields at the moment the page calls them. A test therefore changes a field
 * first, then has the page read again with refresh(), a queued refresh or a time event, and looks
 * at the widgets afterwards. The later tests use the clock and the scene view without a page,
 * comparing rendered pixels or counting compositions.
 */
#include "MainWindow/HomePageView.h"

#include "MainWindow/HomeClockView.h"
#include "MainWindow/HomeProgressCard.h"
#include "MainWindow/HomeSceneView.h"
#include "MainWindow/WalkingPaws.h"
#include "MainWindow/WorkdayBadge.h"
#include "MainWindow/YourProgressChart.h"
#include "Platform/TimeEvents.h"
#include "Theme/ArtFixtures.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"

#include <QPainter>
#include <QScrollArea>
#include <gtest/gtest.h>
#include <map>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The page and the expected times use this one zone, so the machine's own zone cannot shift an
// hour boundary.
const Calendar homeBerlin = Calendar::named("Europe/Berlin");

// Wednesday 15 April 2026 in Berlin.
Date homeAt(int hour, int minute = 0) { return homeBerlin.date(QDate(2026, 4, 15), hour, minute, 0); }

// The week is filled in and the two quote lines are left unset, so a page over this snapshot
// starts with a week card and a hidden quote row.
HomePageView::Snapshot homeSnapshot() {
    HomePageView::Snapshot s;
    s.greeting = QStringLiteral("Good morning, Sam!");
    s.progress.progress = {{ReminderKind::stand, 1, 4, true, 4},
                           {ReminderKind::stretch, 0, 4, true, 4},
                           {ReminderKind::water, 2, 4, true, 4}};
    WeekGlanceView::Content week;
    week.title = QStringLiteral("This week with Tom");
    // Built for ten o'clock regardless of the time a test puts in now; only the page's own clock
    // follows that field.
    week.glance = WeekGlance::build(homeAt(10), homeBerlin, WorkSchedule(),
                                    {{WeekGlance::Habit::reminder(ReminderKind::stand), 4}}, {}, std::nullopt);
    week.calendar = homeBerlin;
    s.week = week;
    return s;
}

// A page over a snapshot the test changes, at a time the test sets, in a window of its own.
class HomePageTest : public ArtFolders {
protected:
    // Pins the window to the light appearance, so that when a test finds the page dark, the
    // darkness comes from the page and not from the machine's settings.
    void SetUp() override {
        ArtFolders::SetUp();
        ThemeEnvironment::set(&window, ThemeEnvironment::appearance, ThemeEnvironment::light);
    }

    // Set up now, the snapshot and any pictures before calling this if the page is to start with
    // them; later changes need another reading. The window is the page's parent and deletes it, so
    // a test must not.
    HomePageView& build() {
        HomePageView::Services services;
        // Hands out a copy, with the week removed for a reading of today only. The page thus gets
        // no week in that case and has to tell "not read" from "nothing to show" by the kind of
        // reading it asked for.
        services.read = [this](Date, const Calendar&, HomePageView::Reading reading) {
            ++reads;
            readings.push_back(reading);
            HomePageView::Snapshot s = snapshot;
            if (reading == HomePageView::Reading::today) s.week.reset();
            return s;
        };
        services.now = [this] { return now; };
        services.calendar = [] { return homeBerlin; };
        services.open = [this](AppPage page) { opened.push_back(page); };
        services.onShown = [this] { ++shown; };
        services.timeEvents = &timeEvents;
        page = new HomePageView(std::move(services), &window);
        window.resize(1000, 700);
        // The window has no layout, so the page does not follow its size. A test that resizes the
        // window has to resize the page as well.
        page->resize(window.size());
        return *page;
    }
    // Every scene has a picture.
    void writeScenes(QColor color = QColor(90, 160, 220)) {
        // Writes one picture for each scene, so that a test may move the time freely. 167 by 94 is
        // close to the 1672 by 941 shape that the height check relies on.
        for (HomeScene scene : HomeScenes::allCases)
            writeArt(first, HomeScenes::artName(scene) + QStringLiteral("@2x.jpg"), QSize(167, 94), color);
        ArtLibrary::setSearchFolders({first, second});
    }
    void show() {
        window.show();
        // Delivers the pending show, layout and paint events, without which sizes and visibility
        // read right afterwards could be out of date.
        QCoreApplication::processEvents();
    }

    QWidget window;
    HomePageView* page = nullptr;
    HomePageView::Snapshot snapshot = homeSnapshot();
    Date now = homeAt(10, 20);
    int reads = 0;
    std::vector<HomePageView::Reading> readings;
    int shown = 0;
    std::vector<AppPage> opened;
    TimeEvents timeEvents;
};

// With both lines the recap comes first and a blank line separates them; with one line left, no
// separator may remain.
TEST_F(HomePageTest, TheQuoteIsAbsentWithoutLinesAndPutsTheRecapFirst) {
    build();
    EXPECT_TRUE(page->quoteRow()->isHidden());
    snapshot.wrapUpLine = QStringLiteral("Nice work today.");
    snapshot.weekRecapLine = QStringLiteral("Last week was your best yet.");
    page->refresh();
    EXPECT_FALSE(page->quoteRow()->isHidden());
    EXPECT_EQ(page->quoteLabel()->text(), QStringLiteral("Last week was your best yet.\n\nNice work today."));
    snapshot.weekRecapLine.reset();
    page->refresh();
    EXPECT_EQ(page->quoteLabel()->text(), QStringLiteral("Nice work today."));
}

// The window stays light throughout, so the dark page at 23:30 is its own doing. The second half
// matters as much: going back to ten o'clock must undo the override and not leave the page dark.
TEST_F(HomePageTest, AtNightThePageIsDarkOnItsOwnBackdropUnderALightSystem) {
    writeScenes();
    now = homeAt(23, 30);
    build();
    show();
    EXPECT_TRUE(page->drawsBackground());
    EXPECT_TRUE(ThemeEnvironment::isDark(page));
    EXPECT_TRUE(ThemeEnvironment::isDark(page->weekCard())) << "the cards follow the page";
    now = homeAt(10);
    page->refresh();
    EXPECT_FALSE(page->drawsBackground());
    EXPECT_FALSE(ThemeEnvironment::isDark(page)) << "by day the system's appearance again";
}

TEST_F(HomePageTest, WithoutASceneFileThePageIsAsTallAsTheViewAndCardsAreNotOverArt) {
    build();
    show();
    ASSERT_TRUE(page->isWide());
    EXPECT_FALSE(page->hasArt());
    // With no picture to set the height, the room fills the visible part of the scroll area
    // exactly, so there is nothing to scroll.
    EXPECT_EQ(page->room()->height(), page->scrollArea()->viewport()->height());
    EXPECT_FALSE(ThemeEnvironment::isCardOverArt(page->progressCard()));
    EXPECT_FALSE(ThemeEnvironment::isCardOverArt(page->weekCard()));

    writeScenes();
    page->refresh();
    // A moment later the scene's hour has its picture: it decides the page's top.
    now = homeAt(11, 40);
    page->refresh();
    QCoreApplication::processEvents();
    EXPECT_TRUE(page->hasArt());
    EXPECT_TRUE(ThemeEnvironment::isCardOverArt(page->progressCard()));
    // The height follows from the picture's shape: a room 1000 wide gives 1000 / (1672 / 941) =
    // 562.8, rounded to 563. The view has to round the same way for the equality to hold.
    const int artHeight = int(std::lround(page->room()->width() / (1672.0 / 941.0)));
    EXPECT_EQ(page->sceneView()->height(), artHeight);
}

// The files exist under the right names but cannot be decoded, so a check for the file alone would
// wrongly report art here.
TEST_F(HomePageTest, AnUnreadableScenePictureGivesTheNoArtPage) {
    for (HomeScene scene : HomeScenes::allCases)
        writeBytes(QDir(first).filePath(HomeScenes::artName(scene) + QStringLiteral("@2x.jpg")), "not a jpeg");
    build();
    show();
    EXPECT_FALSE(page->hasArt());
    EXPECT_EQ(page->room()->height(), page->scrollArea()->viewport()->height());
}

TEST_F(HomePageTest, TheWideArrangementNeedsSevenHundredSixtyPointsOfContent) {
    // Both limits have to hold: the content must reach 760 and also the minimum passed as second
    // argument. 760 itself is enough, 759.5 is not, and 900 fails against a minimum of 901.
    EXPECT_TRUE(HomePageView::prefersWide(760, 700));
    EXPECT_FALSE(HomePageView::prefersWide(759.5, 700));
    EXPECT_FALSE(HomePageView::prefersWide(900, 901)) << "and the wide arrangement's own minimum";
    // 48 points come off the page's width, 808 - 48 = 760, and the result stops at 1000 however
    // wide the page is.
    EXPECT_EQ(HomePageView::contentWidth(808), 760);
    EXPECT_EQ(HomePageView::contentWidth(2000), 1000);

    build();
    show();
    EXPECT_TRUE(page->isWide());
    EXPECT_TRUE(page->clock()->isTrailing());
    EXPECT_TRUE(page->progressCard()->inColumn());
    // Kept to compare after the change of arrangement: the card has to be moved between layouts,
    // not replaced by a new one.
    QWidget* card = page->progressCard();
    // The 700-point window less its sidebar.
    window.resize(460, 700);
    // Taking the same 48 points off leaves 460 - 48 = 412, well under 760, so the page must switch
    // to the narrow arrangement.
    page->resize(window.size());
    QCoreApplication::processEvents();
    EXPECT_FALSE(page->isWide());
    EXPECT_FALSE(page->clock()->isTrailing()) << "the header is leading-aligned when narrow";
    EXPECT_EQ(page->progressCard(), card) << "the same card moves";
    EXPECT_FALSE(page->progressCard()->inColumn());
    // Nothing is wider than the page: the room fits the view.
    EXPECT_LE(page->room()->width(), page->scrollArea()->viewport()->width());
    // Maps each part's right edge into the room's coordinates, because the parts may sit at
    // different depths in the widget tree and their own x positions cannot be compared directly.
    for (QWidget* part : std::initializer_list<QWidget*>{page->progressCard(), page->weekCard(), page->chart()})
        EXPECT_LE(part->mapTo(page->room(), QPoint(part->width(), 0)).x(), page->room()->width());
    EXPECT_NE(page->progressCard()->rings(), HomeProgressCard::Rings::row) << "four rings do not fit in a row";
}

TEST_F(HomePageTest, TodaysChangesKeepTheWeekCardFromTheLastFullReading) {
    build();
    ASSERT_NE(page->weekCard(), nullptr);
    // The pointer is compared after the partial refresh, which shows that the card survived and
    // was not rebuilt with the same content.
    WeekGlanceView* week = page->weekCard();
    snapshot.greeting = QStringLiteral("Good afternoon, Sam!");
    page->refresh(HomePageView::Reading::today);
    EXPECT_EQ(readings.back(), HomePageView::Reading::today);
    EXPECT_EQ(page->weekCard(), week) << "not read, not dropped";
    EXPECT_EQ(page->greetingLabel()->text(), QStringLiteral("Good afternoon, Sam!"));
    // A burst of both kinds is one full reading.
    page->refreshSoon(HomePageView::Reading::today);
    page->refreshSoon(HomePageView::Reading::all);
    page->refreshSoon(HomePageView::Reading::today);
    // Counted after the three requests and before the event loop runs, so the one extra reading
    // below is the queued one. It must be the full one although a request for today came last: the
    // wider request wins, not the latest.
    const auto before = readings.size();
    QCoreApplication::processEvents();
    ASSERT_EQ(readings.size(), before + 1);
    EXPECT_EQ(readings.back(), HomePageView::Reading::all);
}

// "Your Cat" stands for a cat without a name and yields an empty string; any real name passes
// through as it is.
TEST_F(HomePageTest, TheUnnamedCatIsGreetedWithoutAName) {
    EXPECT_EQ(HomePageView::weekLineCatName(QStringLiteral("Your Cat")), QString());
    EXPECT_EQ(HomePageView::weekLineCatName(QStringLiteral("Tom")), QStringLiteral("Tom"));
}

// The switch takes effect on a refresh of the existing page: the period drops from 15000 to 1000
// together with the longer text, since a clock showing seconds would skip most of them at the
// slower rate.
TEST_F(HomePageTest, TheSecondsSwitchChangesTheClocksPeriodAndText) {
    snapshot.clockFormat = ClockFormat::twentyFourHour;
    build();
    show();
    EXPECT_EQ(page->clockPeriod(), 15000);
    EXPECT_EQ(page->clock()->currentFace().time, QStringLiteral("10:20"));
    snapshot.clockShowsSeconds = true;
    page->refresh();
    EXPECT_EQ(page->clockPeriod(), 1000);
    EXPECT_EQ(page->clock()->currentFace().time, QStringLiteral("10:20:00"));
}

// Counts the paint events of the widgets it watches.
class HomePaintCounter final : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override {
        // Returning false lets the event go on to the widget, so counting does not stop the
        // painting it measures.
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
    // Looking up a widget that never painted creates an entry of zero, which is why the checks can
    // index it directly.
    std::map<QObject*, int> paints;
};

// The saving rests on the clock keeping a copy of what lies behind it. Once it has the copy it can
// paint as an opaque widget, and Qt then need not paint the parents under it. The test follows
// that copy through being made, reused, dropped and made again.
TEST_F(HomePageTest, ASecondsTickRepaintsOnlyTheClockOverACopyOfWhatLiesBehindIt) {
    writeScenes();
    snapshot.clockFormat = ClockFormat::twentyFourHour;
    snapshot.clockShowsSeconds = true;
    build();
    show();
    HomeClockView* clock = page->clock();
    auto* scene = page->findChild<HomeSceneView*>();
    ASSERT_NE(scene, nullptr);
    ASSERT_TRUE(page->hasArt());
    EXPECT_FALSE(clock->paintsOpaque()) << "before its first tick the clock paints over its parents";
    // What the page's clock timer does each second.
    const auto tick = [&](int second) {
        // Sets the face directly instead of waiting for the timer, so the test depends on no real
        // seconds. Events run after each tick, which keeps two ticks from merging into one paint.
        clock->setFace(HomeClockView::face(homeAt(10, 20) + second, homeBerlin, ClockFormat::twentyFourHour, true));
        QCoreApplication::processEvents();
    };
    // The first tick makes the copy. It runs before the counter is installed, so that the counts
    // cover only ticks that reuse it.
    tick(1);
    ASSERT_TRUE(clock->paintsOpaque());
    EXPECT_EQ(clock->backdropsMade(), 1);

    HomePaintCounter counter;
    const std::vector<QWidget*> behind{&window, page, scene, clock->parentWidget()};
    for (QWidget* w : behind) w->installEventFilter(&counter);
    clock->installEventFilter(&counter);
    tick(2);
    tick(3);
    EXPECT_EQ(counter.paints[clock], 2);
    for (QWidget* w : behind) EXPECT_EQ(counter.paints[w], 0) << w->metaObject()->className() << " repainted";
    EXPECT_EQ(clock->backdropsMade(), 1) << "the copy is made once";
    for (QWidget* w : behind) w->removeEventFilter(&counter);
    clock->removeEventFilter(&counter);

    // Over its copy the clock looks as it does painted over its parents.
    const QRect area(clock->mapTo(&window, QPoint(0, 0)), clock->size());
    const QImage overCopy = window.grab(area).toImage();
    // Dropping the copy makes the next grab go through the parents, which gives the reference
    // picture for the same area and the same time.
    clock->invalidateBackdrop();
    EXPECT_FALSE(clock->paintsOpaque());
    EXPECT_EQ(overCopy, window.grab(area).toImage());

    // A new scene behind it: it paints over its parents again until it is copied anew.
    tick(4);
    ASSERT_TRUE(clock->paintsOpaque());
    now = homeAt(11, 30);
    // No events are processed between this signal and the checks, so the page has to change the
    // scene and drop the clock's copy while handling the signal. A later paint could already have
    // made a new copy.
    Q_EMIT timeEvents.clockChanged();
    ASSERT_EQ(page->scene(), HomeScene::noon);
    EXPECT_FALSE(clock->paintsOpaque()) << "a new scene lies behind the clock";
}

// Building the page neither starts timers nor counts as showing it. Each show, including one after
// hide(), has to call onShown once and start the timers again.
TEST_F(HomePageTest, ItsTimersRunOnlyWhileItIsShownAndItRefreshesTheModelsOnShow) {
    build();
    EXPECT_FALSE(page->timersRunning());
    show();
    EXPECT_EQ(shown, 1);
    EXPECT_TRUE(page->timersRunning());
    page->hide();
    EXPECT_FALSE(page->timersRunning());
    page->show();
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(page->timersRunning());
}

TEST_F(HomePageTest, AClockSetBackOrANewZoneRedrawsAtOnce) {
    snapshot.clockFormat = ClockFormat::twentyFourHour;
    build();
    show();
    ASSERT_EQ(page->scene(), HomeScene::lateMorning);
    const int before = reads;
    // The time goes backwards, from 10:20 to 6:10. Code that reacted only to a later time would
    // keep the old scene and text.
    now = homeAt(6, 10);
    Q_EMIT timeEvents.clockChanged();
    EXPECT_GT(reads, before);
    EXPECT_EQ(page->clock()->currentFace().time, QStringLiteral("06:10"));
    EXPECT_EQ(page->scene(), HomeScenes::at(now, homeBerlin));
    // At 06:10 the window still starts at nine, later than now, so its lower bound does not simply
    // follow an early clock.
    EXPECT_EQ(page->chart()->window().lowerBound, homeAt(9)) << "the chart's window is today's, not a stale one";
    now = homeAt(22, 0);
    // Only the signal differs here; the calendar stays on Berlin. What is tested is that a zone
    // change makes the page read the time again.
    Q_EMIT timeEvents.timeZoneChanged();
    EXPECT_EQ(page->clock()->currentFace().time, QStringLiteral("22:00"));
    EXPECT_EQ(page->chart()->window().upperBound, homeAt(22)) << "now on the full hour ends it there";
}

TEST_F(HomePageTest, TheBadgeOpensScheduleAndTheTipPillSitsUnderTheGreeting) {
    build();
    show();
    ASSERT_TRUE(page->badge()->isButton());
    QTest::mouseClick(page->badge(), Qt::LeftButton);
    EXPECT_EQ(opened, (std::vector<AppPage>{AppPage::schedule}));

    EXPECT_EQ(page->tipPill(), nullptr);
    // Created without a parent. The mapTo() call below needs the page to be an ancestor of the
    // pill, so setTipPill() has to place it inside the page.
    auto* pill = new QLabel(QStringLiteral("Try a voice command"));
    page->setTipPill(pill);
    QCoreApplication::processEvents();
    EXPECT_TRUE(pill->isVisible());
    EXPECT_GT(pill->mapTo(page, QPoint()).y(), page->greetingLabel()->mapTo(page, QPoint()).y());
    page->setTipPill(nullptr);
    EXPECT_EQ(page->tipPill(), nullptr);
}

// The cases sit on both sides of each limit: the accent holds from 6:00 inclusive to 18:00
// exclusive.
TEST(HomeClockView, TheWeekdayTurnsToTheAccentAtSixAndBackAtSix) {
    struct Case {
        int hour, minute;
        bool accent;
    };
    const Case cases[] = {{5, 59, false}, {6, 0, true}, {17, 59, true}, {18, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1:%2").arg(c.hour).arg(c.minute, 2, 10, QLatin1Char('0')).toStdString());
        EXPECT_EQ(HomeClockView::weekdayColor(homeAt(c.hour, c.minute), homeBerlin),
                  c.accent ? Theme::accentText : Theme::color(ReminderKind::stretch));
    }
    // The locale is passed in, so the expected English text and the 12-hour form do not depend on
    // the machine's language.
    const auto face = HomeClockView::face(homeAt(14, 5), homeBerlin, ClockFormat::twelveHour, false,
                                          QLocale(QLocale::English, QLocale::UnitedStates));
    EXPECT_EQ(face.weekday, QStringLiteral("Wednesday"));
    EXPECT_EQ(face.date, QStringLiteral("Apr 15, 2026"));
    EXPECT_EQ(face.time, QStringLiteral("2:05 PM"));
}

// Paints a clock whole, changes its time and repaints only the time's rectangle, then compares the
// image with a fresh whole painting. A digit reaching outside timeRect() would leave traces of the
// old text and make the two differ.
TEST(HomeClockView, ARepaintOfTheTimeAloneLooksLikeAWholeRepaint) {
    struct Case {
        const char* rule;
        bool trailing;
        const char* before;
        const char* after;
    };
    const Case cases[] = {{"a new second", false, "10:20:05", "10:20:06"},
                          {"a new minute, trailing", true, "2:05:59 PM", "2:06:00 PM"},
                          {"a new hour", false, "09:59:59", "10:00:00"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        HomeClockView::Face face{QStringLiteral("Wednesday"), QStringLiteral("Apr 15, 2026"), QString::fromLatin1(c.before),
                                 Theme::accentText};
        HomeClockView clock;
        clock.setTrailing(c.trailing);
        clock.setFace(face);
        // Sized once, for the first text. The new time is drawn at that same size in both images,
        // so a difference can come only from the partial repaint.
        clock.resize(clock.sizeHint());
        QImage shown(clock.size(), QImage::Format_ARGB32_Premultiplied);
        shown.fill(Qt::transparent);
        clock.render(&shown);
        face.time = QString::fromLatin1(c.after);
        clock.setFace(face);
        // What a tick repaints: the time's rectangle, cleared, then painted.
        const QRect part = clock.timeRect();
        {
            // The painter lives in a block of its own because it must have ended before render()
            // paints on the same image.
            QPainter painter(&shown);
            // With the default mode, filling with transparent would leave the old digits as they
            // are; Source replaces the pixels.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.fillRect(part, Qt::transparent);
        }
        // The target offset equals the region's corner, so the piece lands where it was in the
        // whole clock.
        clock.render(&shown, part.topLeft(), QRegion(part));
        QImage whole(clock.size(), QImage::Format_ARGB32_Premultiplied);
        whole.fill(Qt::transparent);
        clock.render(&whole);
        EXPECT_EQ(shown, whole);
    }
}

class HomeSceneTest : public ArtFolders {};

TEST_F(HomeSceneTest, ADarkDayIsDimmedAndNightIsNot) {
    QImage source(40, 20, QImage::Format_ARGB32);
    source.fill(QColor(200, 200, 200));
    const QColor top(255, 255, 255);
    // Samples a point where the composed picture is fully opaque, as the last check confirms, so
    // the fade at the edges does not affect the colours compared.
    auto centre = [&](bool dark, bool night) {
        const QImage out = HomeSceneView::compose(source, QSize(40, 20), 1, dark, night, top);
        return out.pixelColor(20, 8);
    };
    const QColor light = centre(false, false);
    const QColor darkDay = centre(true, false);
    const QColor darkNight = centre(true, true);
    // Black at 38 % leaves 62 % of each channel: a red of 200 becomes 200 * 0.62 = 124.
    EXPECT_NEAR(darkDay.red(), light.red() * 0.62, 6) << "black at 38 %";
    EXPECT_EQ(darkNight, light) << "a night picture is already dark";
    // Faded out towards the sides and the bottom, and opaque in the middle.
    const QImage out = HomeSceneView::compose(source, QSize(40, 20), 1, false, false, top);
    EXPECT_LT(qAlpha(out.pixel(0, 8)), 40);
    EXPECT_LT(qAlpha(out.pixel(20, 19)), 40);
    EXPECT_LT(qAlpha(out.pixel(20, 0)), 40);
    EXPECT_EQ(qAlpha(out.pixel(20, 8)), 255);
}

TEST_F(HomeSceneTest, ANewSceneCrossFadesUnlessMotionIsReduced) {
    for (HomeScene scene : HomeScenes::allCases)
        writeArt(first, HomeScenes::artName(scene) + QStringLiteral("@2x.jpg"), QSize(64, 36));
    for (bool reduce : {false, true}) {
        SCOPED_TRACE(reduce ? "Reduce Motion" : "motion allowed");
        QWidget window;
        ThemeEnvironment::set(&window, ThemeEnvironment::reduceMotion, reduce);
        auto* view = new HomeSceneView(&window);
        view->resize(320, 180);
        window.show();
        QCoreApplication::processEvents();
        ASSERT_TRUE(view->setScene(HomeScene::noon));
        // The first picture has to be painted before the scene changes, so that there is something
        // on screen to fade from.
        view->repaint();
        EXPECT_FALSE(view->isFading()) << "the first picture simply appears";
        view->setScene(HomeScene::earlyAfternoon);
        EXPECT_EQ(view->isFading(), !reduce);
    }
}

// Composing is the costly step, so its result is kept until the size or the appearance changes.
// repaint() paints at once, which lets the count be read straight after it.
TEST_F(HomeSceneTest, ThePictureIsComposedOncePerSizeAndAppearance) {
    writeArt(first, HomeScenes::artName(HomeScene::noon) + QStringLiteral("@2x.jpg"), QSize(64, 36));
    QWidget window;
    auto* view = new HomeSceneView(&window);
    view->resize(320, 180);
    window.show();
    QCoreApplication::processEvents();
    view->setScene(HomeScene::noon);
    view->repaint();
    view->repaint(QRect(10, 10, 40, 20));
    view->repaint(QRect(100, 50, 40, 20));
    EXPECT_EQ(view->compositions(), 1) << "a clock's repaint copies its rectangle";
    view->resize(400, 225);
    view->repaint();
    EXPECT_EQ(view->compositions(), 2);
    // Set on the window, not on the view: the view has to notice an appearance it inherits.
    ThemeEnvironment::set(&window, ThemeEnvironment::appearance, ThemeEnvironment::dark);
    view->repaint();
    EXPECT_EQ(view->compositions(), 3);
}

}  // namespace
