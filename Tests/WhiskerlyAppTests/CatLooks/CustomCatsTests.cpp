/*
 * Exercises CustomCats on a temporary folder with files signed at run time. An add answers later
 * through callbacks, so a test starts it, turns the Qt event loop until a result arrives, and then
 * compares the folder listing, the index and the change count. Opening a second store on the same
 * root shows what reached custom.json and not just memory. The progress values 0.3, 0.65 and 0.9
 * tell how far an add came before it ended.
 */
#include "CatLooks/CustomCats.h"

#include "CatLooks/CustomCatsIndex.h"
#include "Platform/AtomicFile.h"
#include "Platform/Clock.h"

#include "CustomCatFixture.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

const QString tiger = QStringLiteral("custom-tiger-stripe-0a1b2c");

// What one add reported. The result stays empty until the final callback, and progress keeps the
// values in the order they came.
struct Outcome {
    std::optional<std::expected<QString, CustomCatAddError>> result;
    std::vector<double> progress;
};

}  // namespace

struct CustomCatsTest : ::testing::Test {
    QTemporaryDir dir;
    FakeFrameReader reader;
    // The fraction lets a test show that stored dates are cut to whole seconds: 820000000.75 is
    // kept as 820000000.
    FixedClock clock{Date(820'000'000.75)};
    CustomCatMaker maker;
    // Counts the onChange calls of every store this fixture makes, so tests compare it with a
    // value taken earlier or start from zero.
    int changes = 0;

    QString root() const { return dir.filePath("CustomCats/live"); }

    // Leaving out the key or the channel gives a store that refuses every add. The reader and
    // clock are lent by pointer, so a store must not outlive the fixture. Stores made here share
    // one root, which is how tests reopen a folder.
    std::unique_ptr<CustomCats> store(bool withKey = true, bool withChannel = true) {
        CustomCats::Parts parts;
        parts.root = root();
        if (withChannel) parts.channel = CatCatalog::Channel::live;
        if (withKey) parts.publicKey = maker.keys.publicKey;
        parts.reader = &reader;
        parts.clock = &clock;
        auto cats = std::make_unique<CustomCats>(std::move(parts));
        cats->onChange = [this] { ++changes; };
        return cats;
    }

    QString write(const QString& name, const QByteArray& bytes) {
        const QString path = dir.filePath(name);
        EXPECT_TRUE(LookFixture::write(path, bytes));
        return path;
    }

    // Starts an add; wait() for it.
    std::shared_ptr<Outcome> start(CustomCats& cats, const QString& path,
                                   std::function<void(double)> onProgress = {}) {
        // Both callbacks share ownership of the outcome, so it stays valid even if a test stops
        // waiting before the add ends.
        auto outcome = std::make_shared<Outcome>();
        cats.add(path, [outcome, onProgress](double p) {
            outcome->progress.push_back(p);
            if (onProgress) onProgress(p);
        }, [outcome](const std::expected<QString, CustomCatAddError>& r) { outcome->result = r; });
        return outcome;
    }
    static void wait(const std::shared_ptr<Outcome>& outcome) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return outcome->result.has_value(); }, 20000));
    }
    Outcome add(CustomCats& cats, const QString& path, std::function<void(double)> onProgress = {}) {
        auto outcome = start(cats, path, std::move(onProgress));
        wait(outcome);
        return *outcome;
    }

    QStringList listing() const {
        // Hidden entries are included so that a hidden leftover would show. Sorting by name puts
        // "-" before ".", so the preview comes before its pack, and both come before custom.json.
        return QDir(root()).entryList(QDir::Files | QDir::Dirs | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    }
};

TEST_F(CustomCatsTest, ABuildWithoutKeyOrChannelAddsAndListsNothing) {
    {
        // A complete store adds one cat first, so the empty packs() below is due to the lacking
        // key or channel and not to an empty folder.
        auto cats = store();
        ASSERT_TRUE(add(*cats, write("v1.mycat", maker.file(tiger, 1))).result->has_value());
    }
    for (const auto& [rule, key, channel] : {std::tuple{"no key", false, true}, std::tuple{"no configuration", true, false}}) {
        SCOPED_TRACE(rule);
        auto cats = store(key, channel);
        EXPECT_EQ(cats->index().cats.size(), 1u) << "custom.json is still read";
        EXPECT_TRUE(cats->packs().empty());
        const Outcome outcome = add(*cats, write("v2.mycat", maker.file(tiger, 2)));
        EXPECT_EQ(*outcome.result, std::unexpected(CustomCatAddError::wrongBuild));
        // No progress at all means the refusal comes before the first step is reported.
        EXPECT_TRUE(outcome.progress.empty());
    }
}

