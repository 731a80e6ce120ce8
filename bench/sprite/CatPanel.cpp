// The desktop cat's real panel on its own: the overlay window, sprite view, scene and renderer
// the application uses, orange-tabby at 140 points placed on the chosen display's floor beside
// the bottom panel (or on its top) as the surface providers give it, entering with its style;
// the display manager, the off-screen rescue and drags as in the application, the full-screen
// verdict logged. The behaviour engine and the cat controller make it live as in the
// application: it picks its own poses, hides as the controller hides it, and in an away nap
// sleeps and freezes. Prints when the first frame was drawn, counted from the process's start,
// where the cat stands after every placement, and every pose it takes.
//
//   cat-panel [--look orange-tabby] [--entrance jump|pop|puff] [--energy full|saver] [--hidden]
//             [--away] [--walk] [--perching] [--seconds N]
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatRenderer.h"
#include "CatPacks/LoopRhythm.h"
#include "Desktop/CatBehaviorEngine.h"
#include "Desktop/CatController.h"
#include "Desktop/DesktopSurfaces.h"
#include "Desktop/DisplayManager.h"
#include "Desktop/FullscreenMonitor.h"
#include "Desktop/OverlayCatPanel.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/OverlayWindow.h"
#include "Desktop/PanelMovers.h"
#include "Platform/AccessibilityDockGeometryReader.h"
#include "Platform/QtScreenGeometry.h"
#include "Platform/RandomSource.h"
#include "Platform/CoordinatorTimer.h"
#include "Platform/ResourceBundle.h"
#include "Platform/Log.h"
#include "Platform/X11DockWindowSource.h"
#include "Platform/X11FullScreenWatch.h"
#include "Platform/X11OverlayWindowing.h"
#include "Platform/Sprite/SpriteView.h"
#include "Settings/SettingsStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <ctime>
#include <unistd.h>

namespace {

// Seconds since this process started, on the boot clock the kernel stamps processes with.
double secondsSinceProcessStart() {
    QFile stat(QStringLiteral("/proc/self/stat"));
    if (!stat.open(QIODevice::ReadOnly)) return -1;
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    // Field 22 of the whole line, the 20th after the command's closing parenthesis.
    if (fields.size() < 20) return -1;
    const double started = fields[19].toDouble() / double(sysconf(_SC_CLK_TCK));
    timespec now{};
    clock_gettime(CLOCK_BOOTTIME, &now);
    return double(now.tv_sec) + double(now.tv_nsec) / 1e9 - started;
}

// The default settings, kept in memory.
class DefaultSettings final : public whiskerly::SettingsStore {
public:
    whiskerly::AppPreferences preferences() const override { return preferences_; }
    void update(const Change& change) override { change(preferences_); }
    std::unique_ptr<whiskerly::SettingsObservation> addObserver(Observer) override { return {}; }

private:
    whiskerly::AppPreferences preferences_;
};

void sayWhere(const whiskerly::OverlayPanelController& panel, const char* why) {
    const auto frame = panel.frame();
    std::fprintf(stderr, "cat %s: x %.1f y %.1f on %s (%s)\n", why, frame.minX(), frame.minY(),
                 qPrintable(toString(panel.currentSurfaceKind)),
                 qPrintable(panel.currentScreen() ? panel.currentScreen()->id : QStringLiteral("no screen")));
}

}  // namespace

