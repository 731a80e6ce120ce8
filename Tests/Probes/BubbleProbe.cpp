// Shows a stand-in cat window with a bubble panel following it on a real X server and answers
// commands on standard input, one a line; the bubble panel tests drive it (they run offscreen
// themselves).
//   move <x> <y> | region | through | quit
// With "--current" the bubble shows on the current workspace only, else on all of them.
// It prints "ready <cat id> <bubble id>" once both windows are exposed and an answer line per
// command.
//
// With "--reminder" it shows real reminder bubbles instead (the bundled art, or a cloud with
// "--no-art") over a window that covers the screen and reports the clicks it gets:
//   show <cat x> | dismiss | quit
// It prints "ready" once the backdrop is exposed; for "show", "shown <bubble id> <x,y,w,h>"
// and then, once the bubble takes clicks, "links" followed by each link's word as "x,y,w,h" in
// root coordinates with the bubble at rest (none for a cloud); "answer <action>" for each answer
// and "behind <x> <y>" for each click on the backdrop.
#include "Bubbles/AnchoredBubblePanel.h"
#include "Bubbles/BubbleArtLibrary.h"
#include "Bubbles/BubbleGate.h"
#include "Bubbles/BubbleStage.h"
#include "Bubbles/BubbleTail.h"
#include "Bubbles/CatHead.h"
#include "Bubbles/DrawnBubbleFactory.h"
#include "Bubbles/DrawnBubbleText.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Bubbles/ReminderBubbleController.h"
#include "Platform/ResourceBundle.h"
#include "Platform/X11InputRegion.h"
#include "Platform/X11OverlayWindowing.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <functional>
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

// Fills the screen below everything and says where it was clicked.
class BubbleProbeBackdrop final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int x = 0; x < width(); x += 40) {
            painter.fillRect(x, 0, 20, height(), QColor(90, 130, 170));
            painter.fillRect(x + 20, 0, 20, height(), QColor(200, 120, 80));
        }
    }
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->globalPosition().toPoint();
        bubbleProbeSay(QStringLiteral("behind %1 %2").arg(at.x()).arg(at.y()));
    }
};

// The stand-in cat, a square above the other windows, with the head and the X11 services its
// bubble panels go through.
struct BubbleProbeCat {
    BubbleProbeSurface window{QColor(40, 90, 200)};
    CatHead head;
    std::unique_ptr<X11InputRegion> input;
    std::unique_ptr<X11OverlayWindowing> windowing;

    explicit BubbleProbeCat(const QRect& frame) {
        window.setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint |
                              Qt::WindowDoesNotAcceptFocus);
        window.setGeometry(frame);
        window.show();
        input = X11InputRegion::fromQt();
        windowing = X11OverlayWindowing::fromQt();
    }
    BubblePanelEnvironment panels() const {
        BubblePanelEnvironment environment;
        environment.head = &head;
        environment.inputRegion = input.get();
        environment.windowing = windowing.get();
        return environment;
    }
};

