// Truncated, oversized and garbage manifests, containers and pictures fed through the
// validators and sources: each must give its error value, none may crash, and nothing may be
// read from outside the look.
#include "CatPacks/CatImageDecoder.h"
#include "CatPacks/CatPackCatalog.h"
#include "CatPacks/CatTextureCache.h"
#include "CatPacks/ChildPeak.h"
#include "CatPacks/LogCapture.h"
#include "Platform/SerialQueue.h"
#include "CatLooks/CatPackArchive.h"
#include "CatLooks/FilePackSource.h"
#include "CatPacks/FolderPackSource.h"
#include "CatPacks/CatManifestLoader.h"
#include "CatPacks/CatManifestValidator.h"
#include "CatPacks/CatPackValidator.h"
#include "CatPacks/LookFixtures.h"
#include "CatPacks/PackFileName.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>
#include <random>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// Marker bytes that tests write only into files beside the look. WatchedSource searches what a
// source returns for them, so a name or link that escapes the look is noticed even when validation
// goes on to refuse the look for another reason.
const QByteArray kSecret = "OUTSIDE-THE-LOOK-SECRET";

// Works on its own copy and draws position and value independently, so one position can be hit
// twice or receive the byte it already had: flips is an upper bound on the bytes that differ.
QByteArray flipped(QByteArray bytes, std::mt19937& random, int flips) {
    // An empty array would give the position distribution the range 0 to -1, which breaks its
    // precondition.
    if (bytes.isEmpty()) return bytes;
    std::uniform_int_distribution<qsizetype> at(0, bytes.size() - 1);
    std::uniform_int_distribution<int> value(0, 255);
    for (int i = 0; i < flips; ++i) bytes[at(random)] = char(value(random));
    return bytes;
}

QByteArray garbage(std::mt19937& random, int size) {
    QByteArray bytes(size, '\0');
    std::uniform_int_distribution<int> value(0, 255);
    for (auto& b : bytes) b = char(value(random));
    return bytes;
}

// Wraps a source and remembers whether any answer carried the bytes kept outside the look.
class WatchedSource final : public CatPackSource {
public:
    // Keeps a reference, not a copy, so the inner source must outlive the wrapper. check() meets
    // this by wrapping its own parameter for the length of one call.
    explicit WatchedSource(const CatPackSource& inner) : inner_(inner) {}
    QString name() const override { return inner_.name(); }
    std::vector<QString> fileNames() const override { return inner_.fileNames(); }
    std::optional<QByteArray> data(const QString& name) const override {
        auto bytes = inner_.data(name);
        // Only file contents are searched; names pass through unwatched. The flag is never reset,
        // so one leak during a validation is still visible after it ends.
        if (bytes && bytes->contains(kSecret)) leaked = true;
        return bytes;
    }
    // Mutable because data() is const in the interface but has to record what it saw.
    mutable bool leaked = false;

private:
    const CatPackSource& inner_;
};

CatManifest smallLook() { return simpleManifest("calico", "Calico", 32); }

// Builds the look in memory, with one canvas-sized picture shared by all frames. A frame name used
// more than once collapses to one entry, and the map's sorted order lets a seeded test pick the
// same file on each run.
std::map<QString, QByteArray> lookFiles(const CatManifest& m) {
    std::map<QString, QByteArray> files{{"cat.json", m.encoded()}};
    const QByteArray frame = pngBytes(m.canvasPixels.width, m.canvasPixels.height);
    for (const auto& [name, clip] : m.clips)
        for (const auto& f : clip.frames) files[f + ".png"] = frame;
    return files;
}

