// Shows a stand-in cat window with a bubble panel following it on a real X server and answers
// commands on standard input, one a line; the bubble panel tests drive it (they run offscreen
// themselves).
//   move <x> <y> | region | through | quit
// With "--current" the bubble shows on the current workspace only, else on all of them.
// It prints "ready <cat id> <bubble id>" once both windows are exposed and an answer line per
// command.
#include "Bubbles/AnchoredBubblePanel.h"
#include "Bubbles/BubbleTail.h"
#include "Bubbles/CatHead.h"
#include "Platform/X11InputRegion.h"
#include "Platform/X11OverlayWindowing.h"

#include <QApplication>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

using namespace whiskerly;

namespace {

void bubbleProbeSay(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

class BubbleProbeSurface final : public QWidget {
public:
    BubbleProbeSurface(QColor color, QWidget* parent = nullptr) : QWidget(parent), color_(color) {}

protected:
    void paintEvent(QPaintEvent*) override { QPainter(this).fillRect(rect(), color_); }

private:
    QColor color_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    BubbleProbeSurface cat(QColor(40, 90, 200));
    cat.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
    cat.setGeometry(200, 300, 120, 120);
    cat.show();

    CatHead head;
    auto input = X11InputRegion::fromQt();
    auto windowing = X11OverlayWindowing::fromQt();
    const WorkspaceMode mode =
        app.arguments().contains(QStringLiteral("--current")) ? WorkspaceMode::currentWorkspace : WorkspaceMode::allWorkspaces;
    BubblePanelEnvironment environment;
    environment.head = &head;
    environment.inputRegion = input.get();
    environment.windowing = windowing.get();
    environment.workspaceMode = [mode] { return mode; };
    auto* content = new BubbleProbeSurface(QColor(250, 240, 220));
    content->resize(200, 80);
    BubbleTail tail;
    AnchoredBubblePanel panel(content, &tail, &cat, BubbleClicks::taken, {}, environment);

    QTimer ready;
    ready.setInterval(50);
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!cat.windowHandle() || !cat.windowHandle()->isExposed()) return;
        if (!panel.window()->windowHandle() || !panel.window()->windowHandle()->isExposed()) return;
        ready.stop();
        bubbleProbeSay(QStringLiteral("ready %1 %2").arg(cat.winId()).arg(panel.window()->winId()));
    });
    ready.start();

    QSocketNotifier commands(0, QSocketNotifier::Read);
    QObject::connect(&commands, &QSocketNotifier::activated, [&] {
        std::string raw;
        if (!std::getline(std::cin, raw)) return app.quit();
        const QStringList words = QString::fromStdString(raw).split(u' ', Qt::SkipEmptyParts);
        if (words.isEmpty()) return;
        if (words[0] == QLatin1String("move") && words.size() == 3) {
            cat.move(words[1].toInt(), words[2].toInt());
            // The answer after the event loop has delivered the move.
            QTimer::singleShot(100, [&] {
                const QPoint at = panel.window()->pos();
                bubbleProbeSay(QStringLiteral("moved %1 %2 %3").arg(at.x()).arg(at.y()).arg(tail.x()));
            });
        } else if (words[0] == QLatin1String("region")) {
            panel.setInputRegion(QRegion(0, 0, 200, 40));
            bubbleProbeSay(QStringLiteral("region %1").arg(panel.sentInputRegion() ? 1 : 0));
        } else if (words[0] == QLatin1String("through")) {
            panel.setClicksPassThrough(true);
            bubbleProbeSay(QStringLiteral("through"));
        } else if (words[0] == QLatin1String("quit")) {
            app.quit();
        }
    });
    return app.exec();
}
