// Shows drawn speech bubbles made from the bundled art in one translucent window: the trail
// as drawn and mirrored, a short and a long line. Usage: bubblegallery [--dark] [--reduced]
// [--backdrop] [--leave-after SECONDS]

#include "Bubbles/BubbleArtLibrary.h"
#include "Bubbles/BubbleLayout.h"
#include "Bubbles/BubbleText.h"
#include "Bubbles/BubbleTextLayout.h"
#include "Bubbles/CloudLayout.h"
#include "Bubbles/DrawnBubbleView.h"
#include "Platform/ResourceBundle.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QPainter>
#include <QTimer>
#include <QWidget>
#include <cstdio>

using namespace whiskerly;

namespace {

// Draws one line of text inside a bubble. The text is wrapped and measured once in the
// constructor, and later paints reuse layout_, so a resize moves the text but does not wrap it
// again.
class GalleryText final : public QWidget {
public:
    GalleryText(QString text, double fontScale, double wrapWidth, bool dark)
        : layout_(text, CloudLayout::textFont(fontScale), wrapWidth), dark_(dark) {
        setAttribute(Qt::WA_TranslucentBackground);
    }

protected:
    // Centres the text block vertically from its measured height: a block 40 high in a widget 100
    // high starts at 30. A block taller than the widget gets a negative top and is cut equally
    // above and below. The horizontal placement is left to the layout, which gets the full width.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        const double top = (height() - layout_.size().height()) / 2;
        layout_.draw(painter, QPointF(0, top), width(), dark_ ? QColor(242, 246, 255) : QColor(35, 57, 91));
    }

private:
    BubbleTextLayout layout_;
    bool dark_;
};

// Builds one bubble in two steps: BubbleLayout picks the font scale and text width by measuring
// trial layouts, then the text widget is made with exactly those results.
DrawnBubbleView* galleryBubble(const DrawnBubbleTheme& theme, const QString& line, bool dark, MotionLevel motion,
                               DrawnBubbleView::TailSide side, QWidget* parent) {
    const QString plain = BubbleText::plain(line);
    // The trial uses the same layout class, font source and plain text as GalleryText. If the two
    // drifted apart, the bubble would be sized for text other than the text painted in it.
    const BubbleFit fit = BubbleLayout::fit(theme.spec.textRect, 0, 0, [&plain](double width, double fontScale) {
        const BubbleTextLayout layout(plain, CloudLayout::textFont(fontScale), width);
        return Size{layout.size().width(), layout.size().height()};
    });
    auto* text = new GalleryText(plain, fit.fontScale, fit.textWidth, dark);
    return new DrawnBubbleView(theme, fit, motion, DrawnBubbleView::Float::floats, BubbleTrail::aimed, side, text,
                               parent);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QCommandLineParser parser;
    parser.addOption({QStringLiteral("dark"), QStringLiteral("The dark art.")});
    parser.addOption({QStringLiteral("reduced"), QStringLiteral("Reduced motion.")});
    parser.addOption({QStringLiteral("backdrop"), QStringLiteral("A striped window behind, to see through the bubbles.")});
    parser.addOption({QStringLiteral("leave-after"), QStringLiteral("Plays the leave after this many seconds."),
                      QStringLiteral("seconds")});
    parser.process(app);
    const bool dark = parser.isSet(QStringLiteral("dark"));
    const auto bundle = ResourceBundle::locate();
    if (!bundle) {
        std::fprintf(stderr, "bubblegallery: no resources\n");
        return 1;
    }
    BubbleArtLibrary library(bundle->roots(), nullptr);
    // The load reports through a callback, so main turns the event loop by hand until the flag
    // flips. WaitForMoreEvents sleeps between events instead of spinning.
    bool loaded = false;
    library.load([&] { loaded = true; });
    while (!loaded) app.processEvents(QEventLoop::WaitForMoreEvents);
    const auto theme = library.theme(dark ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light);
    if (!theme) {
        std::fprintf(stderr, "bubblegallery: no bubble art\n");
        return 1;
    }
    const MotionLevel motion = parser.isSet(QStringLiteral("reduced")) ? MotionLevel::reduced : MotionLevel::full;

    QWidget backdrop;
    if (parser.isSet(QStringLiteral("backdrop"))) {
        backdrop.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnBottomHint);
        backdrop.setGeometry(0, 0, 900, 500);
        QPalette stripes;
        QPixmap tile(40, 40);
        tile.fill(QColor(90, 130, 170));
        // The painter is a temporary that ends with this statement, so the tile is finished before
        // the brush takes it. Filling the left 20 of 40 pixels gives upright stripes 20 wide when
        // the tile repeats.
        QPainter(&tile).fillRect(0, 0, 20, 40, QColor(200, 120, 80));
        stripes.setBrush(QPalette::Window, QBrush(tile));
        backdrop.setPalette(stripes);
        backdrop.setAutoFillBackground(true);
        backdrop.show();
        // Mapped and stacked before the bubbles come.
        QElapsedTimer settle;
        settle.start();
        while (settle.elapsed() < 300) app.processEvents(QEventLoop::AllEvents, 20);
    }
    QWidget window;
    window.setWindowFlags(Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint);
    window.setAttribute(Qt::WA_TranslucentBackground);
    window.setObjectName(QStringLiteral("qa.bubble"));
    auto* first = galleryBubble(*theme, QStringLiteral("Time to stand up for a moment 🐱"), dark, motion,
                                DrawnBubbleView::TailSide::asDrawn, &window);
    auto* second = galleryBubble(*theme,
                                 QStringLiteral("You did three stretches today. A sip of water and a little walk "
                                                "would round it off nicely."),
                                 dark, motion, DrawnBubbleView::TailSide::mirrored, &window);
    first->move(10, 10);
    // Leaves 10 pixels around the pair and 20 between them. With widths 200 and 300 the second
    // bubble starts at 230 and ends at 530, in a window 540 wide.
    second->move(first->width() + 30, 10);
    window.resize(first->width() + second->width() + 40, std::max(first->height(), second->height()) + 20);
    window.move(40, 40);
    window.show();
    // The two fractions mirror each other (1 - 0.72 = 0.28), to match the mirrored tail side of
    // the second bubble.
    first->aimTrail(first->width() * 0.72);
    second->aimTrail(second->width() * 0.28);
    // A zero timer fires once app.exec is running, so the show starts after the window has been
    // shown and the trails aimed.
    QTimer::singleShot(0, first, &DrawnBubbleView::playShow);
    QTimer::singleShot(0, second, &DrawnBubbleView::playShow);
    if (parser.isSet(QStringLiteral("leave-after"))) {
        // Fractions work, so 1.5 becomes 1500 ms. Text that is not a number converts to 0 and
        // starts the leave at once.
        const int ms = int(parser.value(QStringLiteral("leave-after")).toDouble() * 1000);
        QTimer::singleShot(ms, &window, [first, second] {
            first->playLeave([] {});
            second->playLeave([] { std::printf("left\n"); });
        });
    }
    std::printf("shown %dx%d\n", window.width(), window.height());
    // Flushed before the event loop takes over, so a script reading through a pipe gets the size
    // while the window is still open.
    std::fflush(stdout);
    return app.exec();
}
