// Shows the cat preview on the desktop: an animating one (the pose cycle), a still one and one
// without a look (the placeholder), side by side in a translucent window, each box outlined.
// With --screenshot PATH it grabs the window's area of the screen (the desktop shows through
// the transparent pixels) after --delay milliseconds and quits.
//
//   QT_QPA_PLATFORM=xcb DISPLAY=:21 catview [--look orange-tabby] [--size 140]
//       [--show animating,still,lookless] [--screenshot shot.png] [--delay 2500]

#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatPreviewView.h"
#include "CatPacks/CatRenderer.h"
#include "CatPacks/PuffFrames.h"
#include "Platform/ResourceBundle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QHBoxLayout>
#include <QPainter>
#include <QScreen>
#include <QTextStream>
#include <QTimer>
#include <QWidget>
#include <xcb/xcb.h>

#include <cstdlib>

namespace {

using namespace whiskerly;

// Frames each preview's box in a thin line, so that feet and centre line can be checked.
class CatViewFrame : public QWidget {
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.setPen(QColor(255, 255, 255, 140));
        for (const auto* child : findChildren<CatPreviewView*>()) {
            const QRect box = child->geometry().adjusted(0, 0, -1, -1);
            p.drawRect(box);
            p.setPen(QColor(255, 255, 255, 70));
            p.drawLine(box.center().x(), box.top(), box.center().x(), box.bottom());
            p.setPen(QColor(255, 255, 255, 140));
        }
    }
};

// Where the window really is on the root: under a reparenting window manager Qt may still
// believe its first position.
QPoint rootPosition(const QWidget& window) {
    QPoint position = window.mapToGlobal(QPoint(0, 0));
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return position;
    }
    const xcb_screen_t* screen = xcb_setup_roots_iterator(xcb_get_setup(connection)).data;
    auto* reply = xcb_translate_coordinates_reply(
        connection, xcb_translate_coordinates(connection, xcb_window_t(window.winId()), screen->root, 0, 0), nullptr);
    if (reply) position = QPoint(reply->dst_x, reply->dst_y);
    std::free(reply);
    xcb_disconnect(connection);
    return position;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    const QCommandLineOption lookOption("look", "Look id.", "id", "orange-tabby");
    const QCommandLineOption sizeOption("size", "Cat box side in points.", "points", "140");
    const QCommandLineOption showOption("show", "Previews to show: animating, still, lookless.", "list",
                                        "animating,still,lookless");
    const QCommandLineOption poseOption("pose", "Pose of the still and look-less previews.", "pose", "idle");
    const QCommandLineOption shotOption("screenshot", "Grab the window's screen area to this PNG and quit.", "path");
    const QCommandLineOption delayOption("delay", "Milliseconds before the screenshot.", "ms", "2500");
    parser.addOptions({lookOption, sizeOption, showOption, poseOption, shotOption, delayOption});
    parser.process(app);

    QTextStream err(stderr);
    const auto bundle = ResourceBundle::locate();
    if (!bundle) {
        err << "catview: no resources found\n";
        return 1;
    }
    const auto looks = CatPackCatalog::readFolders(CatPackCatalog::bundledRoots(*bundle));
    std::optional<CatPack> look;
    for (const auto& candidate : looks)
        if (candidate.manifest.id == parser.value(lookOption)) look = candidate;
    if (!look) {
        err << "catview: no look " << parser.value(lookOption) << "\n";
        return 1;
    }
    const auto pose = catStateFromString(parser.value(poseOption));
    if (!pose) {
        err << "catview: no pose " << parser.value(poseOption) << "\n";
        return 1;
    }
    const double size = std::max(16.0, parser.value(sizeOption).toDouble());
    auto puff = std::make_shared<PuffFrames>(PuffFrames::load(bundle->folders(QStringLiteral("Effects"))));

    CatViewFrame window;
    window.setWindowTitle(QStringLiteral("catview"));
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    auto* row = new QHBoxLayout(&window);
    row->setContentsMargins(20, 20, 20, 20);
    row->setSpacing(20);

    const QStringList shown = parser.value(showOption).split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (const auto& kind : shown) {
        auto* preview = new CatPreviewView(&window);
        preview->setPuffFrames(puff);
        CatPreviewView::Properties props;
        props.size = size;
        props.catDisplayName = look->manifest.displayName;
        if (kind == QLatin1String("animating")) {
            props.pack = look;
            props.animating = true;
        } else if (kind == QLatin1String("still")) {
            props.pack = look;
            props.still = true;
            props.pose = *pose;
        } else if (kind == QLatin1String("lookless")) {
            props.pose = *pose;
        } else {
            err << "catview: unknown preview " << kind << "\n";
            return 1;
        }
        preview->apply(props);
        // A preview without a look stays invisible; show what a look-less cat draws.
        if (kind == QLatin1String("lookless")) preview->renderer()->setCat(std::nullopt, preview->devicePixelRatioF());
        preview->setFixedSize(preview->sizeHint());
        row->addWidget(preview);
    }
    window.move(100, 100);
    window.show();

    if (parser.isSet(shotOption)) {
        const QString path = parser.value(shotOption);
        QTimer::singleShot(parser.value(delayOption).toInt(), &app, [&window, path, &app, &err] {
            const QRect area(rootPosition(window), window.size());
            const QPixmap shot = window.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height());
            if (!shot.save(path)) err << "catview: cannot write " << path << "\n";
            app.quit();
        });
    }
    return app.exec();
}
