// Shows an overlay cat window over a plain window on a real X server and answers commands on
// standard input, one a line; the overlay window tests drive it (they run offscreen themselves).
//   hide | show | mode all | mode current | alpha <0..1> | ondesktop | button1 | sparkle | effect | quit
// It prints "ready <below id> <cat id>" once both windows are exposed, "click below|cat <x> <y>"
// for every press, and an answer line per question.
#include "Desktop/OverlayWindow.h"
#include "Desktop/SparkleTrace.h"
#include "Platform/ResourceBundle.h"
#include "Platform/X11OverlayWindowing.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QSocketNotifier>
#include <QTimer>
#include <cstdio>
#include <iostream>
#include <string>

namespace {

void probeSay(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Reports presses; paints `square` (in its own coordinates) red on a clear ground when set.
class ProbeSurface final : public QWidget {
public:
    ProbeSurface(QString name, QRect square, QWidget* parent = nullptr)
        : QWidget(parent), name_(std::move(name)), square_(square) {}

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        if (square_.isNull())
            painter.fillRect(rect(), QColor(40, 90, 200));
        else
            painter.fillRect(square_, Qt::red);
    }
    void mousePressEvent(QMouseEvent* event) override {
        probeSay(QStringLiteral("click %1 %2 %3").arg(name_).arg(event->position().x()).arg(event->position().y()));
    }

private:
    QString name_;
    QRect square_;
};

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    auto windowing = whiskerly::X11OverlayWindowing::fromQt();
    if (!windowing) return 2;

    ProbeSurface below(QStringLiteral("below"), QRect());
    below.setWindowTitle(QStringLiteral("below"));
    below.setGeometry(0, 0, 300, 300);
    below.show();

    whiskerly::OverlayWindow cat(whiskerly::OverlayRole::cat, windowing.get());
    cat.setGeometry(60, 60, 100, 100);
    const QRect square(40, 40, 20, 20);
    cat.setContent(new ProbeSurface(QStringLiteral("cat"), square));
    cat.setInputRegion(QRegion(square));
    cat.show();

    const auto bundle = whiskerly::ResourceBundle::locate();
    whiskerly::SteadyClock clock;
    whiskerly::SparkleTrace sparkles(windowing.get(), clock,
                                     bundle ? bundle->path(QStringLiteral("Symbols/sparkle.svg")) : QString());

    QTimer ready;
    ready.setInterval(50);
    QObject::connect(&ready, &QTimer::timeout, [&] {
        if (!below.windowHandle() || !below.windowHandle()->isExposed() || !cat.windowHandle() ||
            !cat.windowHandle()->isExposed())
            return;
        ready.stop();
        probeSay(QStringLiteral("ready %1 %2").arg(below.winId()).arg(cat.winId()));
    });
    ready.start();

    QSocketNotifier input(0, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, [&] {
        std::string line;
        if (!std::getline(std::cin, line)) {
            app.quit();
            return;
        }
        const QString command = QString::fromStdString(line).trimmed();
        if (command == u"hide") {
            cat.hide();
            probeSay(QStringLiteral("hidden"));
        } else if (command == u"show") {
            cat.show();
            // Answered once the window is on screen again.
            auto* exposed = new QTimer(&cat);
            QObject::connect(exposed, &QTimer::timeout, [&cat, exposed] {
                if (!cat.windowHandle()->isExposed()) return;
                exposed->deleteLater();
                probeSay(QStringLiteral("shown"));
            });
            exposed->start(20);
        } else if (command == u"mode all") {
            cat.setWorkspaceMode(whiskerly::WorkspaceMode::allWorkspaces);
            probeSay(QStringLiteral("mode"));
        } else if (command == u"mode current") {
            cat.setWorkspaceMode(whiskerly::WorkspaceMode::currentWorkspace);
            probeSay(QStringLiteral("mode"));
        } else if (command.startsWith(u"alpha ")) {
            cat.setAlpha(command.mid(6).toDouble());
            probeSay(QStringLiteral("alpha"));
        } else if (command == u"ondesktop") {
            probeSay(QStringLiteral("ondesktop %1").arg(cat.isOnActiveDesktop() ? 1 : 0));
        } else if (command == u"button1") {
            probeSay(QStringLiteral("button1 %1").arg(windowing->pointerButton1Down() ? 1 : 0));
        } else if (command == u"sparkle") {
            sparkles.play(cat.geometry(), cat);
            probeSay(QStringLiteral("sparkle %1").arg(sparkles.window() ? sparkles.window()->winId() : 0));
        } else if (command == u"effect") {
            // A click-through effect over the cat that stays until the probe ends.
            auto* effect = new whiskerly::OverlayWindow(whiskerly::OverlayRole::effect, windowing.get());
            effect->setAttribute(Qt::WA_DeleteOnClose);
            effect->stackAbove(&cat);
            effect->setGeometry(cat.geometry());
            effect->setContent(new ProbeSurface(QStringLiteral("effect"), QRect(30, 30, 40, 40)));
            effect->setDrawnRegion(QRegion(30, 30, 40, 40));
            effect->show();
            auto* exposed = new QTimer(effect);
            QObject::connect(exposed, &QTimer::timeout, [effect, exposed] {
                if (!effect->windowHandle()->isExposed()) return;
                exposed->deleteLater();
                probeSay(QStringLiteral("effect %1").arg(effect->winId()));
            });
            exposed->start(20);
        } else if (command == u"quit") {
            app.quit();
        }
    });
    return app.exec();
}