TEST(CatLookBadInput, Manifests) {
    const QByteArray valid = smallLook().encoded();
    ASSERT_TRUE(CatManifestLoader::decode(valid).has_value());
    // Stops one byte short of the whole manifest. Even the longest prefix must fail, so the loop
    // relies on encoded() ending in a byte the decoder needs, not in an optional trailing newline.
    for (qsizetype length = 0; length < valid.size(); ++length) {
        const auto decoded = CatManifestLoader::decode(valid.left(length));
        ASSERT_FALSE(decoded.has_value()) << "a truncated manifest of " << length << " bytes decoded";
        EXPECT_FALSE(decoded.error().isEmpty());
    }

    // The fixed seed makes a failing round repeatable. The engine's numbers are set by the C++
    // standard but those of the distributions are not, so another standard library may produce
    // other mutations.
    std::mt19937 random(20240611);
    int decodedCount = 0;
    for (int round = 0; round < 400; ++round) {
        // Each fourth round is pure garbage of 1 + round bytes, such as 5 bytes in round 4. The
        // others change the valid manifest in at most 1 to 6 places: round 5 makes six draws,
        // round 6 makes one.
        const QByteArray bytes = round % 4 == 0 ? garbage(random, 1 + round) : flipped(valid, random, 1 + round % 6);
        const auto decoded = CatManifestLoader::decode(bytes);
        if (!decoded) {
            EXPECT_FALSE(decoded.error().isEmpty());
            continue;
        }
        ++decodedCount;
        // Whatever decodes either validates or names its fault, and a valid one is safe to use.
        const auto valid2 = CatManifestValidator::validate(*decoded);
        if (valid2) {
            EXPECT_TRUE(PackFileName::isSafe(valid2->id));
            EXPECT_LE(valid2->canvasPixels.width, CatManifestValidator::maxCanvasPixels);
            for (const auto& [name, clip] : valid2->clips)
                for (const auto& frame : clip.frames) EXPECT_TRUE(PackFileName::isSafe(frame));
        } else {
            EXPECT_FALSE(toString(valid2.error()).isEmpty());
        }
    }
    EXPECT_GT(decodedCount, 0) << "some mutations should still be JSON, or the validator goes untested";

    // Oversized: a huge frame list, a deeply nested value and a canvas far over the cap.
    CatManifest many = smallLook();
    // The limit is on the length of the list, so repeating one existing name is enough. Going
    // through encoded() and decode() shows that the decoder lets the long list pass and the
    // validator is what refuses it.
    many.clips["idle"].frames.assign(20000, QStringLiteral("idle_000"));
    EXPECT_EQ(CatManifestValidator::validate(*CatManifestLoader::decode(many.encoded())).error(),
              ManifestError::invalidClip("idle", "more than 1000 frames"));
    // The brackets balance, so the input is not merely cut short. The decoder has to return an
    // error for 100000 levels without running out of stack.
    const QByteArray deep = QByteArray(100000, '[') + QByteArray(100000, ']');
    EXPECT_FALSE(CatManifestLoader::decode(deep).has_value());
    CatManifest wide = smallLook();
    // Each side is 2^30, so the area is 2^60 and does not fit in 32 bits. This manifest goes
    // straight to the validator, and the expected kind is invalidClip although only the canvas was
    // changed.
    wide.canvasPixels = {1 << 30, 1 << 30};
    EXPECT_EQ(CatManifestValidator::validate(wide).error().kind, ManifestError::Kind::invalidClip);
}

TEST(CatLookBadInput, Containers) {
    const auto packed = CatPackArchive::pack(MemoryPackSource("calico", lookFiles(smallLook())));
    ASSERT_TRUE(packed.has_value());
    ASSERT_TRUE(CatPackArchive::unpack(*packed).has_value());
    // Steps of 7 keep the number of unpack calls down while still cutting at varied offsets;
    // length 0 covers the empty container.
    for (qsizetype length = 0; length < packed->size(); length += 7)
        EXPECT_FALSE(CatPackArchive::unpack(packed->left(length)).has_value()) << length;

    std::mt19937 random(7);
    for (int round = 0; round < 300; ++round) {
        // Round 0 asks for zero bytes of garbage, so empty input is covered here too; later
        // garbage grows by 39 bytes each time, up to 3861 in round 297.
        const QByteArray bytes = round % 3 == 0 ? garbage(random, round * 13) : flipped(*packed, random, 1 + round % 4);
        const auto unpacked = CatPackArchive::unpack(bytes);
        if (!unpacked) {
            EXPECT_EQ(unpacked.error(), CatPackArchive::ArchiveError::badContainer);
            continue;
        }
        qint64 total = 0;
        for (const auto& [name, data] : unpacked->files()) {
            EXPECT_TRUE(PackFileName::isSafe(name));
            total += data.size();
        }
        // The contents together may not exceed the container they came from. A larger sum would
        // mean that entries overlap or that a length reaches past the input.
        EXPECT_LE(total, bytes.size());
        // An unpacked look is then checked like any other and answers with a value.
        const auto checked = CatPackValidator::validate(*unpacked, std::nullopt, CatPackValidator::FrameCheck::fullDecode,
                                                        CatImageDecoder());
        if (!checked) {
            EXPECT_FALSE(toString(checked.error()).isEmpty());
        }
    }

    // A length field claiming 4 GiB, and one claiming just over the index ceiling.
    QByteArray claim = *packed;
    claim[0] = claim[1] = claim[2] = claim[3] = char(0xFF);
    EXPECT_FALSE(CatPackArchive::unpack(claim).has_value());
    // Read big-endian, the field is 1048577, one more than 1 MiB. Only 64 bytes follow it, so the
    // claim also exceeds the data present, and the test does not tell which of the two causes the
    // refusal.
    claim = QByteArray::fromHex("00100001") + QByteArray(64, '{');
    EXPECT_FALSE(CatPackArchive::unpack(claim).has_value());
}