int main(int argc, char** argv) {
    using namespace whiskerly;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption lookOption("look", "Look id.", "id", "orange-tabby");
    const QCommandLineOption styleOption("entrance", "Entrance style: puff, pop or jump.", "style", "jump");
    const QCommandLineOption energyOption("energy", "full or saver.", "mode", "full");
    const QCommandLineOption hiddenOption("hidden", "Hide the cat once its first frame is drawn.");
    const QCommandLineOption awayOption("away", "An away nap: the cat sleeps, then freezes.");
    const QCommandLineOption secondsOption("seconds", "Quit after this many seconds (0: never).", "s", "0");
    const QCommandLineOption walkOption("walk", "Walk back and forth along the floor once drawn.");
    const QCommandLineOption perchingOption("perching", "Let the cat stand on the bottom panel's top.");
    parser.addOptions({lookOption, styleOption, energyOption, hiddenOption, awayOption, secondsOption, walkOption, perchingOption});
    parser.process(app);

    const auto bundle = ResourceBundle::locate();
    if (!bundle) {
        std::fprintf(stderr, "cat-panel: no resources\n");
        return 1;
    }
    std::optional<CatPack> look;
    for (const auto& candidate : CatPackCatalog::readFolders(CatPackCatalog::bundledRoots(*bundle)))
        if (candidate.manifest.id == parser.value(lookOption)) look = candidate;
    const auto style = appearStyleFromString(parser.value(styleOption));
    const auto energy = energyModeFromString(parser.value(energyOption));
    if (!look || !style || !energy) {
        std::fprintf(stderr, "cat-panel: unknown look, style or energy mode\n");
        return 1;
    }

    QtScreenGeometry screens;
    std::unique_ptr<X11OverlayWindowing> windowing = X11OverlayWindowing::fromQt();
    SteadyClock clock;
    X11DockWindowSource dockWindows;
    AccessibilityDockGeometryReader docks(clock, screens, dockWindows);
    auto surfaces = DesktopSurfaces::make(screens, docks);

    QStringList effects = bundle->folders(QStringLiteral("Resources/Effects"));
    effects += bundle->folders(QStringLiteral("Effects"));
    OverlayPanelController::Environment environment;
    environment.screens = &screens;
    environment.windowing = windowing.get();
    environment.clock = &clock;
    environment.puffFrames = std::make_shared<const PuffFrames>(PuffFrames::load(effects));
    environment.sparkleSymbolPath = bundle->path(QStringLiteral("Symbols/sparkle.svg"));
    constexpr double box = 140;
    OverlayPanelController panel(look->manifest, surfaces, box, environment);
    panel.appearStyle = *style;
    panel.energyMode = *energy;
    panel.dockPerchingEnabled = parser.isSet(perchingOption);

    OverlayCatPanel catPanel(panel);
    DefaultSettings settings;
    DisplayManager displays(settings, catPanel, screens);
    if (!screens.primaryScreen()) {
        std::fprintf(stderr, "cat-panel: no screen\n");
        return 1;
    }
    panel.movers().placement.placeAtStart(displays.chosenScreen());
    sayWhere(panel, "placed");
    displays.start();
    QObject::connect(&screens, &ScreenGeometry::changed, &panel, [&panel] { sayWhere(panel, "after a screen change"); });
    panel.movers().rescue.start();
    panel.onClick = [] { std::fprintf(stderr, "cat clicked\n"); };
    panel.renderer().setCat(look, panel.panel().devicePixelRatioF());

    X11FullScreenWatch fullScreenWatch;
    FullscreenMonitor fullscreen(fullScreenWatch, screens, [&panel] { return panel.movers().placement.currentScreenFrame(); });
    fullscreen.onChange = [](bool on) {
        qCInfo(Log::display).noquote() << (on ? QStringLiteral("Another application is full screen on the cat's display")
                                              : QStringLiteral("No full-screen application on the cat's display"));
    };
    fullscreen.start();

    // The behaviour as the application has it: a standing start, the look's drink clip and
    // pass durations, the real random source and timers.
    SystemRandomSource random;
    CatBehaviorEngine engine(clock, random, settings.preferences().activityLevel, std::nullopt, true);
    std::optional<CatManifest::Clip> drink;
    if (const auto found = look->manifest.clips.find(QStringLiteral("drink")); found != look->manifest.clips.end())
        drink = found->second;
    engine.setWaterCueDuration(CatBehaviorEngine::waterCueDuration(drink));
    engine.setClipPassDurations(LoopRhythm::passDurations(look->manifest.clips));
    CatController controller(engine, catPanel, clock, [] { return std::make_unique<QtCoordinatorTimer>(); });
    panel.onDragStart = [&controller] { controller.interrupt(CatInterrupts::DragStart{}); };
    panel.onDragEnd = [&panel, &controller] {
        controller.interrupt(CatInterrupts::DragEnd{});
        QTimer::singleShot(400, &panel, [&panel] { sayWhere(panel, "dropped"); });
    };
    panel.onPosePublished = [&controller](CatState state) {
        std::fprintf(stderr, "pose %s%s\n", qPrintable(toString(state)), controller.isFrozen() ? " (frozen)" : "");
    };
    if (*energy == EnergyMode::saver) controller.setMotionLevel(MotionLevel::reduced, CatController::Routine::calm);

    const bool hidden = parser.isSet(hiddenOption);
    const bool away = parser.isSet(awayOption);
    const bool walking = parser.isSet(walkOption);
    panel.onFirstDrawn = [&] {
        std::fprintf(stderr, "first frame drawn: %.3f s after start\n", secondsSinceProcessStart());
        // Hidden as the application's "hidden" scenario hides it, once it has been seen.
        if (hidden) QTimer::singleShot(1500, &controller, [&controller] { controller.interrupt(CatInterrupts::Hide{}); });
        if (away) controller.setAwayNap(true);
    };
    // Back and forth: every walk turns at the floor's ends; when one is over the next one starts
    // the other way. The engine then does not tick, or it would stop the walks; the check runs
    // only in this mode.
    QTimer nextWalk;
    if (walking) {
        nextWalk.setInterval(500);
        QObject::connect(&nextWalk, &QTimer::timeout, &panel, [&panel] {
            if (panel.isMoving() || panel.isDragging || !panel.hasDrawnOnce()) return;
            panel.heading = -panel.heading;
            panel.play(CatState::walk);
            panel.movers().walker.walk(12);
        });
        nextWalk.start();
        panel.play(CatState::idle);
        panel.setRendering(false, false, false);
        panel.show();
    } else {
        controller.start();
        controller.syncPanelVisibility();
    }

    if (const int limit = parser.value(secondsOption).toInt(); limit > 0)
        QTimer::singleShot(limit * 1000, &app, &QApplication::quit);
    const int code = app.exec();
    controller.stopTicking();
    std::fprintf(stderr, "frames painted: %d (view rate %d fps, clip %s, %s)\n", panel.renderView()->framesPainted(),
                 panel.renderView()->preferredFramesPerSecond(),
                 qPrintable(panel.renderer().currentClipName().value_or(QStringLiteral("none"))),
                 controller.isFrozen() ? "frozen" : (controller.isHidden() ? "hidden" : "live"));
    return code;
}
