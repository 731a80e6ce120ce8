/*
 * Builds a single tall column of sample components, each group in a state worth looking at, for
 * one appearance. The constructor does all the work: it sets the appearance and spotlight on the
 * pane, then adds the groups from top to bottom. The helpers above it wrap a group in a caption,
 * line widgets up in a row, or prepare a ring or button. Widgets are created without a parent and
 * get one when a layout takes them in, so whatever a helper returns has to be placed in a layout.
 */
#include "GalleryPane.h"

#include "Theme/AdaptiveStack.h"
#include "Theme/CatGroundShadow.h"
#include "Theme/IconBadge.h"
#include "Theme/PawsMark.h"
#include "Theme/PillButton.h"
#include "Theme/ProgressRing.h"
#include "Theme/ReminderTile.h"
#include "Theme/SettingRow.h"
#include "Theme/SettingsSection.h"
#include "Theme/StreakMark.h"
#include "Theme/Symbol.h"
#include "Theme/ThemeCard.h"
#include "Theme/ThemeEnvironment.h"
#include "Theme/ThemeText.h"
#include "Theme/TintedBar.h"
#include "Theme/VolumeControl.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace whiskerly::gallery {

namespace {

// A stand-in picture under cards that lie over art.
class GalleryArt final : public QWidget {
public:
    using QWidget::QWidget;

protected:
    // The gradient runs from the top left corner to the bottom right. The ellipse is as tall as
    // the widget but starts at 60% of its height, so only its upper part shows as a hill: at a
    // height of 120 it spans 72 to 192. The 40 extra pixels on either side push its narrow ends
    // out of view.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        QLinearGradient sky(0, 0, width(), height());
        sky.setColorAt(0, QColor(0x6A, 0x8F, 0xD8));
        sky.setColorAt(1, QColor(0xE8, 0x82, 0x3C));
        painter.fillRect(rect(), sky);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0x2E, 0x7D, 0x32));
        painter.drawEllipse(QRectF(-40, height() * 0.6, width() + 80, height()));
    }
};

// A cat stand-in standing on its ground shadow.
class GalleryCat final : public QWidget {
public:
    // The widget's size is rounded to whole pixels, while size_ keeps the exact value for the
    // shadow.
    explicit GalleryCat(double size, QWidget* parent = nullptr) : QWidget(parent), size_(size) {
        setFixedSize(qRound(size), qRound(size));
    }

protected:
    // The shadow goes first so that the paw lies over it. At size 64 the paw's box starts at 12.8,
    // 7.68 and is 38.4 square, which leaves the lower 28% of the frame free beneath it. The accent
    // is resolved against this widget at each paint, not stored.
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        CatGroundShadow::paint(painter, frame, size_);
        Symbol::paint(painter, QStringLiteral("pawprint.fill"),
                      QRectF(frame.width() * 0.2, frame.height() * 0.12, frame.width() * 0.6, frame.height() * 0.6),
                      Theme::accent.resolve(this));
    }

private:
    double size_;
};

// Adding the content to the column makes the new box its parent, so the caller only has to place
// the box.
QWidget* galleryTitled(const QString& title, QWidget* content) {
    auto* box = new QWidget;
    auto* column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(6);
    column->addWidget(new ThemeLabel(title, TextStyle::caption, Theme::textSecondary));
    column->addWidget(content);
    return box;
}

// The closing stretch takes up spare width, which keeps the children packed to the left instead of
// spread across the pane.
QWidget* galleryRow(std::initializer_list<QWidget*> children, int spacing = 12) {
    auto* box = new QWidget;
    auto* line = new QHBoxLayout(box);
    line->setContentsMargins(0, 0, 0, 0);
    line->setSpacing(spacing);
    for (QWidget* child : children) line->addWidget(child, 0, Qt::AlignVCenter);
    line->addStretch(1);
    return box;
}

