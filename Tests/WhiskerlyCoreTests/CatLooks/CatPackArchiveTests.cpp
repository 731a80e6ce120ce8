/*
 * Builds pack containers by hand and from sources, and checks which ones unpack accepts and what
 * pack writes. A container is a 4-byte big-endian index length, a JSON index and then a blob; the
 * index names the container and gives each entry's offset and length within the blob. The helpers
 * join these parts without checking them, so a test can make an index that disagrees with its
 * blob. The later tests go the other way, packing a folder or an in-memory source, and show that
 * names are checked on that side too.
 */
#include "CatLooks/CatPackArchive.h"
#include "CatPacks/FolderPackSource.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtEndian>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The length counts the index alone, not its own 4 bytes or the blob. The blob therefore starts at
// byte 4 plus the index length.
QByteArray container(const QByteArray& index, const QByteArray& blob) {
    QByteArray bytes(4, '\0');
    qToBigEndian<quint32>(quint32(index.size()), bytes.data());
    return bytes + index + blob;
}

// Entries are written in the order given, with offsets and lengths untouched, so the caller
// decides whether they are sorted, adjoining or even positive.
QByteArray indexOf(const QString& name, const std::vector<std::tuple<QString, qint64, qint64>>& entries) {
    QJsonArray files;
    for (const auto& [entryName, offset, length] : entries)
        files.append(QJsonObject{{"name", entryName}, {"offset", offset}, {"length", length}});
    return QJsonDocument(QJsonObject{{"name", name}, {"files", files}}).toJson(QJsonDocument::Compact);
}

// The blob is "abc{}". a.png takes bytes 0 to 2, b.png has length 0 and so leaves the next offset
// at 3, and cat.json takes the last two bytes. An empty file reads as empty bytes, which differs
// from the nullopt of a name that is not in the pack.
TEST(CatPackArchive, UnpacksAWellFormedContainer) {
    const auto unpacked = CatPackArchive::unpack(
        container(indexOf("calico", {{"a.png", 0, 3}, {"b.png", 3, 0}, {"cat.json", 3, 2}}), "abc{}"));
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(unpacked->name(), QStringLiteral("calico"));
    EXPECT_EQ(unpacked->fileNames(), (std::vector<QString>{"a.png", "b.png", "cat.json"}));
    EXPECT_EQ(unpacked->data("a.png"), QByteArray("abc"));
    EXPECT_EQ(unpacked->data("b.png"), QByteArray());
    EXPECT_EQ(unpacked->data("cat.json"), QByteArray("{}"));
    EXPECT_EQ(unpacked->data("missing.png"), std::nullopt);
}

