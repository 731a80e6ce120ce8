// The desktop cat's real panel on its own: the overlay window, sprite view, scene and renderer
// the application uses, orange-tabby at 140 points standing on the primary screen's floor as
// the surface providers give it, entering with its style. Prints when the first frame was
// drawn, counted from the process's start.
//
//   cat-panel [--look orange-tabby] [--entrance jump|pop|puff] [--energy full|saver] [--hidden]
//             [--seconds N]
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatRenderer.h"
#include "Desktop/DesktopSurfaces.h"
#include "Desktop/OverlayPanelController.h"
#include "Desktop/OverlayWindow.h"
#include "Desktop/SurfacePlacement.h"
#include "Platform/AccessibilityDockGeometryReader.h"
#include "Platform/QtScreenGeometry.h"
#include "Platform/ResourceBundle.h"
#include "Platform/X11DockWindowSource.h"
#include "Platform/X11OverlayWindowing.h"
#include "Platform/Sprite/SpriteView.h"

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
    parser.addOptions({lookOption, styleOption, energyOption, hiddenOption, secondsOption});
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

    const auto primary = screens.primaryScreen();
    if (!primary) {
        std::fprintf(stderr, "cat-panel: no screen\n");
        return 1;
    }
    const auto floor = nearestFloorPlacement(surfaces->currentSurfaces(primary->id), primary->frame.midX(), box);
    if (!floor) {
        std::fprintf(stderr, "cat-panel: no floor on %s\n", qPrintable(primary->id));
        return 1;
    }
    panel.setOrigin({floor->centerX - box / 2, floor->surface.y});
    panel.renderer().setCat(look, panel.panel().devicePixelRatioF());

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