TEST_F(CustomCatsTest, ANewerVersionReplacesAndOlderOrSameAreRefused) {
    auto cats = store();
    const Outcome first = add(*cats, write("v1.mycat", maker.file(tiger, 1)));
    ASSERT_EQ(*first.result, tiger);
    // Judging by the refusals tested here, 0.3 comes once size, signature, format and channel have
    // passed, 0.65 comes before the pack's contents are judged, and 0.9 comes with the files
    // staged.
    EXPECT_EQ(first.progress, (std::vector<double>{0.3, 0.65, 0.9}));
    EXPECT_EQ(changes, 1);
    EXPECT_EQ(listing(), (QStringList{tiger + "-v1-preview.png", tiger + "-v1.pcat", "custom.json"}));
    auto packs = cats->packs();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].identity, "custom:" + tiger + "-v1.pcat");
    EXPECT_TRUE(packs[0].isCustom);
    EXPECT_EQ(packs[0].manifest.displayName, "Tiger Stripe");
    EXPECT_EQ(packs[0].previewFile, root() + "/" + tiger + "-v1-preview.png");
    // The maker ends this frame with the version number, so the served bytes tell which version's
    // pack was really read.
    EXPECT_EQ(packs[0].source->data("idle_001.png"), FakeFrameReader::picture(64, 64) + " v1");

    const Outcome second = add(*cats, write("v2.mycat", maker.file(tiger, 2)));
    ASSERT_EQ(*second.result, tiger);
    // File names carry the version, so version 2 does not overwrite the files of version 1; the
    // store has to delete the old pair itself.
    EXPECT_EQ(listing(), (QStringList{tiger + "-v2-preview.png", tiger + "-v2.pcat", "custom.json"}));
    ASSERT_EQ(cats->index().cats.size(), 1u);
    EXPECT_EQ(cats->index().cats[0].header.version, 2);
    packs = cats->packs();
    ASSERT_EQ(packs.size(), 1u);
    EXPECT_EQ(packs[0].identity, "custom:" + tiger + "-v2.pcat");
    EXPECT_EQ(packs[0].source->data("idle_001.png"), FakeFrameReader::picture(64, 64) + " v2");

    struct Case {
        const char* rule;
        qint64 version;
        CustomCatAddError error;
    };
    // Version 1 is below the stored 2 and gives olderVersion, while 2 equals it and gives
    // alreadyAdded. Both stop after 0.3, before the pack's contents are checked.
    for (const Case& c : {Case{"older", 1, CustomCatAddError::olderVersion},
                          Case{"the same version", 2, CustomCatAddError::alreadyAdded}}) {
        SCOPED_TRACE(c.rule);
        const Outcome refused = add(*cats, write("again.mycat", maker.file(tiger, c.version)));
        EXPECT_EQ(*refused.result, std::unexpected(c.error));
        EXPECT_EQ(refused.progress, std::vector<double>{0.3});
        EXPECT_EQ(listing(), (QStringList{tiger + "-v2-preview.png", tiger + "-v2.pcat", "custom.json"}));
    }
    // Two stored versions make two changes; the two refusals add none.
    EXPECT_EQ(changes, 2);

    auto reopened = store();
    EXPECT_EQ(reopened->index(), cats->index()) << "addedAt is whole seconds, so the file reads back equal";
    EXPECT_EQ(reopened->index().cats[0].addedAt, Date(820'000'000));
}

