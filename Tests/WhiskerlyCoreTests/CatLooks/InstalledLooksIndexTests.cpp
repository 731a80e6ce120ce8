/*
 * Tests the index of installed looks: how it records and removes them, how it compares them with a
 * catalog, and how it is stored as JSON. Two helpers build matching pairs, an installed record and
 * a catalog entry, whose pack digests the tests set to equal or different values. Decoding is
 * tolerant by record, so one damaged entry costs only itself and not its neighbours.
 */
#include "CatLooks/InstalledLooksIndex.h"

#include "Platform/IsoDate.h"

#include "LookFixture.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace whiskerly;
using namespace whiskerly::testing;

namespace {

// The manifest comes from a fixture built with the same id, because a record whose id differs from
// its manifest's is dropped on decoding.
InstalledLook installed(const QString& id, const QString& sha = QString(64, 'a')) {
    LookFixture f(id);
    return {id, id + "-0123456789ab.pcat", sha, 1234, id + "-preview.png", f.manifest,
            *IsoDate::read("2026-12-01T10:00:00Z")};
}

CatCatalog::Look entry(const QString& id, const QString& sha) {
    return {id, id, 0, {id + "-0123456789ab.png", QString(64, 'c')}, {id + "-0123456789ab.pcat", 1234, sha}};
}

}  // namespace

TEST(InstalledLooksIndex, RecordKeepsOneSortedRecordPerId) {
    InstalledLooksIndex index;
    index.record(installed("zebra"));
    index.record(installed("alpha"));
    // The second zebra replaces the first, so the size stays 2, and alpha comes first although it
    // was recorded later.
    index.record(installed("zebra", QString(64, 'b')));
    ASSERT_EQ(index.looks.size(), 2u);
    EXPECT_EQ(index.looks[0].id, "alpha");
    EXPECT_EQ(index.looks[1].sha256, QString(64, 'b'));
    EXPECT_EQ(index.look("zebra")->sha256, QString(64, 'b'));
    EXPECT_EQ(index.look("none"), nullptr);
    EXPECT_EQ(index.remove("alpha")->id, "alpha");
    EXPECT_EQ(index.remove("alpha"), std::nullopt);
    EXPECT_EQ(index.looks.size(), 1u);
}

TEST(InstalledLooksIndex, OutdatedFollowsTheCatalogOrderAndDigest) {
    InstalledLooksIndex index;
    index.record(installed("alpha", QString(64, 'a')));
    index.record(installed("beta", QString(64, 'a')));
    index.record(installed("gone", QString(64, 'a')));
    CatCatalog catalog;
    catalog.looks = {entry("beta", QString(64, 'b')), entry("new", QString(64, 'b')), entry("alpha", QString(64, 'b')),
                     entry("same", QString(64, 'a'))};
    index.record(installed("same", QString(64, 'a')));
    // Only beta and alpha are in both lists with differing digests, and they come back in catalog
    // order, not sorted by id. "new" is not installed, "gone" is not in the catalog, and "same"
    // has equal digests.
    const auto outdated = index.outdated(catalog);
    ASSERT_EQ(outdated.size(), 2u);
    EXPECT_EQ(outdated[0].id, "beta");
    EXPECT_EQ(outdated[1].id, "alpha");
}

TEST(InstalledLooksIndex, RoundTripsAndDropsBadRecordsOneByOne) {
    InstalledLooksIndex index;
    index.record(installed("alpha"));
    index.record(installed("beta"));
    const QByteArray bytes = index.encoded();
    EXPECT_EQ(InstalledLooksIndex::decode(bytes), index);
    EXPECT_TRUE(bytes.contains("\"installedAt\": \"2026-12-01T10:00:00Z\"")) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains("\n    ")) << "pretty printed";

    // The damaged record is placed before the good one, so a decoder that stopped at the first
    // fault would lose "good" and fail.
    auto withRecord = [&](auto change) {
        QJsonObject good = installed("good").toJson();
        QJsonObject bad = installed("bad").toJson();
        change(bad);
        return QJsonDocument(QJsonObject{{"looks", QJsonArray{bad, good}}}).toJson();
    };
    struct Case {
        const char* rule;
        QByteArray bytes;
        size_t kept;
        int dropped = 1;
    };
    // A dropped count of -1 means the document as a whole could not be read as an index, while 0
    // or more counts the records left out of a readable one.
    const Case cases[] = {
        {"malformed JSON", "{\"looks\": [", 0, -1},
        {"no looks key", "{}", 0, -1},
        {"an empty preview name", withRecord([](QJsonObject& o) { o["previewFile"] = ""; }), 1},
        {"a file with a slash", withRecord([](QJsonObject& o) { o["file"] = "../x.pcat"; }), 1},
        {"another look's manifest", withRecord([](QJsonObject& o) { o["id"] = "other"; }), 1},
        {"a missing key", withRecord([](QJsonObject& o) { o.remove("bytes"); }), 1},
        {"a fractional date", withRecord([](QJsonObject& o) { o["installedAt"] = "2026-12-01T10:00:00.25Z"; }), 1},
        {"a sound record", withRecord([](QJsonObject&) {}), 2, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        // No case expects 99, so a decode that failed to set the count would show up.
        int dropped = 99;
        const InstalledLooksIndex decoded = InstalledLooksIndex::decode(c.bytes, &dropped);
        EXPECT_EQ(decoded.looks.size(), c.kept);
        EXPECT_EQ(dropped, c.dropped);
        // Calling back() on an empty vector is undefined, so the cases that keep nothing skip this
        // check.
        if (c.kept) {
            EXPECT_EQ(decoded.looks.back().id, "good");
        }
    }
}
