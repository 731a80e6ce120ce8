/*
 * Exercises InstalledLooks on a temporary folder: a staged pack and its catalog entry go to
 * install(), then the tests check the files, the index and the bytes served. A second
 * InstalledLooks on the same root shows what was written to disk and not just held in memory.
 * Creating a store also deletes leftover partial files, so staging has to come after creation and
 * a leftover must be looked for before the root is opened again.
 */
#include "CatLooks/InstalledLooks.h"

#include "CatLooks/CatLookInstallCheck.h"
#include "Platform/IsoDate.h"

#include "../../WhiskerlyCoreTests/CatLooks/LookFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// A file that cannot be opened gives empty bytes, just like an empty file, so callers compare with
// content that is not empty.
QByteArray readFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

}  // namespace

struct InstalledLooksFixture : ::testing::Test {
    QTemporaryDir dir;
    QString root() const { return dir.filePath("Cats/live"); }
    // The fraction shows the rounding: an install at 820000000.75 is recorded as 820000000.
    const Date now = Date(820'000'000.75);

    // A staged download of `fixture`'s pack and its catalog entry.
    std::pair<QString, CatCatalog::Look> staged(const LookFixture& fixture, InstalledLooks& store) {
        // The same bytes go to the file and to look(), so the digest in the catalog entry matches
        // what was staged.
        const QByteArray pack = fixture.pack();
        // The counter gives each staged file its own name. The file lies in the store's root, so
        // putting it in place needs no move between folders.
        const QString path = store.root() + "/.partial-" + QString::number(++count_);
        EXPECT_TRUE(LookFixture::write(path, pack));
        return {path, fixture.look(pack)};
    }
    int count_ = 0;
};

TEST_F(InstalledLooksFixture, InstallRecordsWholeSecondsAndServesTheLook) {
    InstalledLooks store(root());
    LookFixture v1;
    const auto [package, look] = staged(v1, store);
    ASSERT_TRUE(store.install(package, look, v1.manifest, "PREVIEW", now).has_value());

    EXPECT_FALSE(QFile::exists(package));
    ASSERT_EQ(store.index().looks.size(), 1u);
    EXPECT_EQ(store.index().looks[0].installedAt, IsoDate::floored(now)) << "what the file can hold";
    EXPECT_EQ(readFile(root() + "/night-siamese-preview.png"), "PREVIEW");

    InstalledLooks reopened(root());
    EXPECT_EQ(reopened.index(), store.index()) << "the file round-trips the record, date included";
    const auto packs = reopened.packs();
    ASSERT_EQ(packs.size(), 1u);
    // The identity joins file name and digest, so it changes when either of them does.
    EXPECT_EQ(packs[0].identity, "installed:" + look.pack.file + "#" + look.pack.sha256);
    EXPECT_TRUE(packs[0].identity.startsWith("installed:"));
    EXPECT_FALSE(packs[0].isCustom);
    EXPECT_EQ(packs[0].source->data("idle_000.png"), v1.files["idle_000.png"]);
}

TEST_F(InstalledLooksFixture, VersionTwoUnderANewNameReplacesTheFirst) {
    InstalledLooks store(root());
    LookFixture v1;
    auto [p1, l1] = staged(v1, store);
    ASSERT_TRUE(store.install(p1, l1, v1.manifest, "P1", now).has_value());
    const QString oldIdentity = store.packs().at(0).identity;

    LookFixture v2;
    // Changed bytes give the pack another file name in its catalog entry, which the check on the
    // two names below confirms.
    v2.files["idle_000.png"] = FakeFrameReader::picture(64, 64) + " v2";
    auto [p2, l2] = staged(v2, store);
    ASSERT_NE(l1.pack.file, l2.pack.file);
    // An empty preview does not erase the old one; the pack is replaced and the preview file
    // stays.
    ASSERT_TRUE(store.install(p2, l2, v2.manifest, QByteArray(), now).has_value());

    EXPECT_FALSE(QFile::exists(root() + "/" + l1.pack.file)) << "the old pack is gone";
    EXPECT_TRUE(QFile::exists(root() + "/night-siamese-preview.png")) << "the preview is kept";
    ASSERT_EQ(store.index().looks.size(), 1u);
    const auto packs = store.packs();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_NE(packs[0].identity, oldIdentity);
}

