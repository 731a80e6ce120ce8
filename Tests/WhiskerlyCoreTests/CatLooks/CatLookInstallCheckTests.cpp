/*
 * Runs pack files through the install checks, against catalog looks and stored records, and tests
 * which bytes of a pack become its preview. The fixture builds a pack and its matching look in
 * memory, then writes the bytes to one path in a temporary directory, so a later write replaces
 * the earlier pack. verify takes a look and returns the manifest or the first problem it meets,
 * while recheck takes an InstalledLook and decodes fewer frames. Failing inputs are arranged so
 * that the reported problem shows which check comes first.
 */
#include "CatLooks/CatLookInstallCheck.h"

#include "LookFixture.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;
using Problem = CatLookInstallCheck::Problem;

struct InstallCheck : ::testing::Test {
    QTemporaryDir dir;
    LookFixture fixture;
    FakeFrameReader reader;
    QString path() const { return dir.filePath("pack.pcat"); }

    // Uses EXPECT because a googletest ASSERT returns without a value and does not compile in a
    // function that returns a result.
    std::expected<CatManifest, Problem> verifyBytes(const QByteArray& bytes, const CatCatalog::Look& look) {
        EXPECT_TRUE(LookFixture::write(path(), bytes));
        return CatLookInstallCheck::verify(path(), look, reader);
    }
    // Digest and size come from the look, so the record agrees with the file on disk until a test
    // edits one of them.
    InstalledLook recordFor(const CatCatalog::Look& look) const {
        return {look.id, look.pack.file, look.pack.sha256, look.pack.bytes, look.id + "-preview.png",
                fixture.manifest, Date(0)};
    }
};

