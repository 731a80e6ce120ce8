/*
 * Checks the main window's view: the sidebar with its name card, status line and animated cat, and
 * the page column beside it. The fixture joins a router, a fake focus timer and a dashboard model
 * over a coordinator of fakes; a test changes one of these and reads the outcome from the view's
 * widgets. The last tests follow the cat's frames along three routes: painted by Qt over a stored
 * backdrop, handed straight to a window layer, or handed ahead of time to a player. They wait
 * until the window is active, since the cat rests in an inactive one.
 */
#include "MainWindow/MainWindowView.h"

#include "AppTestSupport.h"
#include "CatPacks/CatPreviewView.h"
#include "CatPacks/CatScene.h"
#include "Desktop/FakeCatMenuModels.h"
#include "MainWindow/BuddyStatusDot.h"
#include "MainWindow/BuddyStatusLine.h"
#include "MainWindow/DashboardModel.h"
#include "MainWindow/MainWindowRouter.h"
#include "Platform/FakeOverlayWindowing.h"
#include "Platform/FramePlayer.h"
#include "Platform/RecordingFramePlayer.h"
#include "Platform/Sprite/SpriteNode.h"
#include "Reminders/CoordinatorHarness.h"
#include "Theme/ThemeEnvironment.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The view over a router, a fake focus timer and a dashboard on a coordinator of fakes.
class MainWindowViewTest : public ::testing::Test {
protected:
    void SetUp() override {
        h.cat.hidden = true;
        // The harness starts first, because the dashboard is given the coordinator's raw pointer
        // just below.
        h.start();
        // Filled by position, so the values must stay in the order of the fields of
        // DashboardModel::Services.
        DashboardModel::Services s{h.coordinator.get(), &h.store, &defaults, &h.clock, &h.calendar, nullptr, nullptr,
                                   timers.factory()};
        dashboard = std::make_unique<DashboardModel>(s);
        dashboard->firstName = [] { return QString(); };
        dashboard->start();
    }
    // Sets neither a window layer nor frame players; a test that wants them adds them to the
    // returned value.
    MainWindowModels models() {
        MainWindowModels m;
        m.router = &router;
        m.dashboard = dashboard.get();
        m.store = &h.store;
        m.focusState = &focus;
        return m;
    }
    // Builds the content by hand, since a view that is not shown builds no page by itself. The
    // returned reference holds until the next call replaces the window. Without a windowing
    // argument the cat's frames are painted through Qt.
    MainWindowView& view(OverlayWindowing* windowing = nullptr) {
        MainWindowModels m = models();
        m.windowing = windowing;
        window = std::make_unique<MainWindowView>(m);
        window->resize(1100, 720);
        window->rebuildContent();
        return *window;
    }
    // Goes through the preferences, so an open view learns the name by the same route as any other
    // preference change.
    void named(const QString& name) {
        h.setPreferences([&](AppPreferences& p) { p.catName = name; });
    }
    // Returns a widget by value, which works because it is constructed directly in the caller's
    // variable. It is destroyed before the fixture's parent and removes itself from that parent
    // then.
    BuddyStatusLine line(std::optional<QString> offHours = QStringLiteral("Off hours")) {
        return BuddyStatusLine(&focus, dashboard.get(), QFont(), std::move(offHours), &parent);
    }

    CoordinatorHarness h;
    InMemoryUserDefaults defaults;
    FakeTimers timers;
    MainWindowRouter router;
    FakeCatMenuFocus focus;
    std::unique_ptr<DashboardModel> dashboard;
    // Declared after the router, focus and dashboard it points to, so it is destroyed before them.
    std::unique_ptr<MainWindowView> window;
    QWidget parent;
};

TEST_F(MainWindowViewTest, WithoutANameTheCardOffersOneAndItsLinkOpensMyCat) {
    MainWindowView& v = view();
    ASSERT_NE(v.nameLabel(), nullptr);
    EXPECT_EQ(v.nameLabel()->text(), QStringLiteral("I'm your Buddy"));
    ASSERT_NE(v.nameLink(), nullptr);
    EXPECT_EQ(v.nameLink()->text(), QStringLiteral("Give me a name"));
    EXPECT_EQ(v.nameLink()->accessibleDescription(), QStringLiteral("Opens My Cat to set the name"));
    EXPECT_EQ(v.nameLink()->cursor().shape(), Qt::PointingHandCursor);
    // The link and the status line exclude each other: without a name there is only the link, with
    // one only the line.
    EXPECT_EQ(v.statusLine(), nullptr);
    QTest::mouseClick(v.nameLink(), Qt::LeftButton);
    EXPECT_EQ(router.page(), AppPage::myCat);

    // Named while the window is open: the name and the status line replace the offer.
    v.show();
    named(QStringLiteral("Mochi"));
    EXPECT_EQ(v.nameLabel()->text(), QStringLiteral("Mochi"));
    EXPECT_EQ(v.nameLink(), nullptr);
    ASSERT_NE(v.statusLine(), nullptr);
    EXPECT_EQ(v.statusLine()->shown().text, QStringLiteral("With you"));
}