// The symbol is looked up by the numeric value of the kind, so the array must keep the order of
// ReminderKind and grow with it; a value beyond the third entry would read past the end. An empty
// goal is distinct from a goal of 0 and is what the "Off" ring passes. The other rings show 1 of
// 4, 3 of 4 and, past the goal, 9 of 8.
ProgressRing* galleryRing(ReminderKind kind, const QString& title, int done, std::optional<int> goal, bool stacked, bool large,
                     std::optional<QString> detail = std::nullopt) {
    static const QString symbols[] = {QStringLiteral("figure.stand"), QStringLiteral("figure.flexibility"),
                                      QStringLiteral("drop.fill")};
    return new ProgressRing({title, symbols[int(kind)], Theme::color(kind), done, goal, stacked, large, detail});
}

// Returns the button it was given, so a pressed sample can be written inline in a row's list.
PillButton* galleryPressed(PillButton* button) {
    button->setDown(true);
    return button;
}

}  // namespace

GalleryPane::GalleryPane(bool dark, const QString& spotlight, QWidget* parent) : ThemeBackground(parent) {
    // Both values are set on this pane and not on the application, which is what lets a light and
    // a dark pane stand side by side in one window.
    ThemeEnvironment::set(this, ThemeEnvironment::appearance, dark ? ThemeEnvironment::dark : ThemeEnvironment::light);
    ThemeEnvironment::set(this, ThemeEnvironment::spotlight, spotlight);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(24, 20, 24, 24);
    column->setSpacing(14);
    column->addWidget(new PageHeader(dark ? QStringLiteral("Dark") : QStringLiteral("Light")));

    // Cards: plain, over a picture, and a caption that wraps.
    {
        auto* plain = new ThemeCard(16);
        plain->contentLayout()->addWidget(new CardTitle(QStringLiteral("Today")));
        plain->contentLayout()->addWidget(new CardCaption(
            QStringLiteral("A caption that is longer than its card is wide wraps over several lines and is never cut.")));
        auto* art = new GalleryArt;
        art->setFixedHeight(120);
        auto* artLayout = new QVBoxLayout(art);
        artLayout->setContentsMargins(12, 12, 12, 12);
        // The flag is set on the picture, not on the card, so it belongs to this branch of the
        // widget tree and the plain card beside it stays outside.
        ThemeEnvironment::set(art, ThemeEnvironment::cardOverArt, true);
        auto* over = new ThemeCard(12);
        over->contentLayout()->addWidget(new CardTitle(QStringLiteral("Over art")));
        auto* streak = new ThemeLabel(QStringLiteral("4-day streak"), TextStyle::callout, Theme::accentText);
        legibleTint(streak);
        over->contentLayout()->addWidget(streak);
        artLayout->addWidget(over);
        auto* cards = new QWidget;
        auto* line = new QHBoxLayout(cards);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(12);
        // Equal stretch factors give both halves the same share of the width, whatever their
        // contents ask for.
        line->addWidget(plain, 1);
        line->addWidget(art, 1);
        column->addWidget(galleryTitled(QStringLiteral("Cards"), cards));
    }

    // Rings.
    column->addWidget(galleryTitled(QStringLiteral("Progress rings"),
                             galleryRow({galleryRing(ReminderKind::stand, QStringLiteral("Stand"), 1, 4, true, false),
                                  galleryRing(ReminderKind::stretch, QStringLiteral("Stretch"), 3, 4, false, false,
                                         QStringLiteral("in 20 min")),
                                  galleryRing(ReminderKind::water, QStringLiteral("Water"), 9, 8, false, true),
                                  galleryRing(ReminderKind::stand, QStringLiteral("Off"), 0, std::nullopt, true, false)},
                                 18)));

    // Bars at 0, 0.001, 0.5 and 1.7.
    {
        auto* bars = new QWidget;
        auto* grid = new QVBoxLayout(bars);
        grid->setContentsMargins(0, 0, 0, 0);
        grid->setSpacing(6);
        // 0.001 is barely above empty and 1.7 is well past full, so the two ends of the range are
        // on view beside an ordinary half.
        for (const double f : {0.0, 0.001, 0.5, 1.7}) grid->addWidget(new TintedBar(f, Theme::accent, 8));
        column->addWidget(galleryTitled(QStringLiteral("Tinted bars: 0, 0.001, 0.5, 1.7"), bars));
    }

    // Buttons, each also pressed.
    {
        auto* chipOn = new PillButton(PillStyle::smallSecondaryPill, QStringLiteral("25 min"));
        // Both chips get the same two colours and differ only in the flag, so any visible
        // difference between them comes from the selection state.
        chipOn->setSelection(true, Theme::textPrimary, Theme::card);
        auto* chipOff = new PillButton(PillStyle::smallSecondaryPill, QStringLiteral("50 min"));
        chipOff->setSelection(false, Theme::textPrimary, Theme::card);
        // The title is empty because this button carries a symbol alone, set on the next line.
        auto* round = new PillButton(PillStyle::roundAccent, QString());
        round->setSymbol(QStringLiteral("pawprint.fill"), 16);
        column->addWidget(galleryTitled(QStringLiteral("Buttons (each second one pressed)"),
                                 galleryRow({new PillButton(PillStyle::pill, QStringLiteral("Start")),
                                      galleryPressed(new PillButton(PillStyle::pill, QStringLiteral("Start"))),
                                      new PillButton(PillStyle::secondaryPill, QStringLiteral("Later")),
                                      galleryPressed(new PillButton(PillStyle::secondaryPill, QStringLiteral("Later"))),
                                      new PillButton(PillStyle::smallPill, QStringLiteral("Done")), chipOn, chipOff,
                                      round},
                                     8)));
    }

    // Tiles, badges, paws, streak marks, ground shadow.
    {
        auto* compact = new ReminderTile(ReminderKind::water, QStringLiteral("Water"), QStringLiteral("in 25 min"), true);
        auto* regular = new ReminderTile(ReminderKind::stretch, QStringLiteral("Stretch"), QStringLiteral("Due now"), false);
        // The same fixed width for both tiles makes the compact and regular forms comparable, as
        // neither can widen to suit its text.
        compact->setFixedWidth(150);
        regular->setFixedWidth(150);
        auto* icons = new QWidget;
        auto* iconColumn = new QVBoxLayout(icons);
        iconColumn->setContentsMargins(0, 0, 0, 0);
        auto* one = new IconRow(QStringLiteral("flame.fill"), Theme::accent);
        one->contentLayout()->addWidget(new ThemeLabel(QStringLiteral("Focus streak"), TextStyle::body, Theme::textPrimary));
        // The symbol name is meant to be unknown. With a valid row directly above, a lost icon
        // space would show at once as text that no longer lines up.
        auto* two = new IconRow(QStringLiteral("no.such.symbol"), Theme::level);
        two->contentLayout()->addWidget(new ThemeLabel(QStringLiteral("Unknown symbol keeps its space"), TextStyle::body,
                                                       Theme::textPrimary));
        iconColumn->addWidget(one);
        iconColumn->addWidget(two);
        auto* marks = new QWidget;
        auto* markLine = new QHBoxLayout(marks);
        markLine->setContentsMargins(0, 0, 0, 0);
        // Bottom alignment stands the three sizes and the badges after them on one line, although
        // their heights differ.
        for (const double scale : {1.0, 2.0, 4.0}) {
            auto* paws = new PawsMark(scale);
            markLine->addWidget(paws, 0, Qt::AlignBottom);
        }
        for (const StreakMark mark : {StreakMark::focus, StreakMark::healthy}) {
            auto* badge = new IconBadge(StreakMarks::symbol(mark), StreakMarks::color(mark));
            markLine->addWidget(badge, 0, Qt::AlignBottom);
        }
        column->addWidget(galleryTitled(QStringLiteral("Tiles, icon rows, paw marks, ground shadow"),
                                 galleryRow({compact, regular, icons, marks, new GalleryCat(64)}, 14)));
    }

    // A section that the spotlight points at, with its rows.
    {
        // The second argument is the section's identifier, and it has to equal the spotlight
        // string given to the pane for the two to match. The gallery's main passes
        // "gallery.sounds" to both panes, so a change here needs the same change there.
        auto* section = new SettingsSection(QStringLiteral("Sounds"), QStringLiteral("gallery.sounds"));
        // The menu's shown text and its marked choice are set separately, so the two strings must
        // be kept the same by hand.
        auto* tone = new ValueMenu(QStringLiteral("Gentle chime"));
        tone->addChoice(QStringLiteral("Gentle chime"), 0, true);
        tone->addChoice(QStringLiteral("Meow"), 1, false);
        section->contentLayout()->addWidget(new SettingRow(QStringLiteral("Reminder sound"), tone));
        section->contentLayout()->addWidget(new SwitchRow(QStringLiteral("Cheer sound"), true));
        auto* narrow = new SettingRow(QStringLiteral("A title too long to share its line with the control"),
                                      new ValueMenu(QStringLiteral("Every 45 minutes")));
        // The cap holds the row narrow even in a wide pane; without it the long title could find
        // room beside its control and the case would not appear.
        narrow->setMaximumWidth(260);
        section->contentLayout()->addWidget(narrow);
        // The two controls differ in value and in both flags, so each flag is seen off and on.
        section->contentLayout()->addWidget(new VolumeControl(0.506, false, false));
        section->contentLayout()->addWidget(new VolumeControl(0.4, true, true));
        column->addWidget(section);
    }

    // Adaptive stacks: one wide, one narrow (its wide-only piece hidden).
    {
        auto* stacks = new QWidget;
        auto* stackColumn = new QVBoxLayout(stacks);
        stackColumn->setContentsMargins(0, 0, 0, 0);
        // These widths are only announced through the environment; neither holder is resized to
        // them. With the breakpoint at 700, 900 falls on the wide side and 500 on the narrow side,
        // so both arrangements show in the same pane however large the window is.
        for (const double width : {900.0, 500.0}) {
            auto* holder = new QWidget;
            ThemeEnvironment::set(holder, ThemeEnvironment::pageContentWidth, width);
            auto* holderLayout = new QVBoxLayout(holder);
            holderLayout->setContentsMargins(0, 0, 0, 0);
            auto* stack = new AdaptiveStack(700, 8, holder);
            for (const QString& text : {QStringLiteral("First"), QStringLiteral("Second")}) {
                auto* card = new ThemeCard(8);
                card->contentLayout()->addWidget(new ThemeLabel(text, TextStyle::callout, Theme::textPrimary));
                card->setFixedWidth(110);
                stack->addWidget(card);
            }
            auto* art = new ThemeCard(8);
            art->contentLayout()->addWidget(new ThemeLabel(QStringLiteral("Wide only"), TextStyle::callout, Theme::accentText));
            art->setFixedWidth(110);
            // The wrapped card is added to both stacks alike. The loop never decides whether it
            // shows; that follows from the width set on the holder.
            stack->addWidget(new WideOnly(art));
            holderLayout->addWidget(stack);
            stackColumn->addWidget(holder);
        }
        // No padding and zero margins hand the note the whole 220 by 96 area, as an empty chart
        // would.
        auto* empty = new ThemeCard(0);
        empty->setFixedSize(220, 96);
        empty->contentLayout()->setContentsMargins(0, 0, 0, 0);
        empty->contentLayout()->addWidget(new ChartEmptyNote(QStringLiteral("Nothing yet today. Breaks you take show up here.")));
        column->addWidget(galleryTitled(QStringLiteral("Adaptive stacks at 900 and 500 (breakpoint 700); empty chart"),
                                 galleryRow({stacks, empty}, 16)));
    }
    // Takes the height left over, so the groups stay at the top with even gaps when the window is
    // taller than they need.
    column->addStretch(1);
}

}  // namespace whiskerly::gallery
