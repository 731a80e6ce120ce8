// The yardstick for drawing costs: the cheapest honest animation Qt can show on the desktop.
// A 200 x 200 frameless translucent window on top, eight pre-rendered 160 x 160 frames cycled by
// a precise timer, each paint a clear and one pixmap, the window never moving.
#include <QApplication>
#include <QCommandLineParser>
#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <vector>

namespace {

// The constructor draws the whole cycle up front, so an animation step costs only an index change
// and a repaint. Each timer tick advances index_ and asks for an update, and paintEvent later
// copies the frame index_ names at that moment. main runs the event loop around one window and
// prints its paint count at the end.
class ReferenceWindow : public QWidget {
public:
    explicit ReferenceWindow(int fps) {
        setWindowFlags(Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus);
        setAttribute(Qt::WA_TranslucentBackground);
        setAttribute(Qt::WA_ShowWithoutActivating);
        setObjectName(QStringLiteral("qa.reference"));
        resize(200, 200);
        for (int i = 0; i < 8; ++i) {
            QPixmap frame(160, 160);
            frame.fill(Qt::transparent);
            QPainter p(&frame);
            p.setRenderHint(QPainter::Antialiasing);
            QRadialGradient gradient(80, 80 - i * 3, 60);
            gradient.setColorAt(0, QColor(250, 170, 90));
            gradient.setColorAt(1, QColor(200, 110, 40, 200));
            p.setBrush(gradient);
            p.setPen(Qt::NoPen);
            // The top edge drops 2 per frame as the height shrinks by 2, so the bottom stays at
            // 140: frame 0 spans 30 to 140, frame 7 spans 44 to 140.
            p.drawEllipse(QRectF(20, 30 + i * 2, 120, 110 - i * 2));
            frames_.push_back(frame);
        }
        timer_.setTimerType(Qt::PreciseTimer);
        // Whole milliseconds: 30 gives 33 ms, 4 gives 250 ms. fps must not be zero.
        timer_.setInterval(1000 / fps);
        connect(&timer_, &QTimer::timeout, this, [this] {
            index_ = (index_ + 1) % int(frames_.size());
            // Qt may merge pending updates, so painted_ can differ from the number of ticks.
            update();
        });
        timer_.start();
    }
    int painted() const { return painted_; }

protected:
    void paintEvent(QPaintEvent*) override {
        ++painted_;
        QPainter p(this);
        // Source mode overwrites the old pixels with transparency; blending transparent over them
        // would leave the previous frame visible.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        p.fillRect(rect(), Qt::transparent);
        p.setCompositionMode(QPainter::CompositionMode_SourceOver);
        p.drawPixmap(20, 20, frames_[std::size_t(index_)]);
    }

private:
    std::vector<QPixmap> frames_;
    QTimer timer_;
    int index_ = 0;
    int painted_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
    // Must precede QApplication, which picks its platform plugin when constructed; a value already
    // set wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "xcb");
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addHelpOption();
    QCommandLineOption fps(QStringLiteral("fps"), QStringLiteral("Frames per second (30 or 4)."), QStringLiteral("n"),
                           QStringLiteral("30"));
    QCommandLineOption seconds(QStringLiteral("seconds"), QStringLiteral("Quit after this many seconds (0: never)."),
                               QStringLiteral("s"), QStringLiteral("0"));
    parser.addOption(fps);
    parser.addOption(seconds);
    parser.process(app);
    // Text that is not a number parses as 0, which the lower bound turns into 1.
    ReferenceWindow window(std::max(1, parser.value(fps).toInt()));
    window.move(40, 40);
    window.show();
    if (const int limit = parser.value(seconds).toInt(); limit > 0)
        QTimer::singleShot(limit * 1000, &app, &QApplication::quit);
    const int code = app.exec();
    std::fprintf(stderr, "frames painted: %d\n", window.painted());
    return code;
}