// Entries must be in strict name order and lie end to end: the first offset is 0, each later one
// equals the previous offset plus length, and the last entry ends where the blob ends. With a at 0
// and length 1, the next offset must be 1; 2 leaves a gap, and a single unused trailing byte is
// refused as well. The cases that unpack mark the edges of these rules.
TEST(CatPackArchive, RefusesEveryMalformedContainer) {
    // An index without entries is valid only with an empty blob. Cut to its own size plus 3, the
    // container lacks one byte of the index that its length promises.
    const QByteArray emptyIndex = indexOf("x", {});
    struct Case {
        const char* rule;
        QByteArray data;
        bool unpacks;
    };
    const Case cases[] = {
        {"no bytes", QByteArray(), false},
        {"three bytes", QByteArray(3, '\0'), false},
        {"an index length of 0", QByteArray(4, '\0'), false},
        {"an index length past the data", container(emptyIndex, {}).left(emptyIndex.size() + 3), false},
        {"an index length of 1,048,577", QByteArray::fromHex("00100001") + QByteArray(1'048'577, ' '), false},
        {"an index that is not JSON", container("{not json", {}), false},
        {"an index without files", container(R"({"name":"x"})", {}), false},
        {"an index without a name", container(R"({"files":[]})", {}), false},
        {"files that are not an array", container(R"({"name":"x","files":{}})", {}), false},
        {"an offset given as text", container(R"({"name":"x","files":[{"name":"a","offset":"0","length":1}]})", "a"), false},
        {"a fractional length", container(R"({"name":"x","files":[{"name":"a","offset":0,"length":0.5}]})", "a"), false},
        {"no files and no bytes", container(emptyIndex, {}), true},
        {"no files but one trailing byte", container(emptyIndex, "z"), false},
        {"two entries with the same name", container(indexOf("x", {{"a", 0, 1}, {"a", 1, 1}}), "ab"), false},
        {"entries out of order", container(indexOf("x", {{"b", 0, 1}, {"a", 1, 1}}), "ab"), false},
        {"a first offset other than 0", container(indexOf("x", {{"a", 1, 1}}), "ab"), false},
        {"a gap between entries", container(indexOf("x", {{"a", 0, 1}, {"b", 2, 1}}), "abc"), false},
        {"an overlap between entries", container(indexOf("x", {{"a", 0, 2}, {"b", 1, 1}}), "ab"), false},
        {"a negative length", container(indexOf("x", {{"a", 0, -1}}), ""), false},
        {"an entry past the end", container(indexOf("x", {{"a", 0, 5}}), "abc"), false},
        {"a huge length", container(indexOf("x", {{"a", 0, 9'000'000'000'000'000}}), "abc"), false},
        {"an empty entry name", container(indexOf("x", {{"", 0, 1}}), "a"), false},
        {"an entry named .", container(indexOf("x", {{".", 0, 1}}), "a"), false},
        {"an entry name with ..", container(indexOf("x", {{"a..b", 0, 1}}), "a"), false},
        {"an entry name with a slash", container(indexOf("x", {{"sub/a", 0, 1}}), "a"), false},
        {"an index named ..", container(indexOf("..", {}), {}), false},
        {"a zero-length entry in the middle", container(indexOf("x", {{"a", 0, 1}, {"b", 1, 0}, {"c", 1, 1}}), "ac"), true},
        {"a digit sorts before a letter", container(indexOf("x", {{"idle_0", 0, 1}, {"idle_a", 1, 1}}), "ab"), true},
        {"a name sorts before its longer forms", container(indexOf("x", {{"idle", 0, 1}, {"idle_0", 1, 1}}), "ab"), true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto result = CatPackArchive::unpack(c.data);
        EXPECT_EQ(result.has_value(), c.unpacks);
        // Every refusal gives the same badContainer, so a caller cannot tell the broken rules
        // apart.
        if (!result) {
            EXPECT_EQ(result.error(), CatPackArchive::ArchiveError::badContainer);
        }
    }
}

TEST(CatPackArchive, TheWholeSizeLimitIs128MiB) {
    // A valid index and a blob that fills the container to the limit exactly.
    const qint64 limit = CatPackArchive::maxContainerBytes;
    // The index holds the blob's length as text, so its own size depends on the number being
    // worked out. This probe has the one-digit length 0 and only gives a first estimate.
    const QByteArray probe = indexOf("big", {{"blob.bin", 0, 0}});
    qint64 blobSize = limit - 4 - probe.size();
    QByteArray index = indexOf("big", {{"blob.bin", 0, blobSize}});
    // The estimate has nine digits, which makes the index eight bytes longer than the probe.
    // Taking the size again lowers the blob by those eight bytes; the length still has nine
    // digits, so the index keeps its size and the sum comes out exact.
    blobSize = limit - 4 - index.size();
    index = indexOf("big", {{"blob.bin", 0, blobSize}});
    ASSERT_EQ(4 + index.size() + blobSize, limit);
    QByteArray atLimit;
    // Room for one byte over the limit, so the last append does not have to move a buffer of this
    // size.
    atLimit.reserve(limit + 1);
    atLimit.append(container(index, {}));
    atLimit.append(blobSize, 'x');
    EXPECT_TRUE(CatPackArchive::unpack(atLimit).has_value());
    atLimit.append('x');  // one byte over: refused whatever it holds
    EXPECT_FALSE(CatPackArchive::unpack(atLimit).has_value());
}

// The folder's own name, siamese, becomes the name in the index. The files include an empty one
// and bytes that are not text, and both must come back unchanged.
TEST(CatPackArchive, PackingAFolderAndUnpackingItGivesTheSameFiles) {
    QTemporaryDir root;
    const QString folder = QDir(root.path()).filePath("siamese");
    ASSERT_TRUE(QDir().mkpath(folder));
    const std::map<QString, QByteArray> files{{"cat.json", "{\"id\":\"siamese\"}"}, {"walk_000.png", QByteArray(300, '\x89')},
                                              {"idle_000.png", QByteArray::fromHex("000102")}, {"empty.png", ""}};
    for (const auto& [name, bytes] : files) {
        // The QFile is destroyed at the end of each pass, which flushes and closes it before the
        // folder is packed.
        QFile f(QDir(folder).filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    const auto packed = CatPackArchive::pack(FolderPackSource(folder));
    ASSERT_TRUE(packed.has_value());
    // Read back as big-endian from the first four bytes, to find where the index ends.
    const quint32 indexLength = qFromBigEndian<quint32>(packed->constData());
    // cat.json sorts first, so its offset is 0, and its text {"id":"siamese"} is 16 bytes long.
    // The compact form with sorted keys is part of what is checked.
    EXPECT_TRUE(packed->mid(4, indexLength).startsWith(R"({"files":[{"length":16,"name":"cat.json","offset":0})"))
        << packed->mid(4, indexLength).toStdString();
    const auto unpacked = CatPackArchive::unpack(*packed);
    ASSERT_TRUE(unpacked.has_value());
    EXPECT_EQ(unpacked->name(), QStringLiteral("siamese"));
    EXPECT_EQ(unpacked->files(), files);
}

// Lists two files but can supply only one, as when a file disappears between listing and reading.
class UnreadableSource final : public CatPackSource {
public:
    QString name() const override { return "broken"; }
    std::vector<QString> fileNames() const override { return {"cat.json", "gone.png"}; }
    std::optional<QByteArray> data(const QString& n) const override {
        return n == "cat.json" ? std::optional<QByteArray>("{}") : std::nullopt;
    }
};

// One missing file fails the whole pack; it is not left out of the result. Names are held to the
// same rules as in unpack, both for the pack itself ("..") and for an entry ("a/b").
TEST(CatPackArchive, PackingFailsForAListedFileThatCannotBeReadOrAnUnsafeName) {
    EXPECT_EQ(CatPackArchive::pack(UnreadableSource()).error(), CatPackArchive::ArchiveError::badContainer);
    EXPECT_FALSE(CatPackArchive::pack(MemoryPackSource("..", {})).has_value());
    EXPECT_FALSE(CatPackArchive::pack(MemoryPackSource("ok", {{"a/b", "x"}})).has_value());
}

TEST(MemoryPackSource, RefusesUnsafeNamesEvenWhenTheMapHoldsThem) {
    const MemoryPackSource source("look", {{"a/b", "x"}, {"b.png", "y"}, {"a.png", "z"}});
    // The map does hold this key, so the name is refused before or in spite of the lookup.
    EXPECT_EQ(source.data("a/b"), std::nullopt);
    EXPECT_EQ(source.data("nothing.png"), std::nullopt);
    EXPECT_EQ(source.data("b.png"), QByteArray("y"));
    // The listing still includes the refused name, so a listed name is no promise that data
    // returns bytes. The order is by character: '.' comes just before '/', which puts a.png ahead
    // of a/b.
    EXPECT_EQ(source.fileNames(), (std::vector<QString>{"a.png", "a/b", "b.png"}));
}

}  // namespace