TEST(CatLookBadInput, PicturesAreBoundedWhateverTheyHold) {
    const CatImageDecoder decoder;
    const QByteArray png = pngBytes(96, 96);
    std::mt19937 random(99);
    std::vector<QByteArray> inputs;
    // Prefixes from empty upwards in steps of 5 bytes cut the picture inside its header as well as
    // inside its pixel data.
    for (qsizetype length = 0; length < png.size(); length += 5) inputs.push_back(png.left(length));
    for (int round = 0; round < 150; ++round) inputs.push_back(flipped(png, random, 1 + round % 8));
    for (int round = 0; round < 50; ++round) inputs.push_back(garbage(random, 8 + round * 11));
    for (const auto& bytes : inputs) {
        const auto info = decoder.info(bytes);
        const bool decodes = decoder.decodes(bytes);
        const auto image = CatImageDecoder::thumbnail(bytes, 40);
        // The implication runs one way only: a picture that decodes must also have readable info,
        // but a sound header in front of damaged pixels may give info without decoding.
        if (decodes) {
            EXPECT_TRUE(info.has_value());
        }
        if (image) {
            // The source is 96 by 96, so a thumbnail must really be scaled down to meet 40, and
            // the bound must hold too when a flipped byte has altered the size in the header.
            EXPECT_LE(std::max(image->width(), image->height()), 40);
        }
    }
    // The sizes probe arithmetic as well as limits. 60000 by 60000 at four bytes a pixel is 14.4
    // billion bytes, beyond 32 bits; 0xFFFFFFFF turns into -1 as a signed int; 0x7FFFFFFF is the
    // largest one; 2049 is one more than the side of the clear frames used further down.
    for (const auto& [w, h] : std::vector<std::pair<quint32, quint32>>{{60000, 60000}, {0xFFFFFFFF, 1}, {1, 0x7FFFFFFF}, {2049, 2049}}) {
        SCOPED_TRACE(w);
        const QByteArray hostile = pngClaimingSize(w, h);
        EXPECT_FALSE(decoder.decodes(hostile));
        EXPECT_EQ(CatImageDecoder::thumbnail(hostile, 400), std::nullopt);
    }
}

class HostileFolder : public ::testing::Test {
protected:
    void SetUp() override {
        writeFile(root.filePath("secret.png"), kSecret);
        // PNG readers stop at the end chunk, so the appended marker does not spoil the picture. If
        // a link to it were followed, it would pass as a proper 32 by 32 frame, and only the
        // marker would give it away.
        writeFile(root.filePath("secret-picture.png"), pngBytes(32, 32) + kSecret);
        folder = writeLook(root.path(), "calico", smallLook());
    }
    // Runs the strictest check, with the expected id and a full decode of frames, and looks at the
    // leak flag whether or not the look passed. It uses EXPECT because the ASSERT macros need a
    // function returning void.
    std::expected<CatManifest, CatPackError> check(const CatPackSource& source) {
        WatchedSource watched(source);
        auto result = CatPackValidator::validate(watched, QStringLiteral("calico"), CatPackValidator::FrameCheck::fullDecode,
                                                 CatImageDecoder());
        EXPECT_FALSE(watched.leaked) << "read a file outside the look";
        return result;
    }
    QTemporaryDir root;
    QString folder;
};

