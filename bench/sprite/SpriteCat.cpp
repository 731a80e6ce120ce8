// The desktop cat's drawing on its own, to set against sprite-reference: the same 200 x 200
// frameless translucent window on top, never moving, with a look at 140 points drawn by the
// sprite view and the cat renderer at the rate the render rules give the pose's clip.
//
//   sprite-cat [--look orange-tabby] [--pose idle] [--fps-cap 4] [--force-fps 30] [--paused]
//              [--seconds N]
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatRenderer.h"
#include "CatPacks/CatScene.h"
#include "CatPacks/RenderPolicy.h"
#include "Platform/ResourceBundle.h"
#include "Platform/Sprite/SpriteView.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QTimer>
#include <algorithm>
#include <cstdio>

int main(int argc, char** argv) {
    using namespace whiskerly;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption lookOption("look", "Look id.", "id", "orange-tabby");
    const QCommandLineOption poseOption("pose", "The pose shown.", "pose", "idle");
    const QCommandLineOption capOption("fps-cap", "At most this many frames per second (the saver's 4).", "n", "0");
    const QCommandLineOption forceOption("force-fps", "Exactly this many frames per second.", "n", "0");
    const QCommandLineOption pausedOption("paused", "Show the cat once, then pause the view.");
    const QCommandLineOption secondsOption("seconds", "Quit after this many seconds (0: never).", "s", "0");
    parser.addOptions({lookOption, poseOption, capOption, forceOption, pausedOption, secondsOption});
    parser.process(app);

    const auto bundle = ResourceBundle::locate();
    if (!bundle) {
        std::fprintf(stderr, "sprite-cat: no resources\n");
        return 1;
    }
    std::optional<CatPack> look;
    for (const auto& candidate : CatPackCatalog::readFolders(CatPackCatalog::bundledRoots(*bundle)))
        if (candidate.manifest.id == parser.value(lookOption)) look = candidate;
    const auto pose = catStateFromString(parser.value(poseOption));
    if (!look || !pose) {
        std::fprintf(stderr, "sprite-cat: unknown look or pose\n");
        return 1;
    }

    // The view is the window, as the overlay panel's is: one widget paints.
    SpriteView window;
    window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setAttribute(Qt::WA_ShowWithoutActivating);
    window.setObjectName(QStringLiteral("qa.spritecat"));
    window.resize(200, 200);
    constexpr double box = 140;
    SpriteView* view = &window;
    auto scene = std::make_shared<CatScene>(Size{200, 200});
    // The cat box in the middle of the window.
    scene->root().position = {30, 30};
    CatRenderer renderer(*scene, box, CatManifest::fallbackDevPlaceholder());

    const int cap = parser.value(capOption).toInt();
    const int forced = parser.value(forceOption).toInt();
    const auto applyRate = [&] {
        int fps = RenderPolicy::framesPerSecond(renderer.currentClipFPS().value_or(30), renderer.motion().isActive());
        if (cap > 0) fps = std::min(fps, cap);
        view->setPreferredFramesPerSecond(forced > 0 ? forced : fps);
        // A forced rate plays the clip at that rate too, so every tick draws a new frame.
        if (forced > 0) renderer.node().speed = forced / renderer.currentClipFPS().value_or(forced);
    };
    renderer.onClipStarted = applyRate;
    renderer.onMotionActiveChanged = applyRate;
    renderer.onPackFailed = [](const QString& id) { std::fprintf(stderr, "sprite-cat: look %s failed\n", qPrintable(id)); };
    view->presentScene(scene);
    renderer.setCat(look, window.devicePixelRatioF());
    renderer.play(*pose);
    applyRate();

    window.move(40, 40);
    window.show();
    if (parser.isSet(pausedOption)) {
        // Paused once the pose's first frame is on screen.
        scene->armFrameDrawn([view] { QTimer::singleShot(0, view, [view] { view->setPaused(true); }); });
    }
    if (const int limit = parser.value(secondsOption).toInt(); limit > 0)
        QTimer::singleShot(limit * 1000, &app, &QApplication::quit);
    const int code = app.exec();
    std::fprintf(stderr, "frames painted: %d (view rate %d fps, clip %s)\n", view->framesPainted(),
                 view->preferredFramesPerSecond(), qPrintable(renderer.currentClipName().value_or(QStringLiteral("none"))));
    return code;
}