TEST_F(CustomCatsTest, RefusedFilesLeaveTheFolderAlone) {
    auto cats = store();
    ASSERT_TRUE(add(*cats, write("v1.mycat", maker.file(tiger, 1))).result->has_value());
    // The state that each refusal below must leave untouched. One store serves all the cases, so
    // damage done by one would also show in the next.
    const QStringList before = listing();
    const CustomCatsIndex index = cats->index();
    const int changesBefore = changes;

    LookFixture brokenFrame = CustomCatMaker::look(tiger);
    // One undecodable frame in a pack that is otherwise complete and properly signed, so the
    // refusal comes from the frame check and not from an earlier one.
    brokenFrame.files["walk_001.png"] = FakeFrameReader::picture(64, 64, false);
    const QString other = QStringLiteral("custom-other-123456");
    CustomCatMaker stranger;
    QByteArray badSignature = maker.file(tiger, 5);
    // Flips a single bit and keeps the length, so the size check cannot be what refuses the file.
    badSignature[20] = badSignature[20] ^ 1;

    const QString tooLarge = dir.filePath("huge.mycat");
    {
        QFile file(tooLarge);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        ASSERT_TRUE(file.write(maker.file(tiger, 4)) > 0);
        // One byte past the limit is the smallest size that has to be refused.
        ASSERT_TRUE(file.resize(CustomCatFile::maxFileBytes + 1));  // sparse: nothing is read
    }

    struct Case {
        const char* rule;
        QString path;
        CustomCatAddError error;
        std::vector<double> progress;
    };
    // The signed cats here have version 3 or higher against the stored 1, so the version rule
    // cannot be the reason for a refusal. Files meant for another channel or format give
    // wrongBuild, the rest give damaged. An empty progress list means refusal before 0.3, and
    // {0.3, 0.65} means that the pack's contents were at fault.
    const Case cases[] = {
        {"another id inside the pack", write("a.mycat", maker.file(CustomCatMaker::look(other), tiger, 3)),
         CustomCatAddError::damaged, {0.3, 0.65}},
        {"a frame that does not decode", write("b.mycat", maker.file(brokenFrame, tiger, 3)),
         CustomCatAddError::damaged, {0.3, 0.65}},
        {"not a custom cat", write("c.mycat", "PK\x03\x04 a zip"), CustomCatAddError::damaged, {}},
        {"an empty file", write("d.mycat", QByteArray()), CustomCatAddError::damaged, {}},
        {"a missing file", dir.filePath("missing.mycat"), CustomCatAddError::damaged, {}},
        {"over the size limit", tooLarge, CustomCatAddError::damaged, {}},
        {"signed with another key", write("e.mycat", stranger.file(tiger, 3)), CustomCatAddError::damaged, {}},
        {"a changed byte", write("f.mycat", badSignature), CustomCatAddError::damaged, {}},
        {"made for the other channel", write("g.mycat", maker.file(tiger, 3, CatCatalog::Channel::staging)),
         CustomCatAddError::wrongBuild, {}},
        {"another format version", write("h.mycat", [&] {
             QByteArray file = maker.file(tiger, 3);
             // The file is not signed again after this change, yet the answer is wrongBuild and
             // not damaged, so another format version is not reported as a broken file.
             file[4] = 2;
             return file;
         }()),
         CustomCatAddError::wrongBuild, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const Outcome outcome = add(*cats, c.path);
        EXPECT_EQ(*outcome.result, std::unexpected(c.error));
        EXPECT_EQ(outcome.progress, c.progress);
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(cats->index(), index);
        EXPECT_EQ(changes, changesBefore);
    }
}

TEST_F(CustomCatsTest, OverlappingAddsKeepTheNewestVersion) {
    for (const auto& [rule, firstVersion, secondVersion] :
         {std::tuple{"v3 finishes first, v2 last", 3, 2}, std::tuple{"v2 finishes first, v3 last", 2, 3}}) {
        SCOPED_TRACE(rule);
        // Each pass needs an empty folder before its store is created; otherwise version 3 from
        // the first pass would decide the second.
        QDir(root()).removeRecursively();
        auto cats = store();
        // Both are read and decided against an empty index before either is stored.
        auto first = start(*cats, write("first.mycat", maker.file(tiger, firstVersion)));
        auto second = start(*cats, write("second.mycat", maker.file(tiger, secondVersion)));
        wait(first);
        wait(second);
        ASSERT_EQ(*first->result, tiger);
        // The second add was already accepted against an empty index, so versions must be compared
        // again when it is stored. With 3 stored, 2 is refused; with 2 stored, 3 replaces it.
        if (secondVersion < firstVersion)
            EXPECT_EQ(*second->result, std::unexpected(CustomCatAddError::olderVersion));
        else
            EXPECT_EQ(*second->result, tiger);
        ASSERT_EQ(cats->index().cats.size(), 1u);
        EXPECT_EQ(cats->index().cats[0].header.version, 3);
        EXPECT_EQ(listing(), (QStringList{tiger + "-v3-preview.png", tiger + "-v3.pcat", "custom.json"}))
            << "no file of v2 is left behind";
        // A fresh store reads the same index, so the outcome of the race is on disk as well.
        EXPECT_EQ(store()->index(), cats->index());
    }
}

TEST_F(CustomCatsTest, AFailedStoreKeepsIndexAndFilesAsBefore) {
    auto cats = store();
    ASSERT_TRUE(add(*cats, write("v1.mycat", maker.file(tiger, 1))).result->has_value());
    const CustomCatsIndex index = cats->index();
    // The raw bytes are kept because an equal index alone would not show that the file had been
    // rewritten.
    const QByteArray indexFile = [&] {
        QFile f(root() + "/custom.json");
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }();
    // Once the files are staged, "custom.json" can no longer be replaced.
    const Outcome outcome = add(*cats, write("v2.mycat", maker.file(tiger, 2)), [&](double p) {
        // The callback runs inside the add, between staging and the writing of the index, so the
        // obstacle is in place just in time. Earlier steps pass through untouched.
        if (p != 0.9) return;
        ASSERT_TRUE(QFile::rename(root() + "/custom.json", root() + "/custom.json.kept"));
        // A folder that is not empty cannot be replaced by renaming a file over it, so writing the
        // index fails.
        ASSERT_TRUE(QDir(root()).mkpath("custom.json/blocker"));
    });
    // A failed local write is reported as serverTrouble, and the index in memory stays at version
    // 1.
    EXPECT_EQ(*outcome.result, std::unexpected(CustomCatAddError::serverTrouble));
    EXPECT_EQ(cats->index(), index);
    // The obstacle is taken away and the real index put back, so the listing below can show that
    // the staged files of version 2 are gone too.
    ASSERT_TRUE(QDir(root() + "/custom.json").removeRecursively());
    ASSERT_TRUE(QFile::rename(root() + "/custom.json.kept", root() + "/custom.json"));
    EXPECT_EQ(listing(), (QStringList{tiger + "-v1-preview.png", tiger + "-v1.pcat", "custom.json"}));
    QFile f(root() + "/custom.json");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), indexFile);
    ASSERT_EQ(cats->packs().size(), 1u);
    EXPECT_EQ(cats->packs()[0].identity, "custom:" + tiger + "-v1.pcat");
}