TEST_F(HostileFolder, NamesAndLinksLeadingOutOfTheLookAreRefused) {
    // The untouched look must pass first; otherwise the refusals below could come from the fixture
    // and not from the change under test.
    ASSERT_TRUE(check(FolderPackSource(folder)).has_value());
    struct Case {
        const char* rule;
        std::function<void()> change;
        CatPackError::Kind expected;
        bool catalogSkips = true;  // false: only the whole-look check of downloads refuses it
    };
    // The expected kinds show which stage refuses. A bad frame name fails with the manifest, while
    // linked files count as missing. A vast claimed size is still a readable header and so a wrong
    // size, whereas a bare signature with garbage counts as a missing frame. Three quarters of a
    // PNG keeps its header, so only the full decode notices, and the catalog still lists that
    // look.
    const Case cases[] = {
        {"a frame named up and out",
         [&] { auto m = smallLook(); m.clips["idle"].frames = {"../secret"}; writeFile(QDir(folder).filePath("cat.json"), m.encoded()); },
         CatPackError::Kind::manifest},
        {"a preview up and out",
         [&] { auto m = smallLook(); m.previewImage = "../secret-picture.png"; writeFile(QDir(folder).filePath("cat.json"), m.encoded()); },
         CatPackError::Kind::unsafeFileName},
        {"a frame that links outside",
         [&] { QFile::remove(QDir(folder).filePath("walk_001.png")); QFile::link(root.filePath("secret-picture.png"), QDir(folder).filePath("walk_001.png")); },
         CatPackError::Kind::missingFrame},
        {"a manifest that links outside",
         [&] { QFile::remove(QDir(folder).filePath("cat.json")); QFile::link(root.filePath("secret.png"), QDir(folder).filePath("cat.json")); },
         CatPackError::Kind::missingManifest},
        {"a sub-folder", [&] { QDir().mkpath(QDir(folder).filePath("nested")); }, CatPackError::Kind::unexpectedFile, false},
        {"a truncated frame",
         [&] { const QByteArray png = pngBytes(32, 32); writeFile(QDir(folder).filePath("idle_001.png"), png.left(png.size() * 3 / 4)); },
         CatPackError::Kind::undecodableFrame, false},
        {"a frame claiming a vast size", [&] { writeFile(QDir(folder).filePath("idle_001.png"), pngClaimingSize(60000, 60000)); },
         CatPackError::Kind::wrongFrameSize},
        {"garbage as a frame", [&] { writeFile(QDir(folder).filePath("walk_000.png"), "\x89PNG\r\n\x1a\n garbage"); },
         CatPackError::Kind::missingFrame},
        {"an empty manifest", [&] { writeFile(QDir(folder).filePath("cat.json"), ""); }, CatPackError::Kind::badManifest},
    };
    // Each case starts from a freshly written look so that no earlier change carries over. That
    // look is the only one under the root, so an empty catalog means it was skipped.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        QDir(folder).removeRecursively();
        folder = writeLook(root.path(), "calico", smallLook());
        c.change();
        const auto result = check(FolderPackSource(folder));
        ASSERT_FALSE(result.has_value());
        EXPECT_EQ(result.error().kind, c.expected) << toString(result.error()).toStdString();
        // The catalog reads the same folder with the folder rules and leaves the look out.
        EXPECT_EQ(CatPackCatalog::readFolders({root.path()}).empty(), c.catalogSkips);
    }
}

TEST_F(HostileFolder, MutatedLooksThroughFolderAndPackFileSources) {
    std::mt19937 random(31337);
    const auto files = lookFiles(smallLook());
    for (int round = 0; round < 60; ++round) {
        SCOPED_TRACE(round);
        auto mutated = files;
        auto it = mutated.begin();
        std::advance(it, std::uniform_int_distribution<size_t>(0, mutated.size() - 1)(random));
        // Odd rounds overwrite up to five bytes; even rounds keep round/60 of the file. Round 0
        // leaves it empty, round 30 keeps half and round 58 about 97 percent, so a truncated file
        // is never whole.
        it->second = round % 2 ? flipped(it->second, random, 1 + round % 5) : it->second.left(it->second.size() * round / 60);

        QDir(folder).removeRecursively();
        // The folder was just removed, so this relies on writeFile creating the missing parent.
        for (const auto& [name, bytes] : mutated) writeFile(QDir(folder).filePath(name), bytes);
        const auto fromFolder = check(FolderPackSource(folder));

        const auto packed = CatPackArchive::pack(MemoryPackSource("calico", mutated));
        // Packing is expected to succeed whatever the files hold; judging the contents is left to
        // the validator after unpacking.
        ASSERT_TRUE(packed.has_value());
        const QString packPath = root.filePath("calico.pcat");
        // Each third round also damages the container itself. The pack then no longer holds the
        // same files as the folder, which is why the verdicts are compared only in the other 40
        // rounds.
        writeFile(packPath, round % 3 == 0 ? flipped(*packed, random, 2) : *packed);
        const FilePackSource fromFile("calico", packPath);
        const auto fromPack = check(fromFile);
        if (round % 3 != 0) {
            // Same files, same verdict, whichever way they are read.
            EXPECT_EQ(fromFolder.has_value(), fromPack.has_value());
            if (!fromFolder && !fromPack) {
                EXPECT_EQ(fromFolder.error(), fromPack.error());
            }
        }
        // An empty catalog is fine here. What must not happen is that a mutation of the id in
        // cat.json gets the look listed under another id.
        for (const auto& look : CatPackCatalog::readFolders({root.path()})) EXPECT_EQ(look.manifest.id, QStringLiteral("calico"));
    }
}

