/*
 * Checks how the settings widgets turn plain values into arcs, labels, tooltips and callbacks. The
 * early tests call static helpers or build one row directly, while the picker tests share
 * PickerWorld. There a test fills the badge and removal containers, passes properties() to the
 * picker's apply, and then reads the tiles. Clicks travel the other way, through the callbacks
 * into the selected, removed and updated lists. Hover is driven by calling tileEntered and
 * tileLeft, so the order of those calls is part of what is tested.
 */
#include "Settings/AsideRow.h"
#include "Settings/CatPickerView.h"
#include "Settings/CustomCatFileFilter.h"
#include "Settings/DownloadRing.h"
#include "Settings/TrashBadgeButton.h"
#include "Settings/UpdateBadgeButton.h"
#include "Theme/SettingRow.h"
#include "Theme/ThemeSwitch.h"

#include <QDir>
#include <QMenu>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

// The arc and the label treat the same value differently. The arc is held between 0.03 and 1, so
// 0.004 still draws a visible stub and 1.5 closes the ring. The label is rounded but not limited:
// 0.425 reads 43 percent, 1.5 reads 150 and -0.2 reads -20. NaN has to be caught in both, giving
// the 0.03 stub and 0 percent.
TEST(DownloadRing, ArcAndLabelForEachValue) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double value;
        double arc;
        const char* label;
    } cases[] = {
        {0.004, 0.03, "Downloading, 0 percent"},  {0.425, 0.425, "Downloading, 43 percent"},
        {0.996, 0.996, "Downloading, 100 percent"}, {1.5, 1, "Downloading, 150 percent"},
        {nan, 0.03, "Downloading, 0 percent"},    {-0.2, 0.03, "Downloading, -20 percent"},
        {0, 0.03, "Downloading, 0 percent"},
    };
    for (const auto& c : cases) {
        EXPECT_DOUBLE_EQ(DownloadRing::arcFraction(c.value), c.arc) << c.value;
        EXPECT_EQ(DownloadRing::accessibleLabel(c.value), c.label) << c.value;
    }
    // The adding tile has its own wording but needs the same guard against NaN.
    EXPECT_EQ(AddingCatTile::accessibleLabel(0.5), "Adding your cat, 50 percent");
    EXPECT_EQ(AddingCatTile::accessibleLabel(nan), "Adding your cat, 0 percent");
}

TEST(AsideRow, LabelsUseAFullStopInEveryLocale) {
    // A default-constructed QLocale copies the current default, so this must come before
    // setDefault for the last line to restore it. The default is shared by the whole process, and
    // the checks in between are non-fatal, so a failed one still reaches the restore.
    const QLocale before;
    // German writes a decimal comma, so a label formatted through the default locale would give
    // "1,5 s" and fail here.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    EXPECT_EQ(AsideRow::label(1.0), "1 s");
    EXPECT_EQ(AsideRow::label(1.5), "1.5 s");
    EXPECT_EQ(AsideRow::label(2.5), "2.5 s");
    EXPECT_EQ(AsideRow::label(5.0), "5 s");
    QLocale::setDefault(before);
}

TEST(AsideRow, TheDelayLineFollowsTheSwitch) {
    AsideRow row(QStringLiteral("cursorarrow"), Theme::accent, QStringLiteral("Move away from my pointer"),
                 QStringLiteral("caption"), QStringLiteral("After"), false, 2.5);
    // With the switch off the delay line is disabled, yet its menu still shows the stored 2.5
    // seconds.
    EXPECT_FALSE(row.delayLine()->isEnabled());
    EXPECT_EQ(row.delayMenu()->value(), "2.5 s");
    EXPECT_EQ(row.delayMenu()->accessibleName(), "Move away from my pointer: after");
    ASSERT_NE(row.delayMenu()->menu(), nullptr);
    const auto actions = row.delayMenu()->menu()->actions();
    // Nine entries from 1 s to 5 s fit half-second steps: (5 - 1) / 0.5 + 1 = 9.
    ASSERT_EQ(actions.size(), 9);
    EXPECT_EQ(actions.front()->text(), "1 s");
    EXPECT_EQ(actions.back()->text(), "5 s");
    // Starts empty so that a callback that never ran can be told apart from one that reported
    // false.
    std::optional<bool> toggled;
    row.onToggled = [&](bool on) { toggled = on; };
    row.toggle()->click();
    EXPECT_EQ(toggled, true);
    EXPECT_TRUE(row.delayLine()->isEnabled());
    EXPECT_EQ(row.delay(), 2.5) << "turning on keeps the delay";
}

