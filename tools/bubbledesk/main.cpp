// Shows a reminder bubble (or a speech bubble) above a stand-in cat window, the way the program
// does, on whatever X desktop it runs on. Usage: bubbledesk [--dark] [--contrast] [--no-art]
// [--at X] [--walk] [--speech TEXT] [--backdrop] [--snooze N]
// Prints "shown" when the bubble is up, "answer <action>" for each answer and "click behind
// <x> <y>" for clicks that reach the backdrop.

#include "Bubbles/BubbleArtLibrary.h"
#include "Bubbles/BubbleGate.h"
#include "Bubbles/BubbleStage.h"
#include "Bubbles/CatHead.h"
#include "Bubbles/CatHeadScan.h"
#include "Bubbles/DrawnBubbleFactory.h"
#include "Bubbles/ReminderBubbleController.h"
#include "Bubbles/SpeechBubbleController.h"
#include "CatPacks/CatPack.h"
#include "CatPacks/FolderPackSource.h"
#include "Platform/AccessibilityAnnouncer.h"
#include "Platform/ResourceBundle.h"
#include "Platform/ScreenSpace.h"
#include "Platform/SystemAppearance.h"
#include "Platform/X11InputRegion.h"
#include "Platform/X11OverlayWindowing.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>
#include <cstdio>

using namespace whiskerly;

namespace {

// Flushed line by line, because stdout into a pipe is buffered and a script waiting for "shown"
// would otherwise not see it in time.
void deskSay(const QString& line) {
    std::fputs(qPrintable(line + u'\n'), stdout);
    std::fflush(stdout);
}

// Answers from the command line flags instead of the desktop's settings. The art library, the
// bubble factory and the controllers' services share one instance, so they agree on the look.
class DeskAppearance final : public SystemAppearance {
public:
    DeskAppearance(bool dark, bool contrast) : dark_(dark), contrast_(contrast) {}
    bool isDark() const override { return dark_; }
    bool highContrast() const override { return contrast_; }

private:
    bool dark_, contrast_;
};

// The cat's window: the look's first idle frame, clear around it.
class DeskCat final : public QWidget {
public:
    // The flags and WA_ShowWithoutActivating keep the cat from taking the focus, which should stay
    // in the backdrop's text field.
    explicit DeskCat(QImage frame)
        : QWidget(nullptr,
                  Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus),
          frame_(std::move(frame)) {
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setObjectName(QStringLiteral("qa.cat"));
    }
    // Written by the walk timer and read by both the painting and the bubble panels. Changing it
    // does not repaint, so the writer has to call update().
    bool facingLeft = false;

protected:
    // The mirror maps x to width - x; without the translate first, the picture would land left of
    // the window. With no frame loaded a plain block stands in: in a window of 140 by 140 it is
    // 100 wide, 110 high and touches the bottom.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        if (facingLeft) {
            painter.translate(width(), 0);
            painter.scale(-1, 1);
        }
        if (frame_.isNull())
            painter.fillRect(rect().adjusted(20, 30, -20, 0), QColor(200, 140, 90));
        else
            painter.drawImage(rect(), frame_);
    }

private:
    QImage frame_;
};

