/*
 * Checks the list of added custom cats: what to do with an incoming header, how records are stored
 * and removed, and what survives decoding. decide only answers, and record is the call that
 * changes the list, replacing a record with the same id and sorting by id. encoded and decode turn
 * the list into JSON and back. decode drops some bad records singly but gives up the whole list
 * for others, and it does not sort.
 */
#include "CatLooks/CustomCatsIndex.h"

#include "Platform/IsoDate.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace whiskerly;
using Kind = CustomCatAddDecision::Kind;

namespace {

// The file names and the manifest id follow from the id and version, so a record passes decoding
// until a test changes one part of it. Two calls with the same arguments give equal records, which
// lets tests build the expected value afresh.
CustomCatRecord recordOf(const QString& id, qint64 version, const char* added = "2026-12-01T10:00:00Z") {
    CustomCatRecord r;
    r.header = {1, id, version, QStringLiteral("Tiger"), CatCatalog::Channel::live, QString(64, 'a'), 100,
                *IsoDate::read("2026-11-30T08:00:00Z")};
    r.pcatFile = QStringLiteral("%1-v%2.pcat").arg(id).arg(version);
    r.previewFile = QStringLiteral("%1-v%2-preview.png").arg(id).arg(version);
    r.manifest.id = id;
    r.manifest.displayName = QStringLiteral("Tiger");
    r.manifest.canvasPixels = {64, 64};
    r.manifest.footAnchorNormalized = {0.5, 0.1};
    r.manifest.anchorOrigin = QStringLiteral("bottomLeft");
    r.manifest.clips["idle"] = {{"idle_000"}, 12, true, false};
    r.manifest.clips["walk"] = {{"walk_000"}, 24, true, false};
    r.manifest.fallbackClip = QStringLiteral("idle");
    r.addedAt = *IsoDate::read(QString::fromLatin1(added));
    return r;
}

// ash sorts before tiger, so adding tiger first shows whether the list gets sorted.
const QString tiger = QStringLiteral("custom-tiger-0a1b2c");
const QString ash = QStringLiteral("custom-ash-ffffff");

QByteArray fileOf(const QJsonArray& cats) {
    return QJsonDocument(QJsonObject{{"cats", cats}}).toJson();
}

}  // namespace