TEST_F(MainWindowViewTest, TheStatusLineReadsDayOffOffHoursOrNothing) {
    // Outside working hours on a working day.
    h.runTo(h.calendar.date(QDate(2024, 5, 15), 19, 0, 0));
    // Makes the model read the moved clock before any line is built from it.
    dashboard->refresh();
    {
        BuddyStatusLine l = line();
        EXPECT_EQ(l.shown(), (BuddyStatus{QStringLiteral("Off hours"), BuddyStatus::Tone::quiet, false}));
        EXPECT_FALSE(l.isHidden());
    }
    {
        BuddyStatusLine l = line(std::nullopt);
        EXPECT_TRUE(l.shown().text.isEmpty());
        EXPECT_TRUE(l.isHidden()) << "an empty status shows no line";
    }
    // A day off.
    h.setPreferences([](AppPreferences& p) {
        for (WorkDay& day : p.schedule.days) day.enabled = false;
    });
    ASSERT_TRUE(dashboard->isDayOff());
    BuddyStatusLine l = line();
    EXPECT_EQ(l.shown().text, QStringLiteral("Day off"));
    EXPECT_EQ(l.shown().tone, BuddyStatus::Tone::quiet);
    EXPECT_TRUE(line(std::nullopt).shown().text.isEmpty()) << "only a line given an off-hours text says so";
}