// A striped window behind everything that reports the clicks it gets, with a text field that
// holds the focus.
class DeskBackdrop final : public QWidget {
public:
    // The stretch keeps the field at the top and leaves the rest of the window to the stripes. The
    // layout and the field are children of this window, which deletes them.
    DeskBackdrop() {
        auto* layout = new QVBoxLayout(this);
        field_ = new QLineEdit(this);
        field_->setText(QStringLiteral("focus stays here"));
        layout->addWidget(field_);
        layout->addStretch();
    }
    QLineEdit* field() const { return field_; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        for (int x = 0; x < width(); x += 40) {
            painter.fillRect(x, 0, 20, height(), QColor(90, 130, 170));
            painter.fillRect(x + 20, 0, 20, height(), QColor(200, 120, 80));
        }
    }
    // Reports desktop coordinates rather than window ones, so that a click can be compared with
    // the bubble's printed position. Clicks on the text field go to the field and are not
    // reported.
    void mousePressEvent(QMouseEvent* event) override {
        const QPoint at = event->globalPosition().toPoint();
        deskSay(QStringLiteral("click behind %1 %2").arg(at.x()).arg(at.y()));
    }

private:
    QLineEdit* field_;
};

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("dark"), QStringLiteral("Dark mode.")});
    parser.addOption({QStringLiteral("contrast"), QStringLiteral("High contrast.")});
    parser.addOption({QStringLiteral("no-art"), QStringLiteral("No bubble art: clouds drawn in code.")});
    parser.addOption({QStringLiteral("at"), QStringLiteral("The cat's left edge."), QStringLiteral("x")});
    parser.addOption({QStringLiteral("walk"), QStringLiteral("The cat walks to and fro.")});
    parser.addOption({QStringLiteral("speech"), QStringLiteral("A speech bubble instead."), QStringLiteral("text")});
    parser.addOption({QStringLiteral("backdrop"), QStringLiteral("A window behind that reports clicks.")});
    parser.addOption({QStringLiteral("snooze"), QStringLiteral("Snooze minutes."), QStringLiteral("n")});
    parser.addOption({QStringLiteral("close-after"), QStringLiteral("Takes the bubble down after this many seconds."),
                      QStringLiteral("seconds")});
    parser.process(app);

    const auto bundle = ResourceBundle::locate();
    // Without a bundle the list is empty: no look is found and the cat is painted as a plain
    // block.
    const QStringList roots = bundle ? bundle->roots() : QStringList();
    DeskAppearance appearance(parser.isSet(QStringLiteral("dark")), parser.isSet(QStringLiteral("contrast")));
    const QRect screen = QGuiApplication::primaryScreen()->geometry();

    DeskBackdrop backdrop;
    if (parser.isSet(QStringLiteral("backdrop"))) {
        backdrop.setWindowTitle(QStringLiteral("backdrop"));
        backdrop.setGeometry(screen.adjusted(0, 0, 0, -40));
        backdrop.show();
        // The field gets the focus before the cat and the bubble appear, so that a bubble taking
        // it away would show.
        backdrop.activateWindow();
        backdrop.field()->setFocus();
    }

    // The stand-in cat wears a built-in look; its head is measured as the program does.
    CatHead head;
    CatHeadScan scan(head);
    CatPack look;
    QImage idle;
    // The first root that has the look wins. If none has it, look.source and idle both stay null,
    // which the scan call and the cat's painting each allow for.
    for (const QString& root : roots) {
        const QString folder = QDir(root).filePath(QStringLiteral("Cats/brown-tabby"));
        if (!QDir(folder).exists()) continue;
        look.source = std::make_shared<FolderPackSource>(folder);
        look.manifest.clips[QStringLiteral("idle")] = {{QStringLiteral("idle_000")}, 8, true, false};
        idle.load(QDir(folder).filePath(QStringLiteral("idle_000.png")));
        break;
    }
    bool headReady = false;
    // The callback only sets a flag; the loop further down waits for it before a bubble is shown.
    scan.applyLook(look.source ? &look : nullptr, [&] { headReady = true; });

    DeskCat cat(idle);
    const int side = 140;
    // The default puts the cat's left edge, not its middle, at the centre of the screen: 960 on a
    // screen 1920 wide.
    const int startX =
        parser.isSet(QStringLiteral("at")) ? parser.value(QStringLiteral("at")).toInt() : screen.width() / 2;
    cat.setGeometry(startX, screen.height() - side, side, side);
    // The rect this program asked for, kept apart from what Qt reports for the window. The
    // bubble's anchor is computed from it, so whatever moves the cat must update it too.
    cat.setProperty("placedAt", cat.geometry());
    cat.show();

    // The panels get plain pointers to these two objects, so both have to live until main ends.
    auto input = X11InputRegion::fromQt();
    auto windowing = X11OverlayWindowing::fromQt();
    BubblePanelEnvironment panels;
    panels.head = &head;
    panels.facingLeft = [&cat] { return cat.facingLeft; };
    panels.inputRegion = input.get();
    // Where this program put the cat, as the cat's owner knows it.
    panels.anchorFrame = [&cat]() -> std::optional<Rect> {
        // Read on each call, so the conversion follows a change of the screen's size.
        const QRectF primary = QGuiApplication::primaryScreen()->geometry();
        return ScreenSpace::toPoints(QRectF(cat.property("placedAt").toRect()), primary);
    };
    panels.windowing = windowing.get();

    // With --no-art only the library loses its roots; the cat keeps its look.
    BubbleArtLibrary library(parser.isSet(QStringLiteral("no-art")) ? QStringList() : roots, &appearance);
    DrawnBubbleFactory factory(library, &appearance, panels);
    BubbleStage stage;
    BubbleGate gate;
    AccessibilityAnnouncer announcer;
    // Built from pointers to the locals above, which therefore must be declared before the
    // controllers and outlive them. The panel environment is filled in completely before it is
    // passed on here.
    BubblePresenterServices services{&stage, &gate, &factory, &announcer, &appearance, panels, {}};
    ReminderBubbleController reminder(services, [&cat] { return &cat; });
    reminder.onAction = [](ReminderUserAction action, QUuid) {
        deskSay(QStringLiteral("answer ") + actionIdentifier(action));
    };
    SpeechBubbleController speech(BubbleKind::pet, services);

    // Loading ends in a callback, so the loop below handles events until both art and head are
    // ready. The flags are tested before the first wait, so a callback that has already run does
    // not leave it hanging.
    bool artReady = false;
    QElapsedTimer loading;
    loading.start();
    qint64 loadNs = 0;
    library.load([&] {
        artReady = true;
        // Taken inside the callback, so that waiting for the head scan afterwards does not count
        // as loading time.
        loadNs = loading.nsecsElapsed();
    });
    while (!artReady || !headReady) app.processEvents(QEventLoop::WaitForMoreEvents);
    QElapsedTimer showing;
    showing.start();

    if (parser.isSet(QStringLiteral("speech"))) {
        SpeechBubbleController::Request request;
        request.text = parser.value(QStringLiteral("speech"));
        request.duration = 3600;
        request.above = &cat;
        speech.show(request);
    } else {
        const qint64 snooze =
            parser.isSet(QStringLiteral("snooze")) ? parser.value(QStringLiteral("snooze")).toLongLong() : 5;
        reminder.show({QUuid::createUuid(), ReminderKind::stand}, QStringLiteral("Time to stand up for a moment."),
                      snooze);
    }
    // Covers the call to show alone, as the event loop has not run since and later painting is
    // left out.
    const qint64 showNs = showing.nsecsElapsed();
    // Nanoseconds become milliseconds with one decimal: 12340000 is printed as 12.3.
    deskSay(QStringLiteral("timing load_ms=%1 show_ms=%2").arg(loadNs / 1e6, 0, 'f', 1).arg(showNs / 1e6, 0, 'f', 1));
    // Fractions of a second work: 2.5 becomes 2500 ms. The lambda may hold references to main's
    // locals because it runs inside app.exec(), while they still exist.
    if (parser.isSet(QStringLiteral("close-after")))
        QTimer::singleShot(int(parser.value(QStringLiteral("close-after")).toDouble() * 1000), [&] {
            reminder.dismiss();
            speech.dismiss();
            deskSay(QStringLiteral("closed"));
        });
    // Only one of the controllers was asked to show something, so the first panel found is the
    // bubble. Null means that no bubble came up, which is reported as "shown nothing".
    QWidget* bubbleWindow = reminder.panel() ? reminder.panel()->window()
                            : speech.panel() ? speech.panel()->window()
                                             : nullptr;
    deskSay(bubbleWindow ? QStringLiteral("shown at %1 %2 size %3 %4")
                               .arg(bubbleWindow->x())
                               .arg(bubbleWindow->y())
                               .arg(bubbleWindow->width())
                               .arg(bubbleWindow->height())
                         : QStringLiteral("shown nothing"));

    QTimer::singleShot(1500, [&] {
        if (!bubbleWindow) return;
        // Prints the cat's place as Qt reports it next to the place it was given, so that a
        // difference between the two can be seen.
        deskSay(QStringLiteral("later cat (as Qt has it) %1 %2 placed %3 %4 bubble %5 %6")
                    .arg(cat.x())
                    .arg(cat.y())
                    .arg(cat.property("placedAt").toRect().x())
                    .arg(cat.property("placedAt").toRect().y())
                    .arg(bubbleWindow->x())
                    .arg(bubbleWindow->y()));
    });
    QTimer walk;
    int step = 3;
    if (parser.isSet(QStringLiteral("walk"))) {
        QObject::connect(&walk, &QTimer::timeout, [&] {
            QRect placed = cat.property("placedAt").toRect();
            // Turns before a step would cross an edge. On a screen 1920 wide, a cat 140 wide at x
            // 1779 has its right edge at 1918; 3 more is 1921, so step becomes -3 and the same
            // tick moves it to 1776.
            if (placed.x() + step < 0 || placed.right() + step > screen.width()) {
                step = -step;
                cat.facingLeft = step < 0;
                cat.update();
            }
            placed.translate(step, 0);
            // Stored before the move, so that anyone asking for the anchor while the window moves
            // gets the new place.
            cat.setProperty("placedAt", placed);
            cat.move(placed.topLeft());
        });
        // About 30 steps a second, or some 90 pixels.
        walk.start(33);
    }
    return app.exec();
}
