// Shows a stand-in for the desktop cat (an orange square at the bottom of the screen) on a real
// X server; a right click on it opens the cat's menu at the click point. For looking at the
// menu by hand and for keyboard checks with xdotool. Arguments:
//   dark | light        the appearance (light by default)
//   full                focus timer on, a suggestion, the main window available
//   running | paused | break   the focus phase shown by the dial (idle by default)
// Prints "action <n>", "size <points>" and "menu open|closed" as they happen.
#include "Desktop/CatMenuController.h"
#include "Desktop/CatMenuView.h"
#include "Desktop/FakeCatMenuModels.h"
#include "Platform/QtScreenGeometry.h"
#include "Theme/ThemeEnvironment.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <cstdio>

namespace {

void catMenuProbeSay(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

class CatStandIn final : public QWidget {
public:
    std::function<void(QPoint)> onRightClick;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.fillRect(rect(), QColor(235, 150, 70));
    }
    void mousePressEvent(QMouseEvent* event) override {
        if (event->button() == Qt::RightButton && onRightClick) onRightClick(event->globalPosition().toPoint());
        if (event->button() == Qt::LeftButton) catMenuProbeSay(QStringLiteral("click cat"));
    }
};

}  // namespace

int main(int argc, char** argv) {
    using namespace whiskerly;
    QApplication app(argc, argv);
    const QStringList args = app.arguments();
    ThemeEnvironment::setForApplication(ThemeEnvironment::appearance,
                                        args.contains("dark") ? ThemeEnvironment::dark : ThemeEnvironment::light);
    const bool full = args.contains("full");

    testing::FakeCatMenuSettings settings;
    settings.current.focus.enabled = full;
    testing::FakeCatMenuFocus focus;
    if (args.contains("running")) focus.set(FocusPhase::focus, false, 14 * 60 + 20, 0.42);
    if (args.contains("paused")) focus.set(FocusPhase::focus, true, 90, 0.7);
    if (args.contains("break")) focus.set(FocusPhase::shortBreak, false, 200, 0.3);
    testing::FakeCatMenuDashboard dashboard;
    if (full) dashboard.currentSuggestion = testing::catMenuSuggestion(ReminderKind::water);
    QtScreenGeometry screens;
    CatMenuController menu(settings, screens, full ? &focus : nullptr, full ? &dashboard : nullptr);
    menu.onAction = [](CatContextAction a) { catMenuProbeSay(QStringLiteral("action %1").arg(int(a))); };
    menu.holdBubbles = [] { catMenuProbeSay(QStringLiteral("menu open")); };
    menu.releaseBubbles = [] { catMenuProbeSay(QStringLiteral("menu closed")); };
    if (full) menu.canShowMainWindow = [] { return true; };

    CatStandIn cat;
    cat.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
    const auto place = [&] {
        const int side = int(settings.current.size);
        cat.setGeometry(screen.left() + 300, screen.bottom() + 1 - side, side, side);
    };
    place();
    cat.onRightClick = [&](QPoint global) {
        QElapsedTimer opening;
        opening.start();
        menu.show(screens.fromQt(QPointF(global)), &cat, CatMenuController::HopDown::hidden);
        catMenuProbeSay(QStringLiteral("opened in %1 ms").arg(double(opening.nsecsElapsed()) / 1e6, 0, 'f', 2));
    };
    cat.show();
    // The size row stores through the settings; the stand-in follows it.
    QTimer follow;
    double shown = settings.current.size;
    QObject::connect(&follow, &QTimer::timeout, [&] {
        if (settings.current.size == shown) return;
        shown = settings.current.size;
        catMenuProbeSay(QStringLiteral("size %1").arg(shown));
        place();
    });
    follow.start(50);
    catMenuProbeSay(QStringLiteral("ready %1 %2").arg(cat.geometry().center().x()).arg(cat.geometry().center().y()));
    return app.exec();
}
