// Shows a stand-in cat in an overlay window at the bottom of a real X server and lets the
// out-of-the-way controller watch the pointer on it, as the cat's panel feeds it: the content's
// enter and leave events, clicks with the cat's frame, the pointer read with QCursor. Real
// timers, clock and screens. The cat takes the planned centre x at once.
// It prints "ready <cat id>" once the window is exposed, then "hover on|off <ms>",
// "clicked <ms>" and "step <move> hop|walk <ms>", with milliseconds since the start.
#include "Desktop/OutOfTheWayController.h"
#include "Desktop/OverlayWindow.h"
#include "Platform/QtScreenGeometry.h"
#include "Platform/X11OverlayWindowing.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

QElapsedTimer probeRunning;

void probeSay(const QString& line) {
    std::fputs(qPrintable(QStringLiteral("%1 %2\n").arg(line).arg(probeRunning.elapsed())), stdout);
    std::fflush(stdout);
}

class ProbeCat final : public QWidget {
public:
    std::function<void()> onPress;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setBrush(QColor(230, 140, 50));
        painter.setPen(Qt::NoPen);
        painter.drawRoundedRect(QRectF(10, 35, 80, 60), 20, 20);
        painter.drawPolygon(QPolygonF({QPointF(20, 45), QPointF(28, 15), QPointF(42, 40)}));
        painter.drawPolygon(QPolygonF({QPointF(58, 40), QPointF(72, 15), QPointF(80, 45)}));
    }
    void mousePressEvent(QMouseEvent*) override {
        if (onPress) onPress();
    }
};

}  // namespace

int main(int argc, char** argv) {
    probeRunning.start();
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    auto windowing = whiskerly::X11OverlayWindowing::fromQt();
    if (!windowing) return 2;
    whiskerly::QtScreenGeometry screens;
    whiskerly::SteadyClock clock;
    whiskerly::SeededRandomSource rolls(7);

    whiskerly::OverlayWindow window(whiskerly::OverlayRole::cat, windowing.get());
    auto* cat = new ProbeCat;
    window.setContent(cat);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    window.setGeometry(screen.center().x() - 50, screen.bottom() + 1 - 100, 100, 100);

    whiskerly::OutOfTheWayController::Cat catHooks;
    catHooks.mood = [] { return std::optional(whiskerly::OutOfTheWayController::CatMood{}); };
    catHooks.canStepAside = [](bool) { return true; };
    catHooks.stepAside = [&](const whiskerly::OutOfTheWayMove& move, bool hop) {
        probeSay(QStringLiteral("step %1 %2").arg(move.description(), hop ? QStringLiteral("hop") : QStringLiteral("walk")));
        if (const auto x = move.targetX()) window.move(int(std::lround(*x - 50)), window.y());
    };
    whiskerly::OutOfTheWayController::Panel panel;
    panel.frame = [&] { return std::optional(screens.fromQt(QRectF(window.geometry()))); };
    panel.surfaces = [&]() -> std::optional<whiskerly::CatPanel::OutOfTheWaySurfaces> {
        const auto primary = screens.primaryScreen();
        if (!primary) return std::nullopt;
        const QString id = primary->id;
        return whiskerly::CatPanel::OutOfTheWaySurfaces{
            {id + QStringLiteral(".bottom"), id, whiskerly::SurfaceKind::screenBottom, primary->frame.minX(),
             primary->frame.maxX(), primary->frame.minY()},
            {}};
    };
    panel.isOnDock = [](whiskerly::ScreenPoint) { return false; };
    whiskerly::OutOfTheWayController controller(
        catHooks, panel,
        {nullptr, nullptr, &screens, &clock, &rolls, [] { return std::make_unique<whiskerly::QtCoordinatorTimer>(); }});
    controller.isAppActive = [] { return false; };

    // The panel reports hover from its drawing view in the same way.
    struct HoverFilter final : QObject {
        std::function<void(bool)> onHover;
        bool eventFilter(QObject* watched, QEvent* event) override {
            if (event->type() == QEvent::Enter || event->type() == QEvent::Leave) {
                probeSay(QStringLiteral("hover %1").arg(event->type() == QEvent::Enter ? "on" : "off"));
                onHover(event->type() == QEvent::Enter);
            }
            return QObject::eventFilter(watched, event);
        }
    } hover;
    hover.onHover = [&](bool inside) { controller.pointerHoverChanged(inside); };
    cat->installEventFilter(&hover);
    cat->onPress = [&] {
        probeSay(QStringLiteral("clicked"));
        controller.catClicked(screens.fromQt(QRectF(window.geometry())));
    };

    window.show();
    controller.start();

    QTimer ready;
    ready.setInterval(50);
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!window.windowHandle() || !window.windowHandle()->isExposed()) return;
        ready.stop();
        probeSay(QStringLiteral("ready %1").arg(window.winId()));
    });
    ready.start();
    return app.exec();
}
