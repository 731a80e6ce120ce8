/*
 * Builds one tall column of art in a scroll area and paints the themed backdrop behind it. The
 * constructor does nearly all the work: it fixes the pane's appearance, then fills three grids
 * with captioned cells from small tables and a list of scenes. Each cell is a picture slot above
 * its name. The backdrop shows because the viewport and the content widget leave their own
 * backgrounds unfilled, and paintEvent draws it underneath them.
 */
#include "ArtGalleryPane.h"

#include "Dashboard/HomeScene.h"
#include "Theme/AnimatedArtSlot.h"
#include "Theme/ArtLibrary.h"
#include "Theme/ArtSlot.h"
#include "Theme/BrandFont.h"
#include "Theme/OverlayScrollers.h"
#include "Theme/PageArt.h"
#include "Theme/TextStyle.h"
#include "Theme/Theme.h"
#include "Theme/ThemeBackground.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"

#include <QGridLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>
#include <QtMath>

namespace whiskerly::gallery {

namespace {

// Draws the wordmark at one size in the text colour.
class WordmarkView final : public QWidget {
public:
    // The widget is one font size wider than the text and a fifth taller than the line height,
    // both rounded up so that fractional metrics never clip the letters. At size 28 that leaves 28
    // pixels of spare width.
    WordmarkView(double size, QWidget* parent) : QWidget(parent), size_(size) {
        const QFontMetricsF metrics(BrandFont::wordmarkFont(size));
        setFixedSize(qCeil(metrics.horizontalAdvance(QStringLiteral("Mewtide")) + size), qCeil(metrics.height() * 1.2));
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Theme::textPrimary.resolve(this));
        // The y value is the font's ascent, where a baseline must lie for the text to start at the
        // widget's top edge.
        BrandFont::paintWordmark(painter, QPointF(0, QFontMetricsF(BrandFont::wordmarkFont(size_)).ascent()), size_,
                                 Theme::appearance(this));
    }

private:
    double size_;
};

// One table row: the name is both the key given to the slot and the caption under it, and the size
// is in points.
struct GalleryStill {
    const char* name;
    QSizeF points;
};

// Half the largest use of each still, so that both panes fit a screen.
const GalleryStill galleryStills[] = {
    {"home-hero", {300, 200}},    {"popover-cat", {120, 90}},       {"empty-state", {120, 90}},
    {"suggestion-cat", {130, 130}}, {"encourage-cat", {170, 134}},  {"reminder-stand", {160, 140}},
    {"reminder-stretch", {160, 140}}, {"reminder-water", {160, 140}},
};

QLabel* caption(const QString& text, QWidget* parent) {
    auto* label = new ThemeLabel(text, TextStyle::caption, Theme::textSecondary, parent);
    label->setAlignment(Qt::AlignHCenter);
    return label;
}

}  // namespace

ArtGalleryPane::ArtGalleryPane(bool dark, QWidget* parent) : QWidget(parent) {
    // Set before any child exists, so the widgets below are created inside a pane that already has
    // its appearance.
    ThemeEnvironment::set(this, ThemeEnvironment::appearance, dark ? ThemeEnvironment::dark : ThemeEnvironment::light);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    auto* scroll = new QScrollArea(this);
    scroll->setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, and scrolling starts when its minimum size no
    // longer fits.
    scroll->setWidgetResizable(true);
    scroll->viewport()->setAutoFillBackground(false);
    OverlayScrollers::apply(scroll);
    outer->addWidget(scroll);

    // Has no parent yet; setWidget at the end hands it to the scroll area, which then owns it.
    auto* content = new QWidget;
    content->setAutoFillBackground(false);
    auto* column = new QVBoxLayout(content);
    column->setContentsMargins(20, 16, 20, 20);
    column->setSpacing(12);
    auto* title = new ThemeLabel(dark ? QStringLiteral("Dark") : QStringLiteral("Light"), TextStyles::font(TextStyle::title3, QFont::DemiBold),
                                 Theme::textPrimary, content);
    column->addWidget(title);
    column->addWidget(new WordmarkView(28, content));

    auto* stills = new QGridLayout;
    stills->setSpacing(10);
    int i = 0;
    for (const GalleryStill& still : galleryStills) {
        auto* cell = new QVBoxLayout;
        cell->addWidget(new ArtSlot(QString::fromLatin1(still.name), ArtLibrary::appIcon(), still.points), 0, Qt::AlignHCenter);
        cell->addWidget(caption(QString::fromLatin1(still.name), content));
        // Four to a row, filled from the left: the sixth still has i = 5 and lands in row 1,
        // column 1.
        stills->addLayout(cell, i / 4, i % 4);
        ++i;
    }
    // Slots created without a parent become children of content here, when their grid joins a
    // layout that is installed on a widget.
    column->addLayout(stills);

    // The animations as their pages show them; the focus page's pair at half size.
    auto* animations = new QGridLayout;
    animations->setSpacing(10);
    struct PageRow {
        const char* name;
        double maxHeight;
        double fps;
    };
    const PageRow pages[] = {{"activity-cat", 84, 3}, {"settings-cat", 170, 3}, {"schedule-cat", 190, 3}, {"about-cat", 180, 4}};
    i = 0;
    for (const PageRow& page : pages) {
        auto* cell = new QVBoxLayout;
        cell->addWidget(new PageArt(QString::fromLatin1(page.name), page.maxHeight, page.fps, content), 0, Qt::AlignHCenter);
        cell->addWidget(caption(QString::fromLatin1(page.name), content));
        // The pages take row 0 and the focus pair below takes row 1 of the same grid, so the two
        // rows share column widths.
        animations->addLayout(cell, 0, i++);
    }
    i = 0;
    for (const auto& [name, size] : {std::pair{"focus-sleep", QSizeF(220, 187)}, std::pair{"focus-awake", QSizeF(240, 172)}}) {
        auto* cell = new QVBoxLayout;
        cell->addWidget(new AnimatedArtSlot(QString::fromLatin1(name), ArtLibrary::appIcon(), size, 5, 2,
                                            ArtSlot::FallbackPlacement::asIs, content),
                        0, Qt::AlignHCenter);
        cell->addWidget(caption(QString::fromLatin1(name), content));
        animations->addLayout(cell, 1, i++);
    }
    column->addLayout(animations);

    // The scenes as banners, in the order of the day.
    auto* scenes = new QGridLayout;
    scenes->setSpacing(8);
    i = 0;
    for (const HomeScene scene : HomeScenes::allCases) {
        auto* cell = new QVBoxLayout;
        cell->addWidget(new ArtSlot(QString(), QImage(), QSizeF(150, 84), scene, ArtSlot::Layout::filled));
        cell->addWidget(caption(toString(scene), content));
        // Five to a row: i = 6 gives row 1, column 1.
        scenes->addLayout(cell, i / 5, i % 5);
        ++i;
    }
    column->addLayout(scenes);
    // Takes up spare height, so the grids stay together at the top of a tall window.
    column->addStretch(1);
    // The layout has to be in place before the widget is handed over, and this call turns the
    // widget's background filling on again.
    scroll->setWidget(content);
    // The scroll area fills its widget with the palette; the pane's backdrop shows instead.
    content->setAutoFillBackground(false);
}

void ArtGalleryPane::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    ThemeBackground::paint(painter, rect(), this);
}

}  // namespace whiskerly::gallery