TEST_F(MainWindowViewTest, APausedFocusDrawsAHollowAccentDotAndTheLineFollowsTheFocus) {
    BuddyStatusLine l = line();
    EXPECT_EQ(l.label()->text(), QStringLiteral("With you"));
    // The line built above is kept, so the new text shows that it follows the focus by itself.
    focus.set(FocusPhase::focus, true, 600);
    EXPECT_EQ(l.label()->text(), QStringLiteral("Paused"));
    EXPECT_TRUE(l.dot()->status().hollow);
    EXPECT_EQ(BuddyStatusDot::color(l.dot()->status().tone), Theme::accent);

    // The ring is drawn inside the circle: its middle stays clear.
    auto paint = [](const BuddyStatusDot& dot) {
        QImage picture(16, 16, QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        // render() is not const, hence the cast. Passing DrawChildren alone leaves out the window
        // background, so pixels the dot does not draw stay transparent and their alpha can be
        // tested.
        const_cast<BuddyStatusDot&>(dot).render(&picture, QPoint(), QRegion(), QWidget::DrawChildren);
        return picture;
    };
    BuddyStatusDot dot(l.dot()->status(), 16);
    const QImage picture = paint(dot);
    // In a 16 by 16 picture, (8, 8) is the middle and (1, 8) lies just inside the left edge, where
    // the ring runs.
    EXPECT_EQ(picture.pixelColor(8, 8).alpha(), 0) << "hollow in the middle";
    EXPECT_GT(picture.pixelColor(1, 8).alpha(), 100) << "the ring at the edge";
    BuddyStatusDot filled({QStringLiteral("With you"), BuddyStatus::Tone::ok, false}, 16);
    EXPECT_GT(paint(filled).pixelColor(8, 8).alpha(), 200);
    EXPECT_EQ(BuddyStatusDot::color(BuddyStatus::Tone::reminder), (ThemeColor{0x3A8FE6, 1, 0x2A7FD0, 1}));
    EXPECT_EQ(BuddyStatusDot::color(BuddyStatus::Tone::rest), (ThemeColor{0x37A872, 1, 0x2E9E68, 1}));
    EXPECT_EQ(BuddyStatusDot::color(BuddyStatus::Tone::quiet), Theme::textSecondary);
}

TEST_F(MainWindowViewTest, UpAndDownStepThroughTheSidebarAndTheEndsStillConsumeTheKey) {
    MainWindowView& v = view();
    v.show();
    struct Case {
        const char* rule;
        AppPage from;
        Qt::Key key;
        AppPage to;
    };
    // Activity lies between desktop and settings, so it is reached from both sides. The last two
    // cases start at the ends of the list, where the page must stay.
    const Case cases[] = {
        {"down on desktop crosses the divider", AppPage::desktop, Qt::Key_Down, AppPage::activity},
        {"up on settings", AppPage::settings, Qt::Key_Up, AppPage::activity},
        {"down on about: nothing", AppPage::about, Qt::Key_Down, AppPage::about},
        {"up on home: nothing", AppPage::home, Qt::Key_Up, AppPage::home},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        router.setPage(c.from);
        QKeyEvent press(QEvent::KeyPress, c.key, Qt::NoModifier);
        // Sent straight to the row, so the test needs no keyboard focus. A key press that no
        // widget handles comes back ignored, so an accepted one shows that the row took it even
        // where the page stays the same.
        QApplication::sendEvent(v.row(c.from), &press);
        EXPECT_TRUE(press.isAccepted()) << "consumed";
        EXPECT_EQ(router.page(), c.to);
        EXPECT_TRUE(v.row(c.to)->isCurrent());
    }
    EXPECT_TRUE(v.row(AppPage::about)->focusPolicy() & Qt::TabFocus) << "rows are reached with Tab";
    EXPECT_EQ(v.row(AppPage::home)->nextInFocusChain(), v.row(AppPage::myCat));
}

TEST_F(MainWindowViewTest, ThePagesHeaderIsItsTitleAndAScrollingPageStartsAtTheTopEachTime) {
    MainWindowView& v = view();
    // Home gets no content, which makes the view fall back to the page's title. The others get
    // 3000 points, far more than the 720 of the window, so there is something to scroll.
    v.makePageContent = [](AppPage page) -> QWidget* {
        if (page == AppPage::home) return nullptr;
        auto* tall = new QWidget();
        tall->setMinimumHeight(3000);
        return tall;
    };
    router.setPage(AppPage::settings);
    v.show();
    ASSERT_NE(v.scrollArea(), nullptr);
    EXPECT_NE(v.scrollArea()->findChild<PageHeader*>(), nullptr);
    EXPECT_EQ(v.scrollArea()->findChild<PageHeader*>()->text(), QStringLiteral("Settings"));
    // Lets the layout run first: until the scroll bar has a range, setValue(800) would be clamped.
    QApplication::processEvents();
    v.scrollArea()->verticalScrollBar()->setValue(800);
    // Proves that the page really was scrolled; otherwise the 0 expected after coming back would
    // mean nothing.
    ASSERT_EQ(v.scrollArea()->verticalScrollBar()->value(), 800);
    router.setPage(AppPage::activity);
    router.setPage(AppPage::settings);
    QApplication::processEvents();
    EXPECT_EQ(v.scrollArea()->verticalScrollBar()->value(), 0);

    router.setPage(AppPage::home);
    EXPECT_EQ(v.scrollArea(), nullptr) << "home has no scroll wrapper";
    EXPECT_NE(v.page()->findChild<PageHeader*>(), nullptr) << "until its page exists, its title";
}

TEST_F(MainWindowViewTest, APageMayUseTheDetailColumnLessItsPaddingUpToAThousand) {
    // The padding takes 48: 900 gives 852, while 1100 would give 1052 and is cut to 1000.
    EXPECT_EQ(MainWindowView::pageContentWidth(900), 852);
    EXPECT_EQ(MainWindowView::pageContentWidth(1100), 1000);
    EXPECT_EQ(MainWindowView::pageContentWidth(1300), 1000);
    MainWindowView& v = view();
    router.setPage(AppPage::about);
    // Leaves exactly 900 for the detail column, so the page in the real layout must get the same
    // 852 as the calculation above.
    v.resize(MainWindowView::sidebarWidth + 900, 720);
    v.show();
    QApplication::processEvents();
    ASSERT_NE(v.scrollArea(), nullptr);
    EXPECT_EQ(ThemeEnvironment::pageWidth(v.scrollArea()), 852);
}

TEST_F(MainWindowViewTest, TheSidebarCatRestsWhileTheDesktopCatIsInTheAirAndSleepsWhenItIsHidden) {
    struct Case {
        CatState desktop;
        CatState sidebar;
    };
    // The states in the air become idle and hidden becomes sleep; walk and groom pass through
    // unchanged.
    const Case cases[] = {{CatState::jump, CatState::idle},   {CatState::land, CatState::idle},
                          {CatState::dragged, CatState::idle}, {CatState::hidden, CatState::sleep},
                          {CatState::walk, CatState::walk},   {CatState::groom, CatState::groom}};
    for (const Case& c : cases) EXPECT_EQ(MainWindowView::sidebarPose(c.desktop), c.sidebar);
}

TEST_F(MainWindowViewTest, ALongWordShrinksTheNameAndShortWordsKeepEighteenPoints) {
    EXPECT_EQ(MainWindowView::nameSize(QStringLiteral("Mo")), 18);
    // At 17 characters this is a long name, but no word has more than two letters, so the whole
    // length must not count.
    EXPECT_EQ(MainWindowView::nameSize(QStringLiteral("Mo Li Bo Zu Pi Ka")), 18) << "many short words may wrap instead";
    const double shrunk = MainWindowView::nameSize(QStringLiteral("Wolfeschlegelsteinhausen"));
    // Checked as a range from 12 up to 18, since the exact size depends on the width of the font's
    // letters.
    EXPECT_LT(shrunk, 18);
    EXPECT_GE(shrunk, 12);
}

TEST_F(MainWindowViewTest, ReleasingFreesThePageAndTheSidebarsCatAndRebuildingMakesThemAnew) {
    MainWindowView& v = view();
    ASSERT_TRUE(v.hasContent());
    ASSERT_NE(v.sidebarCat(), nullptr);
    v.releaseContent();
    EXPECT_FALSE(v.hasContent());
    EXPECT_EQ(v.sidebarCat(), nullptr);
    router.setPage(AppPage::focus);
    // The page change is not lost: the router keeps it, and rebuildContent() below builds the
    // focus page from it.
    EXPECT_FALSE(v.hasContent()) << "a hidden window builds no page";
    v.rebuildContent();
    ASSERT_TRUE(v.hasContent());
    EXPECT_EQ(v.page()->objectName(), QStringLiteral("page.focus"));
    EXPECT_NE(v.sidebarCat(), nullptr);
}

// Counts the paint events of the widgets it watches.
class WidgetPaintCounter final : public QObject {
public:
    // Returns false so that the event still reaches the widget; the counter only observes. Reading
    // paints for a widget that never painted adds an entry of 0, so the tests can compare without
    // looking it up first.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) ++paints[watched];
        return false;
    }
    std::map<QObject*, int> paints;
};