TEST_F(CustomCatsTest, RemovingDeletesTheCatAndAlwaysTells) {
    auto cats = store();
    ASSERT_TRUE(add(*cats, write("v1.mycat", maker.file(tiger, 1))).result->has_value());
    auto packs = cats->packs();
    ASSERT_EQ(packs.size(), 1u);
    // Reading a frame opens the pack, so the removal below is tested on a cat that is in use.
    ASSERT_TRUE(packs[0].source->data("idle_000.png").has_value());
    const int before = changes;

    cats->remove(QStringLiteral("custom-unknown-000000"));
    EXPECT_EQ(changes, before + 1) << "an unknown id still tells";
    EXPECT_EQ(cats->index().cats.size(), 1u);

    cats->remove(tiger);
    EXPECT_EQ(changes, before + 2);
    EXPECT_TRUE(cats->index().cats.empty());
    EXPECT_TRUE(cats->packs().empty());
    // The index file itself stays, now without any cats in it.
    EXPECT_EQ(listing(), QStringList{"custom.json"});
    EXPECT_TRUE(store()->index().cats.empty());
}

TEST_F(CustomCatsTest, LeftoversOfInterruptedAddsGoAtCreation) {
    QDir().mkpath(root());
    // Uses the name that AtomicFile gives its unfinished files, so the cleanup is tested with a
    // real leftover name. The other file shows that the folder is not simply emptied.
    const QString leftover = AtomicFile::partialPath(root());
    ASSERT_TRUE(LookFixture::write(leftover, "half"));
    ASSERT_TRUE(LookFixture::write(root() + "/notes.txt", "mine"));
    auto cats = store();
    EXPECT_FALSE(QFile::exists(leftover));
    EXPECT_TRUE(QFile::exists(root() + "/notes.txt"));
}

TEST_F(CustomCatsTest, ReleaseKeepsOnlyTheShownCat) {
    auto cats = store();
    const QString other = QStringLiteral("custom-ash-ffffff");
    ASSERT_TRUE(add(*cats, write("a.mycat", maker.file(tiger, 1))).result->has_value());
    ASSERT_TRUE(add(*cats, write("b.mycat", maker.file(other, 1))).result->has_value());
    // These copies share their sources with the store, which is why a later releaseAll() can be
    // seen through them.
    const auto packs = cats->packs();
    ASSERT_EQ(packs.size(), 2u);
    // A pack's file is opened by reading from it; without this step the checks for a closed source
    // would pass even if releaseAll() did nothing.
    for (const auto& pack : packs) ASSERT_TRUE(pack.source->data("idle_000.png").has_value());
    // The cast is unchecked and holds only while custom cats are served from a FilePackSource.
    auto isOpen = [](const CatPack& pack) { return static_cast<const FilePackSource&>(*pack.source).isOpen(); };

    cats->releaseAll(tiger);
    // Comparing with the id avoids relying on the order in which packs() lists the two cats.
    EXPECT_EQ(isOpen(packs[0]), packs[0].manifest.id == tiger);
    EXPECT_EQ(isOpen(packs[1]), packs[1].manifest.id == tiger);
    // Without an id no cat is spared, so the one kept open above is closed as well.
    cats->releaseAll(std::nullopt);
    EXPECT_FALSE(isOpen(packs[0]));
    EXPECT_FALSE(isOpen(packs[1]));
}