// Folders are enabled whatever they are called, so "folder.png" passes where the file "photo.png"
// does not. For files the extension decides, ignoring case. Entries must really exist on disk for
// the folder cases, because only the disk can tell the two apart.
TEST(CustomCatFileFilter, FoldersAlwaysFilesByTheirExtension) {
    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir("Cats"));
    ASSERT_TRUE(QDir(dir.path()).mkdir("folder.png"));
    for (const char* name : {"CAT.MYCAT", "tiger.mycat", "photo.png", "look.pcat", "notes.txt"}) {
        QFile file(dir.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    const struct {
        const char* name;
        // The two "gone" names are never created: a missing path is judged by its extension alone,
        // so "gone.mycat" is enabled and "gone.png" is not.
        bool enabled;
    } cases[] = {{"Cats", true},       {"folder.png", true},  {"CAT.MYCAT", true},  {"tiger.mycat", true},
                 {"photo.png", false}, {"look.pcat", false},  {"notes.txt", false}, {"gone.mycat", true},
                 {"gone.png", false}};
    for (const auto& c : cases) EXPECT_EQ(CustomCatFileFilter::shouldEnable(dir.filePath(c.name)), c.enabled) << c.name;
}

namespace {

// A picker with three looks whose badges, removal and selection the test sets.
struct PickerWorld {
    CatPickerView picker;
    std::map<QString, CatTileBadge> badges;
    std::set<QString> removable;
    std::vector<QString> selected, removed, updated;

    // Builds properties whose callbacks capture this world by pointer, so the world must stay in
    // place while the picker uses them. The callbacks look into the containers when called, which
    // lets a test change badges or removable after apply. Cat "a" starts out selected.
    CatPickerView::Properties properties(bool trashOnHover) {
        CatPickerView::Properties p;
        p.cats = {{"a", "Alpha"}, {"b", "Beta"}, {"c", "Gamma"}};
        p.selectedID = QStringLiteral("a");
        // Every id gets the same plain red picture, so no image files are needed.
        p.preview = [](const QString&) {
            QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::red);
            return std::optional<QImage>(image);
        };
        p.onSelect = [this](const QString& id) { selected.push_back(id); };
        // An id without an entry yields no badge, which is how a plain tile is set up.
        p.badge = [this](const QString& id) -> std::optional<CatTileBadge> {
            const auto it = badges.find(id);
            return it == badges.end() ? std::nullopt : std::optional<CatTileBadge>(it->second);
        };
        p.canRemove = [this](const QString& id) { return removable.contains(id); };
        p.onRemove = [this](const QString& id) { removed.push_back(id); };
        p.onUpdate = [this](const QString& id) { updated.push_back(id); };
        p.removeTitle = QStringLiteral("Remove…");
        p.trashOnHover = trashOnHover;
        return p;
    }
    // Dereferences the lookup directly, so call it only after apply and with one of the ids "a",
    // "b" or "c".
    CatLookTile& tile(const char* id) { return *picker.tile(QString::fromLatin1(id)); }
};

}  // namespace