TEST_F(MainWindowViewTest, TheSidebarCatRepaintsOnlyItselfOverAPictureOfWhatLiesBehindIt) {
    MainWindowView& v = view();
    v.show();
    v.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &v; }));
    CatPreviewView* cat = v.sidebarCat();
    ASSERT_NE(cat, nullptr);
    QWidget* card = v.findChild<QWidget*>(QStringLiteral("mainWindow.catCard"));
    ASSERT_NE(card, nullptr);
    // The first frame comes before counting starts, so the work of first showing the window is not
    // mixed with that of a single frame.
    ASSERT_TRUE(waitUntil([&] { return cat->framesPainted() > 0; }));

    // A frame of the cat: no widget behind it paints again.
    WidgetPaintCounter counter;
    // Lists what lies on top of each other, from the window to the cat, to show which layer a
    // repaint reaches.
    const std::vector<QWidget*> watched{&v, v.sidebar(), card, cat};
    for (QWidget* w : watched) w->installEventFilter(&counter);
    const int made = cat->backdropsMade();
    // Asks for one repaint of the cat; processEvents() then delivers the paint events to be
    // counted.
    cat->redisplay();
    QApplication::processEvents();
    EXPECT_GE(counter.paints[cat], 1);
    EXPECT_EQ(counter.paints[&v], 0) << "the window's backdrop is not painted for the cat's frames";
    EXPECT_EQ(counter.paints[v.sidebar()], 0);
    EXPECT_EQ(counter.paints[card], 0) << "nor the card";
    EXPECT_EQ(cat->backdropsMade(), made) << "the picture behind the cat is made once";
    // The grabs below paint all of these widgets, which is no longer of interest to the counter.
    for (QWidget* w : watched) w->removeEventFilter(&counter);

    // The cat's corners show what the window shows there without the cat, after each change
    // of what lies behind it.
    struct Change {
        const char* what;
        std::function<void()> apply;
        bool recoloured;  // the card's colour under the cat differs from the step before
    };
    // The steps build on each other: the resize happens in dark, and the last step goes back to
    // light. The first step changes nothing and only supplies the colour for the next comparison.
    const Change changes[] = {
        {"as shown", [] {}, false},
        {"dark", [&] { ThemeEnvironment::set(&v, ThemeEnvironment::appearance, ThemeEnvironment::dark); }, true},
        {"resized", [&] { v.resize(1200, 800); }, false},
        {"light again", [&] { ThemeEnvironment::set(&v, ThemeEnvironment::appearance, ThemeEnvironment::light); }, true},
    };
    QColor previous;
    for (const Change& change : changes) {
        SCOPED_TRACE(change.what);
        const int before = cat->backdropsMade();
        change.apply();
        QApplication::processEvents();
        // One point in from the cat's upper corners, mapped to the window's coordinates because
        // the whole window is grabbed. Taken after each change, since a change may move the cat.
        const QPoint corners[] = {cat->mapTo(&v, QPoint(1, 1)), cat->mapTo(&v, QPoint(cat->width() - 2, 1))};
        const QImage with = v.grab().toImage();
        // previous is not valid in the first step, where nothing has changed and no new backdrop
        // is due.
        if (previous.isValid()) {
            EXPECT_GT(cat->backdropsMade(), before) << "the picture behind the cat is made again";
        }
        // Hiding the cat gives the reference picture: the window as it draws itself there, without
        // the stored backdrop.
        cat->hide();
        const QImage without = v.grab().toImage();
        cat->show();
        const double ratio = with.devicePixelRatio();
        for (const QPoint& corner : corners) {
            // The grabbed picture is measured in device pixels: at a ratio of 2, the point (10, 5)
            // is read at pixel (20, 10).
            const QPoint at(int(corner.x() * ratio), int(corner.y() * ratio));
            EXPECT_EQ(with.pixelColor(at), without.pixelColor(at)) << corner.x() << "," << corner.y();
        }
        const QColor shown = with.pixelColor(int(corners[0].x() * ratio), int(corners[0].y() * ratio));
        if (previous.isValid()) {
            // Works in both directions: a new theme must alter the colour at the corner, and a
            // resize must leave it alone.
            EXPECT_EQ(shown != previous, change.recoloured);
        }
        previous = shown;
    }
}

