// The desktop cat's real panel on its own: the overlay window, sprite view, scene and renderer
// the application uses, orange-tabby at 140 points placed on the chosen display's floor beside
// the bottom panel (or on its top) as the surface providers give it, entering with its style;
// the display manager, the off-screen rescue and drags as in the application, the full-screen
// verdict logged. Prints when the first frame was drawn, counted from the process's start, and
// where the cat stands after every placement.
//
//   cat-panel [--look orange-tabby] [--entrance jump|pop|puff] [--energy full|saver] [--hidden]
//             [--walk] [--perching] [--seconds N]
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatRenderer.h"
#include "Desktop/DesktopSurfaces.h"
#include "Desktop/DisplayManager.h"
#include "Desktop/FullscreenMonitor.h"
#include "Desktop/OverlayCatPanel.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/OverlayWindow.h"
#include "Desktop/PanelMovers.h"
#include "Platform/AccessibilityDockGeometryReader.h"
#include "Platform/QtScreenGeometry.h"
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
    const QCommandLineOption secondsOption("seconds", "Quit after this many seconds (0: never).", "s", "0");
    const QCommandLineOption walkOption("walk", "Walk back and forth along the floor once drawn.");
    const QCommandLineOption perchingOption("perching", "Let the cat stand on the bottom panel's top.");
    parser.addOptions({lookOption, styleOption, energyOption, hiddenOption, secondsOption, walkOption, perchingOption});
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
    panel.onDragEnd = [&panel] {
        QTimer::singleShot(400, &panel, [&panel] { sayWhere(panel, "dropped"); });
    };
    panel.renderer().setCat(look, panel.panel().devicePixelRatioF());

    X11FullScreenWatch fullScreenWatch;
    FullscreenMonitor fullscreen(fullScreenWatch, screens, [&panel] { return panel.movers().placement.currentScreenFrame(); });
    fullscreen.onChange = [](bool on) {
        qCInfo(Log::display).noquote() << (on ? QStringLiteral("Another application is full screen on the cat's display")
                                              : QStringLiteral("No full-screen application on the cat's display"));
    };
    fullscreen.start();

    const bool hidden = parser.isSet(hiddenOption);
    panel.onFirstDrawn = [&] {
        std::fprintf(stderr, "first frame drawn: %.3f s after start\n", secondsSinceProcessStart());
        if (!hidden) return;
        // Hidden as the cat controller hides it: no drawing, the window ordered out.
        QTimer::singleShot(1500, &panel, [&panel] {
            panel.setRendering(true, false, false);
            panel.panel().hide();
        });
    };
    const bool walking = parser.isSet(walkOption);
    // Back and forth: every walk turns at the floor's ends; when one is over the next one starts
    // the other way. The check runs only in this mode.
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
    }
    panel.play(CatState::idle);
    panel.setRendering(false, false, false);
    panel.show();

    if (const int limit = parser.value(secondsOption).toInt(); limit > 0)
        QTimer::singleShot(limit * 1000, &app, &QApplication::quit);
    const int code = app.exec();
    std::fprintf(stderr, "frames painted: %d (view rate %d fps, clip %s)\n", panel.renderView()->framesPainted(),
                 panel.renderView()->preferredFramesPerSecond(),
                 qPrintable(panel.renderer().currentClipName().value_or(QStringLiteral("none"))));
    return code;
}