TEST_F(InstallCheck, VerifyInOrderOfTheChecks) {
    const QByteArray good = fixture.pack();
    const CatCatalog::Look look = fixture.look(good);
    QByteArray changed = good;
    // Flipping the lowest bit of the last byte leaves the size alone, so the size check passes and
    // the checksum has to catch it. The pack that is one byte short has a different digest too,
    // yet reports wrongSize, because size is compared first.
    changed[changed.size() - 1] = char(changed[changed.size() - 1] ^ 1);

    LookFixture otherId(QStringLiteral("day-siamese"));
    const QByteArray other = otherId.pack();
    CatCatalog::Look claimsOther = otherId.look(other);
    // The size and digest still describe the other pack, so the file passes both and is opened.
    // Only then does the manifest id, day-siamese, disagree with the id the look asks for.
    claimsOther.id = fixture.manifest.id;

    LookFixture truncated;
    // The last argument makes a picture that the reader cannot decode. It replaces the second idle
    // frame, which verify reaches and recheck does not.
    truncated.files["idle_001.png"] = FakeFrameReader::picture(64, 64, false);
    const QByteArray truncatedPack = truncated.pack();

    const QByteArray notAPack(good.size(), 'x');
    CatCatalog::Look notAPackLook = look;
    // The bytes have the same length as the good pack, and the digest is set to match them, so
    // opening the container is the first step that can fail.
    notAPackLook.pack.sha256 = Crypto::sha256Hex(notAPack);

    struct Case {
        const char* rule;
        QByteArray bytes;
        CatCatalog::Look look;
        std::optional<Problem> problem;
    };
    const Case cases[] = {
        {"the pack the catalog names", good, look, std::nullopt},
        {"one byte short", good.chopped(1), look, Problem::of(Problem::Kind::wrongSize)},
        {"one byte changed", changed, look, Problem::of(Problem::Kind::wrongChecksum)},
        {"not a container", notAPack, notAPackLook, Problem::of(Problem::Kind::cannotOpen)},
        {"another look's manifest", other, claimsOther,
         Problem::invalidLook(CatPackError::idMismatch("day-siamese", "night-siamese"))},
        {"a truncated frame mid-clip", truncatedPack, truncated.look(truncatedPack),
         Problem::invalidLook(CatPackError::undecodableFrame("idle_001.png"))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto result = verifyBytes(c.bytes, c.look);
        if (c.problem) {
            ASSERT_FALSE(result.has_value());
            EXPECT_EQ(CatLookInstallCheck::toString(result.error()), CatLookInstallCheck::toString(*c.problem));
        } else {
            // The message after << is evaluated only when the assertion fails, so error() is not
            // called on a result that holds a manifest.
            ASSERT_TRUE(result.has_value()) << CatLookInstallCheck::toString(result.error()).toStdString();
            EXPECT_EQ(*result, fixture.manifest);
        }
    }
    // For verify, an absent file counts as wrongSize; recheck has the separate missingFile for it.
    EXPECT_EQ(CatLookInstallCheck::verify(dir.filePath("absent.pcat"), look, reader),
              std::unexpected(Problem::of(Problem::Kind::wrongSize)));
}

TEST_F(InstallCheck, RecheckDecodesOnlyFirstFramesAndNeedsTheFile) {
    LookFixture truncated;
    truncated.files["idle_001.png"] = FakeFrameReader::picture(64, 64, false);
    const QByteArray midClip = truncated.pack();
    ASSERT_TRUE(LookFixture::write(path(), midClip));
    const auto passed = CatLookInstallCheck::recheck(recordFor(truncated.look(midClip)), path(), reader);
    EXPECT_TRUE(passed.has_value()) << "only first frames are decoded";

    LookFixture firstBroken;
    // walk_000 opens the walk clip, so recheck does decode it. First frames of clips other than
    // idle are covered too.
    firstBroken.files["walk_000.png"] = FakeFrameReader::picture(64, 64, false);
    const QByteArray first = firstBroken.pack();
    ASSERT_TRUE(LookFixture::write(path(), first));
    EXPECT_EQ(CatLookInstallCheck::recheck(recordFor(firstBroken.look(first)), path(), reader),
              std::unexpected(Problem::invalidLook(CatPackError::undecodableFrame("walk_000.png"))));

    InstalledLook record = recordFor(firstBroken.look(first));
    // The broken first frame is still on disk, yet the size is reported: recheck compares sizes
    // before it decodes.
    record.bytes += 1;
    EXPECT_EQ(CatLookInstallCheck::recheck(record, path(), reader), std::unexpected(Problem::of(Problem::Kind::wrongSize)));
    // The record keeps its wrong size, so missingFile here shows that the file's presence is
    // tested before its size.
    QFile::remove(path());
    EXPECT_EQ(CatLookInstallCheck::recheck(record, path(), reader),
              std::unexpected(Problem::of(Problem::Kind::missingFile)));
}

TEST_F(InstallCheck, FileDigestStreamsAndMatchesTheBytes) {
    // 3 MiB plus 17 is 3,145,745 bytes, an odd number, so reading in blocks of any even size ends
    // with a partial block that must be hashed as well.
    const QByteArray bytes(3 * 1024 * 1024 + 17, 'q');
    ASSERT_TRUE(LookFixture::write(path(), bytes));
    // The argument type picks the overload: a QString is a path to read, a QByteArray is the
    // content itself.
    EXPECT_EQ(CatLookInstallCheck::sha256Hex(path()), CatLookInstallCheck::sha256Hex(bytes));
    EXPECT_EQ(CatLookInstallCheck::sha256Hex(dir.filePath("none")), std::nullopt);
    EXPECT_EQ(CatLookInstallCheck::fileSize(dir.filePath("none")), -1);
}

TEST(CatLookInstallCheckPreview, FallsBackToTheFirstIdleFrameThenIdle000) {
    LookFixture f;
    // Each file holds different bytes, so the result tells which one was picked. The clip lists
    // frames without an extension: "first" is found as first.png.
    const MemoryPackSource withPreview("p", {{"preview.png", "P"}, {"idle_000.png", "I0"}, {"first.png", "F"}});
    struct Case {
        const char* rule;
        std::optional<QString> previewImage;
        std::vector<QString> idleFrames;
        bool idleClip;
        std::optional<QByteArray> bytes;
    };
    const Case cases[] = {
        {"the named preview", QStringLiteral("preview.png"), {"first"}, true, QByteArray("P")},
        {"a named preview the pack lacks", QStringLiteral("gone.png"), {"first"}, true, std::nullopt},
        {"the first idle frame", std::nullopt, {"first", "idle_000"}, true, QByteArray("F")},
        {"an empty idle clip", std::nullopt, {}, true, QByteArray("I0")},
        {"no idle clip", std::nullopt, {}, false, QByteArray("I0")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        CatManifest m = f.manifest;
        m.previewImage = c.previewImage;
        // Erased first so that the last case really has no idle clip. A named preview that is
        // missing gives nothing and does not fall through to the idle frames.
        m.clips.erase("idle");
        if (c.idleClip) m.clips["idle"] = {c.idleFrames, 12, true, false};
        EXPECT_EQ(CatLookInstallCheck::previewBytes(m, withPreview), c.bytes);
    }
    CatManifest bare = f.manifest;
    bare.clips.erase("idle");
    // The fallback stops at idle_000.png. A frame of another clip is not used, even when it is the
    // only picture in the pack.
    EXPECT_EQ(CatLookInstallCheck::previewBytes(bare, MemoryPackSource("p", {{"walk_000.png", "W"}})), std::nullopt)
        << "nothing to show gives empty preview bytes";
}