// With a window layer, the cat's frames go to the main window straight: an opaque picture of
// the cat over what lies behind it, where the cat sits, and Qt paints nothing for them.
TEST_F(MainWindowViewTest, TheSidebarCatsFramesGoToTheWindowStraightAndOpaque) {
    FakeOverlayWindowing windowing;
    windowing.acceptsPixels = true;
    MainWindowView& v = view(&windowing);
    v.show();
    v.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &v; }));
    CatPreviewView* cat = v.sidebarCat();
    ASSERT_NE(cat, nullptr);
    ASSERT_TRUE(waitUntil([&] { return cat->framesPainted() > 0; }));
    QApplication::processEvents();

    WidgetPaintCounter counter;
    cat->installEventFilter(&counter);
    // Drops the frames presented so far, so that back() below can only be one that came after the
    // mark was added.
    windowing.presented.clear();
    // A new picture in the cat's scene, drawn by the next tick.
    auto mark = std::make_shared<SpriteNode>(Size{20, 20});
    QImage red(20, 20, QImage::Format_ARGB32_Premultiplied);
    // Partly transparent on purpose: only a picture blended over the backdrop comes out with full
    // alpha.
    red.fill(QColor(220, 30, 30, 160));
    mark->texture = std::make_shared<SpriteImage>(red);
    mark->position = {30, 30};
    cat->catScene()->addChild(mark);
    // Runs the tick directly, so the test does not depend on the timing of the cat's own clock.
    cat->advanceFrame();
    QApplication::processEvents();
    cat->removeEventFilter(&counter);

    ASSERT_FALSE(windowing.presented.empty()) << "the tick went to the window layer";
    EXPECT_EQ(counter.paints[cat], 0) << "and was not painted through Qt";
    const auto& shown = windowing.presented.back();
    EXPECT_EQ(shown.window, v.internalWinId());
    const double ratio = cat->devicePixelRatioF();
    const QPoint at = cat->mapTo(&v, QPoint(0, 0));
    // The layer takes device pixels, rounded and not cut off: at a ratio of 1.5, a point at 21
    // becomes 31.5 and then 32.
    EXPECT_EQ(shown.at, QPoint(int(std::lround(at.x() * ratio)), int(std::lround(at.y() * ratio))));
    int translucent = 0;
    for (int y = 0; y < shown.pixels.height(); ++y)
        for (int x = 0; x < shown.pixels.width(); ++x)
            if (qAlpha(shown.pixels.pixel(x, y)) != 255) ++translucent;
    EXPECT_EQ(translucent, 0) << "a window without alpha shows every pixel as it is";
    // What Qt would show there: the same picture.
    const QImage grabbed = cat->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    ASSERT_EQ(grabbed.size(), shown.pixels.size());
    EXPECT_EQ(grabbed, shown.pixels);
}