TEST(CatPickerBadges, EachBadgeShowsItsParts) {
    using K = CatTileBadge::Kind;
    // One row per badge state, with "none" as the baseline. Dimming and the symbol are
    // independent: "offline" and "update offline" share a symbol, but only the first dims the
    // picture and adds to the accessible name.
    const struct {
        const char* name;
        std::optional<CatTileBadge> badge;
        std::optional<QString> symbol;
        std::optional<QString> caption;
        bool warning;
        bool dimmed;
        bool ring;
        bool updateButton;
        QString label;
    } rows[] = {
        {"none", std::nullopt, std::nullopt, std::nullopt, false, false, false, false, "Beta"},
        {"progress", CatTileBadge::progress(0.4), std::nullopt, std::nullopt, false, true, true, false, "Beta"},
        {"failed", CatTileBadge::failed("Try again"), "icloud.and.arrow.down", "Try again", true, true, false, false,
         "Beta"},
        {"download", CatTileBadge::of(K::download), "icloud.and.arrow.down", std::nullopt, false, false, false, false,
         "Beta"},
        {"offline", CatTileBadge::of(K::offline), "icloud.slash", "Offline", false, true, false, false, "Beta, offline"},
        {"fresh download", CatTileBadge::of(K::freshDownload), "icloud.and.arrow.down", "Needs a fresh download", true,
         true, false, false, "Beta"},
        {"update", CatTileBadge::of(K::update), std::nullopt, std::nullopt, false, false, false, true,
         "Beta, new version available"},
        {"update offline", CatTileBadge::of(K::updateOffline), "icloud.slash", std::nullopt, false, false, false, false,
         "Beta"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        // A fresh world for each row keeps one badge from leaking into the next. Hover removal is
        // off, so no trash button competes for the corner.
        PickerWorld world;
        if (row.badge) world.badges.emplace("b", *row.badge);
        world.picker.apply(world.properties(false));
        CatLookTile& tile = world.tile("b");
        EXPECT_EQ(tile.statusSymbol(), row.symbol);
        EXPECT_EQ(tile.caption(), row.caption);
        // The warning flag is compared only when a caption is expected, since it has no meaning
        // without one.
        if (row.caption) {
            EXPECT_EQ(tile.captionIsWarning(), row.warning);
        }
        EXPECT_EQ(tile.dimsPicture(), row.dimmed);
        EXPECT_EQ(tile.ring() != nullptr, row.ring);
        // qobject_cast returns null both for an empty corner and for another kind of button, so
        // rows without an update button need no separate check.
        EXPECT_EQ(qobject_cast<UpdateBadgeButton*>(tile.cornerButton()) != nullptr, row.updateButton);
        if (row.updateButton) {
            EXPECT_EQ(tile.cornerButton()->accessibleName(), "Update Beta");
        }
        EXPECT_EQ(tile.accessibleName(), row.label);
    }
}

// Cat "b" is removable, hovered and allowed to show the trash, yet the update button must win the
// corner. Its click has to reach onUpdate alone, without also selecting the tile beneath.
TEST(CatPickerBadges, UpdateHidesTheTrashAndItsClickUpdates) {
    PickerWorld world;
    world.badges.emplace("b", CatTileBadge::of(CatTileBadge::Kind::update));
    world.removable = {"b"};
    world.picker.apply(world.properties(true));
    world.picker.tileEntered("b");
    auto* update = qobject_cast<UpdateBadgeButton*>(world.tile("b").cornerButton());
    ASSERT_NE(update, nullptr) << "no remove button even on hover";
    EXPECT_FALSE(world.tile("b").dimsPicture());
    update->click();
    EXPECT_EQ(world.updated, (std::vector<QString>{"b"}));
    EXPECT_TRUE(world.selected.empty());
}

TEST(CatPickerBadges, ARefusedTrashKeepsItsColourExplainsAndSelectsNothing) {
    PickerWorld world;
    world.picker.apply(world.properties(true));
    // The widget is given a size and shown so that the simulated mouse clicks land on laid-out
    // buttons.
    world.picker.resize(420, 200);
    world.picker.show();
    world.picker.tileEntered("a");
    auto* trash = qobject_cast<TrashBadgeButton*>(world.tile("a").cornerButton());
    ASSERT_NE(trash, nullptr);
    // The removable set is still empty, so "a" gets a trash button that refuses. The refusal shows
    // in allowsRemoval and the tooltip, not in the enabled state.
    EXPECT_FALSE(trash->allowsRemoval());
    EXPECT_EQ(trash->toolTip(), TrashBadgeButton::refusedTip);
    EXPECT_TRUE(trash->isEnabled()) << "never drawn disabled";
    // The colour is taken before the enter event, so the comparison after it proves that hovering
    // does not change it.
    const QColor idle = trash->symbolColor();
    QEnterEvent enter(QPointF(2, 2), QPointF(2, 2), QPointF(2, 2));
    QCoreApplication::sendEvent(trash, &enter);
    EXPECT_TRUE(trash->isHovering());
    EXPECT_EQ(trash->symbolColor(), idle);
    QTest::mouseClick(trash, Qt::LeftButton);
    EXPECT_TRUE(world.removed.empty());
    EXPECT_TRUE(world.selected.empty()) << "the tile under it is not chosen";
    EXPECT_TRUE(world.tile("a").contextCommands().isEmpty());

    // No second apply follows: the hover on "b" must pick up the new set through canRemove. Moving
    // the hover also empties the corner of "a", so the earlier trash pointer is not used past this
    // point.
    world.removable = {"b"};
    world.picker.tileEntered("b");
    auto* allowed = qobject_cast<TrashBadgeButton*>(world.tile("b").cornerButton());
    ASSERT_NE(allowed, nullptr);
    EXPECT_EQ(allowed->toolTip(), TrashBadgeButton::enabledTip);
    EXPECT_EQ(allowed->accessibleName(), "Remove Beta");
    QTest::mouseClick(allowed, Qt::LeftButton);
    EXPECT_EQ(world.removed, (std::vector<QString>{"b"}));
    EXPECT_EQ(world.tile("b").contextCommands(), QStringList{"Remove…"});
}

TEST(CatPickerBadges, HoverMovesWithThePointerAndALateLeaveKeepsTheNewTile) {
    PickerWorld world;
    world.badges.emplace("a", CatTileBadge::of(CatTileBadge::Kind::download));
    world.picker.apply(world.properties(true));
    world.picker.tileEntered("a");
    EXPECT_EQ(world.tile("a").statusSymbol(), std::nullopt) << "the trash takes the corner";
    // Enter for "b" arrives before leave for "a", as can happen when the pointer crosses between
    // tiles. The late leave must clear hover only if its tile is still the hovered one, otherwise
    // "b" would lose its button.
    world.picker.tileEntered("b");
    world.picker.tileLeft("a");
    EXPECT_EQ(world.picker.hoveredID(), "b");
    EXPECT_EQ(world.tile("a").cornerButton(), nullptr);
    EXPECT_NE(world.tile("b").cornerButton(), nullptr);
    EXPECT_EQ(world.tile("a").statusSymbol(), "icloud.and.arrow.down") << "the left tile's symbol comes back";
    world.picker.tileLeft("b");
    EXPECT_EQ(world.picker.hoveredID(), std::nullopt);
}

TEST(CatPicker, ATileClickSelectsAndTheAddTilesFollow) {
    PickerWorld world;
    bool added = false;
    // Kept as a variable so that the second apply differs only in the fields changed below.
    auto p = world.properties(false);
    p.addTile = CatPickerView::AddTile{QStringLiteral("help"), [&] { added = true; }};
    world.picker.apply(p);
    world.picker.resize(420, 200);
    world.picker.show();
    EXPECT_TRUE(world.tile("a").isSelectedTile());
    EXPECT_TRUE(world.tile("a").isChecked());
    // The click only reports "c" through onSelect. The check mark stays on "a" because selectedID
    // was not changed and applied again.
    QTest::mouseClick(&world.tile("c"), Qt::LeftButton);
    EXPECT_EQ(world.selected, (std::vector<QString>{"c"}));
    EXPECT_TRUE(world.tile("a").isChecked()) << "selection comes only from the properties";
    EXPECT_FALSE(world.tile("c").isChecked());
    ASSERT_NE(world.picker.addTile(), nullptr);
    EXPECT_EQ(world.picker.addTile()->accessibleName(), "Add your own cat");
    QTest::mouseClick(world.picker.addTile(), Qt::LeftButton);
    EXPECT_TRUE(added);
    EXPECT_GT(world.tile("a").width(), 0) << "tiles are laid out";
    EXPECT_TRUE(world.tile("a").isVisible());

    // With addTile cleared and a progress value set, applying again must remove the add tile and
    // show the progress tile, where 0.3 reads as 30 percent.
    p.addTile.reset();
    p.addingProgress = 0.3;
    p.columns = 5;
    world.picker.apply(p);
    EXPECT_EQ(world.picker.addTile(), nullptr);
    ASSERT_NE(world.picker.addingTile(), nullptr);
    EXPECT_EQ(world.picker.addingTile()->accessibleName(), "Adding your cat, 30 percent");
}