// With version 3 stored, 4 replaces it, 3 is already added and 2 is refused as older. Only a
// replacement hands back the stored record, which still names the old files.
TEST(CustomCatsIndex, DecideComparesOnlyIdAndVersion) {
    CustomCatsIndex index;
    CustomCatHeader incoming = recordOf(tiger, 3).header;
    // decide leaves the index empty here; the cat is in it only after the record call below.
    EXPECT_EQ(index.decide(incoming), (CustomCatAddDecision{Kind::add, std::nullopt}));
    index.record(recordOf(tiger, 3));
    struct Case {
        const char* rule;
        qint64 version;
        CustomCatAddDecision decision;
    };
    const Case cases[] = {
        {"a newer version replaces the record", 4, {Kind::replace, recordOf(tiger, 3)}},
        {"the same version is already added", 3, {Kind::alreadyAdded, std::nullopt}},
        {"an older version is refused", 2, {Kind::olderThanInstalled, std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        incoming.version = c.version;
        // The changed name must not affect the answer, even when the version is the same.
        incoming.displayName = QStringLiteral("Another name");
        EXPECT_EQ(index.decide(incoming), c.decision);
    }
}

TEST(CustomCatsIndex, RecordKeepsOnePerIdInIdOrder) {
    CustomCatsIndex index;
    index.record(recordOf(tiger, 1));
    index.record(recordOf(ash, 1));
    // Same id with a higher version: it takes the place of version 1, so the count stays at two.
    index.record(recordOf(tiger, 2));
    ASSERT_EQ(index.cats.size(), 2u);
    EXPECT_EQ(index.cats[0].lookID(), ash);
    EXPECT_EQ(index.cats[1], recordOf(tiger, 2));
    // Removing an unknown id returns nothing and leaves the list alone. Removing a known one
    // returns the record.
    EXPECT_FALSE(index.remove(QStringLiteral("custom-none-000000")).has_value());
    EXPECT_EQ(index.cats.size(), 2u);
    EXPECT_EQ(index.remove(ash), recordOf(ash, 1));
    EXPECT_EQ(index.cats.size(), 1u);
}

TEST(CustomCatsIndex, EncodedDecodesEqual) {
    CustomCatsIndex index;
    index.record(recordOf(tiger, 2));
    index.record(recordOf(ash, 7, "2026-12-02T11:30:05Z"));
    // Starts at a value decode would not give here, so the 0 below proves that decode wrote to it.
    int dropped = 99;
    EXPECT_EQ(CustomCatsIndex::decode(index.encoded(), &dropped), index);
    EXPECT_EQ(dropped, 0);
    // Twelve spaces are three levels of four: the outer object, the list and the record.
    EXPECT_TRUE(index.encoded().contains("\n            \"addedAt\": \"2026-12-02T11:30:05Z\""));
}

// A record that can be read but has a refused file name, a foreign manifest or an invalid id is
// dropped alone, and the others stay. A record that cannot be read, for lack of addedAt or because
// it is no object, empties the whole list, good records included.
TEST(CustomCatsIndex, DecodeDropsWhatItCannotTrust) {
    const QJsonObject good = recordOf(tiger, 1).toJson();
    QJsonObject dotDot = recordOf(ash, 1).toJson();
    dotDot.insert("pcatFile", "..");
    QJsonObject slashPreview = recordOf(ash, 1).toJson();
    slashPreview.insert("previewFile", "../x.png");
    QJsonObject otherManifest = recordOf(ash, 1).toJson();
    // toObject returns a copy, so the changed manifest has to be inserted into the record again.
    QJsonObject manifest = otherManifest.value("manifest").toObject();
    manifest.insert("id", "custom-other-000000");
    otherManifest.insert("manifest", manifest);
    // The manifest and file names use this id as well, so only the form of the id is at fault.
    QJsonObject badID = recordOf(QStringLiteral("orange-tabby"), 1).toJson();
    QJsonObject noAddedAt = recordOf(ash, 1).toJson();
    noAddedAt.remove("addedAt");

    struct Case {
        const char* rule;
        QByteArray bytes;
        std::vector<QString> kept;
    };
    const Case cases[] = {
        {"not JSON", "{cats", {}},
        {"an empty object", "{}", {}},
        {"cats not a list", R"({"cats": {}})", {}},
        {"an unsafe pack name", fileOf({dotDot, good}), {tiger}},
        {"an unsafe preview name", fileOf({good, slashPreview}), {tiger}},
        {"a manifest of another look", fileOf({otherManifest, good}), {tiger}},
        {"an id that is not a custom id", fileOf({badID, good}), {tiger}},
        {"one record without addedAt empties the list", fileOf({good, noAddedAt}), {}},
        {"a record that is not an object empties the list", fileOf({good, 3}), {}},
        {"the file's order is kept", fileOf({good, recordOf(ash, 1).toJson()}), {tiger, ash}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // The count of dropped records is optional, and is left out here.
        const CustomCatsIndex index = CustomCatsIndex::decode(c.bytes);
        std::vector<QString> ids;
        for (const auto& r : index.cats) ids.push_back(r.lookID());
        EXPECT_EQ(ids, c.kept);
    }
    // Decoding keeps tiger before ash, as in the file. Recording custom-bo then sorts all three
    // into ash, bo, tiger.
    CustomCatsIndex unsorted = CustomCatsIndex::decode(fileOf({good, recordOf(ash, 1).toJson()}));
    unsorted.record(recordOf(QStringLiteral("custom-bo-000000"), 1));
    EXPECT_EQ(unsorted.cats.front().lookID(), ash) << "the next record sorts the list";
}