// A clear 2048 by 2048 frame: a few kilobytes on disk, 16 MiB decoded.
QByteArray clearCanvasPng(int side) {
    QImage clear(side, side, QImage::Format_ARGB32);
    // QImage leaves new pixels uninitialised, so without the fill the frame would be neither clear
    // nor reliably small once compressed.
    clear.fill(Qt::transparent);
    return pngBytes(clear);
}

// The frame with a tEXt chunk after its IHDR whose length field claims 0x7e000003 bytes.
QByteArray pngWithHugeTextClaim() {
    const QByteArray png = pngBytes(32, 32);
    // The explicit 12 is needed because the literal contains a zero byte: four bytes of chunk
    // type, seven of keyword and the separator.
    const QByteArray text = QByteArray("tEXtComment\0", 12) + QByteArray(200, 'x');
    char length[4];
    qToBigEndian(quint32(0x7e000003), length);
    // The cut at 33 falls right after IHDR: 8 bytes of signature, then 4 of length, 4 of type, 13
    // of data and 4 of checksum. The chunk claims 2113929219 bytes but really carries 208, so a
    // reader that trusts the length runs far past the end of the file.
    return png.left(33) + QByteArray(length, 4) + text + QByteArray(4, '\0') + png.mid(33);
}

// Each bad look, put beside a good one, is left out of the catalog with one line of its own,
// in a forked child whose memory and time are measured; the good look stays.
TEST(CatLookBadInput, OversizedLooksAreLeftOutWithOneLineWithinBounds) {
    struct Case {
        const char* rule;
        std::function<void(const QString& root)> write;
        QString line;
    };
    const auto manifestWith = [](const std::function<void(CatManifest&)>& change) {
        CatManifest m = simpleManifest("white", "White", 32);
        change(m);
        return m;
    };
    const Case cases[] = {
        {"a frame whose IHDR says 30000 by 30000",
         [](const QString& root) {
             const QString folder = writeLook(root, "white", simpleManifest("white", "White", 32));
             writeFile(QDir(folder).filePath("idle_000.png"), pngClaimingSize(30000, 30000));
         },
         R"(Cat pack white skipped: wrongFrameSize(clip: "idle", file: "idle_000.png", width: 30000, height: 30000))"},
        {"a 12 MB manifest listing one frame a million times",
         [&](const QString& root) {
             const QString folder = writeLook(root, "white", simpleManifest("white", "White", 32));
             // A million quoted names with commas take at least 11 MB. The list breaks the
             // 1000-frame rule as well, so the expected line about 1048576 bytes shows that the
             // file size is judged before the clips.
             CatManifest m = manifestWith([](CatManifest& m) { m.clips["idle"].frames.assign(1'000'000, "idle_000"); });
             writeFile(QDir(folder).filePath("cat.json"), m.encoded());
         },
         "Cat pack white skipped: cat.json invalid: larger than 1048576 bytes"},
        {"a clip of 1001 frames",
         [&](const QString& root) {
             writeLook(root, "white", manifestWith([](CatManifest& m) { m.clips["idle"].frames.assign(1001, "idle_000"); }));
         },
         R"(Cat pack white skipped: manifest(invalidClip(name: "idle", reason: "more than 1000 frames")))"},
        {"2048 by 2048 clear frames beyond the texture budget",
         [&](const QString& root) {
             // One such canvas takes 2048 * 2048 * 4 = 16777216 bytes. The expected 83886080 is
             // five of them, twice the budget of 41943040, though the compressed files are tiny.
             CatManifest m = manifestWith([](CatManifest& m) { m.canvasPixels = {2048, 2048}; });
             const QString folder = QDir(root).filePath("white");
             writeFile(QDir(folder).filePath("cat.json"), m.encoded());
             const QByteArray clear = clearCanvasPng(2048);
             for (const auto& [name, clip] : m.clips)
                 for (const auto& frame : clip.frames) writeFile(QDir(folder).filePath(frame + ".png"), clear);
         },
         "Cat pack white skipped: overTextureBudget(bytes: 83886080, budget: 41943040)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        QTemporaryDir root;
        writeLook(root.path(), "calico", smallLook());
        // The look is written in the parent, before the fork, so the cost of building a huge
        // manifest or picture does not count towards the child's measured growth and time.
        c.write(root.path());
        const QString rootPath = root.path();
        const ChildRun run = inChild([&rootPath] {
            LogCapture log;
            QStringList kept;
            for (const auto& look : CatPackCatalog::readFolders({rootPath})) kept.append(look.manifest.id);
            // The child can hand back only a string, so the first line carries the kept ids and
            // the lines after it the captured log.
            return (kept.join(',') + '\n' + log.linesIn("Whiskerly.assets").join('\n')).toStdString();
        });
        ASSERT_TRUE(run.exited) << run.answer;
        const QStringList answer = QString::fromStdString(run.answer).split('\n');
        EXPECT_EQ(answer.value(0), "calico");
        // Comparing the whole remainder with a one-element list makes a missing line, an extra
        // line and a different wording all fail.
        EXPECT_EQ(answer.mid(1), QStringList{c.line});
        // Decoding the 30000 by 30000 frame would take about 3.6 GB, so staying under 100 MiB
        // shows that it was refused from its header.
        EXPECT_LT(run.peakGrowthMiB, 100);
        EXPECT_LT(run.elapsedMs, 1000);
    }
}

// A frame whose header is sound passes the scan; its clip then fails to decode, with the
// cache's one line, and nothing like the size its side chunk claims is ever allocated.
TEST(CatLookBadInput, AFrameWithAGigabyteSideChunkFailsItsClipWithinBounds) {
    const QByteArray hostile = pngWithHugeTextClaim();
    // The decoder is first tried alone in a child, where its memory can be measured; the second
    // half takes the same bytes through the catalog and cache in this process.
    const ChildRun run = inChild([&hostile] {
        const auto image = CatImageDecoder::thumbnail(hostile, 64);
        return std::string(image ? "decoded" : "refused");
    });
    ASSERT_TRUE(run.exited);
    EXPECT_EQ(run.answer, "refused");
    EXPECT_LT(run.peakGrowthMiB, 100);
    EXPECT_LT(run.elapsedMs, 1000);

    QTemporaryDir root;
    const QString folder = writeLook(root.path(), "calico", smallLook());
    writeFile(QDir(folder).filePath("idle_000.png"), hostile);
    const auto looks = CatPackCatalog::readFolders({root.path()});
    ASSERT_EQ(looks.size(), 1u);
    // Starts after the catalog scan, so the single line expected at the end is the cache's own.
    LogCapture log;
    CatTextureCache cache(looks.front(), 64);
    // The outer optional tells a callback that never ran from one that delivered an error, and the
    // two are asserted separately below.
    std::optional<CatTextureCache::Result> result;
    cache.load("idle", [&result](const CatTextureCache::Result& r) { result = r; });
    // The order matters: sync() waits until the work queued by load() has run, and processEvents()
    // then delivers the result posted to this thread. The other way round, the callback might not
    // have run when result is checked.
    CatTextureCache::queue().sync([] {});
    QCoreApplication::processEvents();
    ASSERT_TRUE(result.has_value());
    ASSERT_FALSE(result->has_value());
    EXPECT_EQ(result->error(), CatTextureCache::LoadError::decodeFailed("idle_000"));
    EXPECT_EQ(log.linesIn("Whiskerly.assets"), QStringList{"Cat calico clip idle failed to load: decodeFailed(frame: idle_000)"});
}

}  // namespace