QString bubbleProbeRect(const QRect& r) {
    return QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// The link words of a drawn bubble in root coordinates, with the words at rest (not lifted).
QStringList bubbleProbeWords(DrawnBubbleView* view) {
    QStringList words;
    auto* text = view ? view->findChild<DrawnBubbleText*>() : nullptr;
    if (!text) return words;
    const QPoint rest = view->geometry().text.translated(0, DrawnBubbleView::headroom).toAlignedRect().topLeft();
    for (QAbstractButton* link : text->linkButtons())
        words << bubbleProbeRect(QRect(view->mapToGlobal(rest + link->mapTo(text, QPoint(0, 0))), link->size()));
    return words;
}

// Hands each line of standard input on as its words, skipping blank lines; the end of the
// input quits.
void bubbleProbeReadCommands(QSocketNotifier& commands, QApplication& app,
                             std::function<void(const QStringList&)> run) {
    QObject::connect(&commands, &QSocketNotifier::activated, [&app, run = std::move(run)] {
        std::string raw;
        if (!std::getline(std::cin, raw)) return app.quit();
        const QStringList words = QString::fromStdString(raw).split(u' ', Qt::SkipEmptyParts);
        if (!words.isEmpty()) run(words);
    });
}

int runReminders(QApplication& app) {
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    BubbleProbeBackdrop backdrop;
    backdrop.setWindowFlag(Qt::FramelessWindowHint);
    // A row short of the screen: a window manager raises a focused window that covers it
    // whole above everything, the cat's windows included.
    backdrop.setGeometry(screen.adjusted(0, 0, 0, -1));
    backdrop.show();

    BubbleProbeCat cat(QRect(screen.width() / 2, screen.height() - 120, 120, 120));
    const BubblePanelEnvironment panels = cat.panels();
    const auto bundle = ResourceBundle::locate();
    const bool art = !app.arguments().contains(QStringLiteral("--no-art"));
    BubbleArtLibrary library(art && bundle ? bundle->roots() : QStringList(), nullptr);
    DrawnBubbleFactory factory(library, nullptr, panels);
    BubbleStage stage;
    BubbleGate gate;
    ReminderBubbleController reminder(BubblePresenterServices{&stage, &gate, &factory, nullptr, nullptr, panels, {}},
                                      [&cat] { return &cat.window; });
    reminder.onAction = [](ReminderUserAction action, QUuid) {
        bubbleProbeSay(QStringLiteral("answer ") + actionIdentifier(action));
    };
    bool loaded = !art;
    if (art) library.load([&loaded] { loaded = true; });

    QTimer ready;
    ready.setInterval(50);
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!loaded || !backdrop.windowHandle() || !backdrop.windowHandle()->isExposed()) return;
        ready.stop();
        bubbleProbeSay(QStringLiteral("ready"));
    });
    ready.start();

    QSocketNotifier commands(0, QSocketNotifier::Read);
    bubbleProbeReadCommands(commands, app, [&](const QStringList& words) {
        if (words[0] == QLatin1String("show") && words.size() == 2) {
            cat.window.move(words[1].toInt(), cat.window.y());
            reminder.show({QUuid::createUuid(), ReminderKind::stand}, QStringLiteral("Time to stand up for a moment."), 5);
            AnchoredBubblePanel* panel = reminder.panel();
            bubbleProbeSay(QStringLiteral("shown %1 %2")
                               .arg(panel ? panel->window()->winId() : 0)
                               .arg(bubbleProbeRect(panel ? panel->window()->geometry() : QRect())));
            DrawnBubbleView* view = reminder.drawnView();
            const auto tell = [view = QPointer(view)] {
                if (view && view->isInteractive())
                    bubbleProbeSay((QStringList{QStringLiteral("links")} + bubbleProbeWords(view)).join(u' '));
            };
            if (view)
                QObject::connect(view, &DrawnBubbleView::inputRegionChanged, view, tell);
            else
                bubbleProbeSay(QStringLiteral("links"));
        } else if (words[0] == QLatin1String("dismiss")) {
            reminder.dismiss();
            bubbleProbeSay(QStringLiteral("dismissed"));
        } else if (words[0] == QLatin1String("quit")) {
            app.quit();
        }
    });
    return app.exec();
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    if (app.arguments().contains(QStringLiteral("--reminder"))) return runReminders(app);
    BubbleProbeCat cat(QRect(200, 300, 120, 120));
    const WorkspaceMode mode =
        app.arguments().contains(QStringLiteral("--current")) ? WorkspaceMode::currentWorkspace : WorkspaceMode::allWorkspaces;
    BubblePanelEnvironment environment = cat.panels();
    environment.workspaceMode = [mode] { return mode; };
    auto* content = new BubbleProbeSurface(QColor(250, 240, 220));
    content->resize(200, 80);
    BubbleTail tail;
    AnchoredBubblePanel panel(content, &tail, &cat.window, BubbleClicks::taken, {}, environment);

    QTimer ready;
    ready.setInterval(50);
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!cat.window.windowHandle() || !cat.window.windowHandle()->isExposed()) return;
        if (!panel.window()->windowHandle() || !panel.window()->windowHandle()->isExposed()) return;
        ready.stop();
        bubbleProbeSay(QStringLiteral("ready %1 %2").arg(cat.window.winId()).arg(panel.window()->winId()));
    });
    ready.start();

    QSocketNotifier commands(0, QSocketNotifier::Read);
    bubbleProbeReadCommands(commands, app, [&](const QStringList& words) {
        if (words[0] == QLatin1String("move") && words.size() == 3) {
            cat.window.move(words[1].toInt(), words[2].toInt());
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