TEST_F(InstalledLooksFixture, ASameNameReinstallServesTheNewBytes) {
    InstalledLooks store(root());
    LookFixture v1;
    auto [p1, l1] = staged(v1, store);
    ASSERT_TRUE(store.install(p1, l1, v1.manifest, "P", now).has_value());
    const CatPack before = store.packs().at(0);
    // Reading now leaves the first pack open, so a store that went on using this source after the
    // reinstall would serve old bytes.
    ASSERT_EQ(before.source->data("idle_000.png"), v1.files["idle_000.png"]) << "the source is open now";

    LookFixture v2;
    v2.files["idle_000.png"] = FakeFrameReader::picture(64, 64) + " new";
    auto [p2, l2] = staged(v2, store);
    CatCatalog::Look sameName = l2;
    // The new digest goes under the old file name, so the digest alone can tell the two versions
    // apart.
    sameName.pack.file = l1.pack.file;
    ASSERT_TRUE(store.install(p2, sameName, v2.manifest, "P", now).has_value());

    const CatPack after = store.packs().at(0);
    EXPECT_NE(after.identity, before.identity) << "the digest tells the versions apart";
    EXPECT_EQ(after.source->data("idle_000.png"), v2.files["idle_000.png"]) << "no cached copy of the old bytes";
}

TEST_F(InstalledLooksFixture, AFailingRenameKeepsVersionOneAndItsRecord) {
    InstalledLooks store(root());
    LookFixture v1;
    auto [p1, l1] = staged(v1, store);
    ASSERT_TRUE(store.install(p1, l1, v1.manifest, "P1", now).has_value());
    const InstalledLooksIndex before = store.index();

    LookFixture v2;
    v2.files["idle_000.png"] = FakeFrameReader::picture(64, 64) + " v2";
    auto [p2, l2] = staged(v2, store);
    // A folder with something in it where the new pack should go: rename(2) refuses.
    ASSERT_TRUE(QDir().mkpath(root() + "/" + l2.pack.file + "/inside"));
    const auto result = store.install(p2, l2, v2.manifest, "P2", now);
    ASSERT_FALSE(result.has_value());
    EXPECT_EQ(result.error(), InstallError::packNotMoved);

    // This has to run before the root is opened again below, because creating a store deletes
    // partial files and would hide a leftover. The caller's package stays, since a failed install
    // does not consume it.
    const QStringList partials = QDir(root()).entryList({".partial-*"}, QDir::Files | QDir::Hidden);
    EXPECT_EQ(partials, QStringList{QFileInfo(p2).fileName()}) << "only the caller's package is left";
    EXPECT_EQ(store.index(), before);
    EXPECT_EQ(InstalledLooks(root()).index(), before) << "the file too";
    // Pack and preview of version 1 are both intact, so a failed move of the new pack changes
    // neither.
    EXPECT_EQ(readFile(root() + "/" + l1.pack.file), v1.pack());
    EXPECT_EQ(readFile(root() + "/night-siamese-preview.png"), "P1");
}

TEST_F(InstalledLooksFixture, RemoveReleaseAndLeftovers) {
    QDir().mkpath(root());
    // Only the first of these names starts with ".partial-"; the second merely contains the word
    // and has to survive the cleanup.
    LookFixture::write(root() + "/.partial-0F3B", "left over");
    LookFixture::write(root() + "/keep.partial", "not ours");
    InstalledLooks store(root());
    EXPECT_FALSE(QFile::exists(root() + "/.partial-0F3B"));
    EXPECT_TRUE(QFile::exists(root() + "/keep.partial"));

    LookFixture a(QStringLiteral("alpha")), b(QStringLiteral("beta"));
    auto [pa, la] = staged(a, store);
    auto [pb, lb] = staged(b, store);
    ASSERT_TRUE(store.install(pa, la, a.manifest, "A", now).has_value());
    ASSERT_TRUE(store.install(pb, lb, b.manifest, "B", now).has_value());
    auto packs = store.packs();
    // Reading opens both packs, so a closed source later on is the work of releaseAll().
    for (const CatPack& p : packs) (void)p.source->data("idle_000.png");
    // The id must be in packs, because the result of the search is dereferenced unchecked.
    auto source = [&](const QString& id) {
        return std::static_pointer_cast<const FilePackSource>(
            std::find_if(packs.begin(), packs.end(), [&](const CatPack& p) { return p.manifest.id == id; })->source);
    };
    store.releaseAll(QStringLiteral("beta"));
    EXPECT_FALSE(source("alpha")->isOpen());
    EXPECT_TRUE(source("beta")->isOpen());
    store.releaseAll(std::nullopt);
    EXPECT_FALSE(source("beta")->isOpen());

    store.remove("alpha");
    // Removing an unknown id changes nothing: the index read back below still holds the one
    // remaining look.
    store.remove("nobody");
    EXPECT_FALSE(QFile::exists(root() + "/" + la.pack.file));
    EXPECT_FALSE(QFile::exists(root() + "/alpha-preview.png"));
    EXPECT_EQ(InstalledLooks(root()).index().looks.size(), 1u);

    // Deletes the pack behind the store's back, so packs() has to look at the disk and not trust
    // the index alone.
    QFile::remove(root() + "/" + lb.pack.file);
    EXPECT_TRUE(store.packs().empty()) << "a pack deleted by hand is left out";
    EXPECT_EQ(store.index().looks.size(), 1u) << "but its record stays";
}