using PlayerLog = whiskerly::testing::FramePlayerLog;
using RecordingPlayer = whiskerly::testing::RecordingFramePlayer;

// With a player, the frames the sidebar cat can foresee go to it for the main window, where the
// cat sits, opaque, starting from the picture the window shows; deactivating the window takes
// them back and the cat rests.
TEST_F(MainWindowViewTest, TheSidebarCatsComingFramesGoToItsPlayerUntilTheWindowIsDeactivated) {
    FakeOverlayWindowing windowing;
    windowing.acceptsPixels = true;
    PlayerLog log;
    // Put together by hand because view() takes a window layer but no frame players.
    MainWindowModels m = models();
    m.windowing = &windowing;
    // Each player made here writes to the same log, so the log covers them all, however many the
    // cat asks for.
    m.framePlayers = [&log] { return std::make_unique<RecordingPlayer>(log); };
    window = std::make_unique<MainWindowView>(m);
    window->resize(1100, 720);
    window->rebuildContent();
    MainWindowView& v = *window;
    v.show();
    v.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &v; }));
    CatPreviewView* cat = v.sidebarCat();
    ASSERT_NE(cat, nullptr);
    // A looping mark in the cat's scene: its frames can be foreseen for good.
    auto mark = std::make_shared<SpriteNode>(Size{20, 20});
    std::vector<SpriteTexture> marks;
    // Two different colours, each shown for 0.1 s, so the timeline needs at least two frames to
    // show the loop.
    for (const QColor c : {QColor(220, 30, 30, 160), QColor(30, 90, 220, 200)}) {
        QImage picture(20, 20, QImage::Format_ARGB32_Premultiplied);
        picture.fill(c);
        marks.push_back(std::make_shared<SpriteImage>(picture));
    }
    mark->texture = marks[0];
    mark->position = {30, 30};
    cat->catScene()->addChild(mark);
    mark->run(SpriteAction::repeatForever(SpriteAction::animate(marks, 0.1)));
    ASSERT_TRUE(waitUntil([&] { return cat->isPlayingOffThread(); }, 10000));
    ASSERT_FALSE(log.timelines.empty());
    ASSERT_FALSE(windowing.presented.empty());

    const FrameTimeline& t = log.timelines.back();
    EXPECT_EQ(t.window, v.internalWinId());
    const double ratio = cat->devicePixelRatioF();
    const QPoint at = cat->mapTo(&v, QPoint(0, 0));
    EXPECT_EQ(t.at, QPoint(int(std::lround(at.x() * ratio)), int(std::lround(at.y() * ratio))));
    ASSERT_GE(t.frames.size(), 2u);
    // A frame names its picture by index into t.pictures. The first one must equal the last
    // picture presented, or the cat would jump at the handover.
    EXPECT_EQ(t.pictures[t.frames[0].picture], windowing.presented.back().pixels)
        << "the player starts from what the window shows";
    int translucent = 0;
    for (const QImage& picture : t.pictures) {
        EXPECT_EQ(picture.size(), windowing.presented.back().pixels.size());
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                if (qAlpha(picture.pixel(x, y)) != 255) ++translucent;
    }
    EXPECT_EQ(translucent, 0) << "a window without alpha shows every pixel as it is";
    EXPECT_FALSE(cat->isStallWatchRunning()) << "nothing to watch while the player shows the frames";

    // Remembers the count so far, since players may have been stopped before; only an increase
    // shows that the deactivation stopped one.
    const int stops = log.stops;
    // Activating a second window is what deactivates the first.
    QWidget other;
    other.resize(200, 100);
    other.show();
    other.activateWindow();
    ASSERT_TRUE(waitUntil([&] { return QApplication::activeWindow() == &other; }));
    EXPECT_FALSE(cat->isPlayingOffThread());
    EXPECT_GT(log.stops, stops);
    EXPECT_TRUE(cat->isPaused());
    const std::size_t handed = log.timelines.size();
    // Lets events run for a while, so that a handover still on its way would be counted.
    whiskerly::testing::spin(300);
    EXPECT_EQ(log.timelines.size(), handed) << "nothing handed off while the window is not active";
}

}  // namespace
