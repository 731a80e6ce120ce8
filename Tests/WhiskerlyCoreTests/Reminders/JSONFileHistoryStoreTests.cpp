/*
 * Exercises the history store on a real temporary folder, including launches on broken files and
 * writes that fail. Events go from append into memory and from there, as a complete list, into one
 * JSON file; opening another store on the same folder plays the next launch. Two kinds of trouble
 * are kept apart: after a failed write the store stays writable and a later append saves
 * everything, while a file that can be neither read nor moved aside makes the store read-only. A
 * scripted file manager shared by the fixture's stores causes these failures and counts writes.
 */
#include "Reminders/JSONFileHistoryStore.h"

#include "Platform/FailingWrites.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The real file system, with single calls made to fail and writes counted.
class ScriptedFileManager final : public HistoryFileManager {
public:
    std::expected<QByteArray, QString> read(const QString& path) const override {
        if (failRead) return std::unexpected(QStringLiteral("permission denied"));
        return HistoryFileManager::read(path);
    }
    std::expected<void, QString> moveWithoutReplacing(const QString& from, const QString& to) const override {
        if (failMove) return std::unexpected(QStringLiteral("read-only folder"));
        return HistoryFileManager::moveWithoutReplacing(from, to);
    }
    std::expected<void, QString> writeAtomically(const QString& path, const QByteArray& bytes) const override {
        // Counted before the failure is decided, so refused attempts are included and a count of 0
        // means the store did not even try.
        ++writes;
        if (failingWrites > 0) {
            // Each refused write uses up one failure, after which writing works again without the
            // test stepping in. The real file is not touched on this path.
            --failingWrites;
            return std::unexpected(QStringLiteral("disk full"));
        }
        return HistoryFileManager::writeAtomically(path, bytes);
    }

    bool failRead = false;
    bool failMove = false;
    // Mutable because the overridden write is const. Unlike this countdown, failRead and failMove
    // stay in force until a test switches them off.
    mutable int failingWrites = 0;
    mutable int writes = 0;
};

const Date launchTime = Date::fromUnixSeconds(1767605400);  // 2026-01-05 09:30:00 UTC

// Fixed ids let a test name the event it expects and make two calls with the same arguments give
// equal events.
QUuid id(uint n) { return QUuid(n, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0); }

ReminderEvent event(uint eventNumber, uint occurrence, ReminderAction action, Date at = launchTime) {
    // Event ids are shifted by 1000, so an event and an occurrence given the same number still
    // have different ids. Event 2 is therefore looked up as id(1002).
    return {id(1000 + eventNumber), id(occurrence), ReminderKind::water, at, action, ReminderEventSource::bubble};
}

class HistoryStoreTest : public ::testing::Test {
protected:
    // This subfolder does not exist at first, which lets the tests see when the store creates it.
    QString folder() const { return QDir(temp.path()).filePath(QStringLiteral("Whiskerly")); }
    QString historyPath() const { return QDir(folder()).filePath(QStringLiteral("history.json")); }

    // Each call acts as a new launch that loads the file as it is now. The file manager is shared,
    // so failure switches and the write count carry over from one store to the next.
    std::unique_ptr<JSONFileHistoryStore> open(int maxEvents = 10000, Date now = launchTime) {
        return std::make_unique<JSONFileHistoryStore>(folder(), maxEvents, files, now);
    }

    void writeHistory(const QByteArray& bytes) const {
        QDir().mkpath(folder());
        QFile file(historyPath());
        // A failed assertion leaves only this helper; the calling test would carry on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    QByteArray fileBytes(const QString& path) const {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }
    // A missing or unparsable file gives an empty object, so an empty event list alone does not
    // prove that a file was written.
    QJsonObject fileObject() const { return QJsonDocument::fromJson(fileBytes(historyPath())).object(); }
    QJsonArray fileEvents() const { return fileObject().value(QStringLiteral("events")).toArray(); }
    QStringList corruptCopies() const {
        return QDir(folder()).entryList({QStringLiteral("history.corrupt-*")}, QDir::Files, QDir::Name);
    }

    QTemporaryDir temp;
    std::shared_ptr<ScriptedFileManager> files = std::make_shared<ScriptedFileManager>();
};

TEST_F(HistoryStoreTest, FirstLaunchCreatesTheFolderAndFileOnFirstAppend) {
    auto store = open();
    EXPECT_EQ(store->fileURL(), historyPath());
    EXPECT_TRUE(store->recent(10).empty());
    // Opening and reading leave the disk alone; the folder appears only with the first event.
    EXPECT_FALSE(QFileInfo::exists(folder()));

    EXPECT_TRUE(store->append(event(1, 1, ReminderAction::presented)));
    const QJsonObject object = fileObject();
    EXPECT_EQ(object.value(QStringLiteral("schemaVersion")).toInt(), 1);
    ASSERT_EQ(fileEvents().size(), 1);
    EXPECT_EQ(ReminderEvent::fromJson(fileEvents()[0]).value(), event(1, 1, ReminderAction::presented));
    // Key order is lost once the text is parsed, so it is checked on the raw bytes. A plain
    // QJsonObject would sort events ahead of schemaVersion.
    EXPECT_TRUE(fileBytes(historyPath()).startsWith("{\"schemaVersion\":1,\"events\":[{\"eventID\":"));

    // What was written is what the next launch reads.
    EXPECT_EQ(open()->recent(10), store->recent(10));
}

TEST_F(HistoryStoreTest, OneResolutionPerOccurrence) {
    auto store = open();
    // Presented and snoozed leave the occurrence open, and snoozed may even repeat. The completion
    // ends it, and from then on another ending is refused.
    EXPECT_TRUE(store->append(event(1, 1, ReminderAction::presented)));
    EXPECT_TRUE(store->append(event(2, 1, ReminderAction::snoozed)));
    EXPECT_TRUE(store->append(event(3, 1, ReminderAction::snoozed)));
    EXPECT_TRUE(store->append(event(4, 1, ReminderAction::completed)));
    const int writesBefore = files->writes;
    EXPECT_FALSE(store->append(event(5, 1, ReminderAction::completed)));
    EXPECT_EQ(files->writes, writesBefore) << "a refused event must not rewrite the file";

    EXPECT_TRUE(store->append(event(6, 2, ReminderAction::missed)));
    EXPECT_FALSE(store->append(event(7, 2, ReminderAction::completed))) << "missed already ended occurrence 2";
    EXPECT_FALSE(store->append(event(8, 2, ReminderAction::interrupted)));

    // Events 1 to 4 and 6 were accepted, which makes 5; the three refused ones left no trace in
    // the file.
    EXPECT_EQ(fileEvents().size(), 5);
    // The set survives a relaunch: it is rebuilt from the file.
    EXPECT_FALSE(open()->append(event(9, 1, ReminderAction::skipped)));
}

TEST_F(HistoryStoreTest, RecentIsNewestFirstAndLimited) {
    auto store = open();
    for (uint n = 1; n <= 3; ++n) store->append(event(n, n, ReminderAction::presented));
    const auto two = store->recent(2);
    ASSERT_EQ(two.size(), 2u);
    // All three events carry the same time, so newest here means appended last.
    EXPECT_EQ(two[0].eventID, id(1003));
    EXPECT_EQ(two[1].eventID, id(1002));
    EXPECT_EQ(store->recent(50).size(), 3u);
    EXPECT_TRUE(store->recent(0).empty());
    EXPECT_TRUE(store->recent(-1).empty());
}

TEST_F(HistoryStoreTest, KeepsAtMostMaxEventsOldestDroppedFirst) {
    auto store = open(3);
    for (uint n = 1; n <= 4; ++n) store->append(event(n, n, ReminderAction::presented));
    const auto kept = store->recent(10);
    ASSERT_EQ(kept.size(), 3u);
    // The fourth append pushes out event 1, leaving 1002 as the oldest of the three.
    EXPECT_EQ(kept.back().eventID, id(1002));
    EXPECT_EQ(fileEvents().size(), 3);
}

TEST_F(HistoryStoreTest, PruneDropsEventsOlderThanThirtyDaysAndWritesOnlyOnChange) {
    auto store = open();
    const Date old = launchTime - 40 * 86400.0;
    store->append(event(1, 1, ReminderAction::completed, old));
    store->append(event(2, 2, ReminderAction::completed, launchTime));
    store->append(event(3, 3, ReminderAction::presented, launchTime + 10));

    // The cutoff falls exactly on the time of event 2, and an event at the cutoff stays. Only
    // event 1, 40 days before launch, is dropped.
    store->prune(launchTime + JSONFileHistoryStore::retention);  // exactly 30 days after event 2
    EXPECT_EQ(store->recent(10).size(), 2u);
    EXPECT_EQ(fileEvents().size(), 2);
    EXPECT_TRUE(store->append(event(4, 1, ReminderAction::completed, launchTime + 20))) << "occurrence 1's resolution was pruned";

    const int writes = files->writes;
    store->prune(launchTime + JSONFileHistoryStore::retention);
    EXPECT_EQ(files->writes, writes) << "nothing to drop, nothing to write";

    // One second later the cutoff has passed event 2 but not events 3 and 4, which are 10 and 20
    // seconds younger.
    store->prune(launchTime + JSONFileHistoryStore::retention + 1);
    const auto left = store->recent(10);
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(left[0].eventID, id(1004));
    EXPECT_EQ(left[1].eventID, id(1003));
}

TEST_F(HistoryStoreTest, LoadsEverythingStoredAndCutsAtTheNextChange) {
    std::vector<ReminderEvent> many;
    for (uint n = 1; n <= 12000; ++n) many.push_back(event(n, n, ReminderAction::presented, launchTime + n));
    QByteArray bytes = JSONFileHistoryStore::encode(many);
    // Version 7 differs from the 1 that the store writes. Loading accepts it, and the next save
    // puts 1 back.
    bytes.replace("\"schemaVersion\":1", "\"schemaVersion\":7");
    writeHistory(bytes);

    auto store = open();
    EXPECT_EQ(store->recent(20000).size(), 12000u);
    store->append(event(20000, 20000, ReminderAction::presented, launchTime + 20000));
    EXPECT_EQ(store->recent(20000).size(), 10000u);
    // With the new event there are 12001, so 2001 must go to get down to 10000, and the oldest one
    // left is event 2002.
    EXPECT_EQ(store->recent(20000).back().eventID, id(1000 + 2002));
    EXPECT_EQ(fileObject().value(QStringLiteral("schemaVersion")).toInt(), 1);
    EXPECT_EQ(fileEvents().size(), 10000);
}

TEST_F(HistoryStoreTest, UndecodableFilesAreMovedAsideAndTheNextEventsKept) {
    QByteArray valid = JSONFileHistoryStore::encode({event(1, 1, ReminderAction::presented)});
    QByteArray badEvent = valid;
    badEvent.replace("\"presented\"", "\"done\"");
    QByteArray hugeVersion = valid;
    hugeVersion.replace("\"schemaVersion\":1", "\"schemaVersion\":1e30");
    QByteArray hugeTime = valid;
    // The time is found in the encoded text by its whole seconds, which works because launchTime
    // has no fraction. If the number were written differently, replace would change nothing and
    // this case would test a valid file.
    hugeTime.replace(QByteArray::number(qint64(launchTime.secondsSinceReferenceDate)), "1e400");
    // Decoding the history is all or nothing: one event that cannot be read condemns the file, and
    // the store then starts empty with the old bytes set aside.
    const struct Case {
        const char* rule;
        QByteArray bytes;
    } cases[] = {
        {"a single brace", "{"},
        {"an empty file", ""},
        {"garbage bytes", QByteArray::fromHex("00fffe20676172626167652001")},
        {"a truncated file", valid.left(valid.size() / 2)},
        {"an event with an unknown action fails the whole file", badEvent},
        {"a version too large for an integer", hugeVersion},
        {"a fractional version", QByteArray(valid).replace("\"schemaVersion\":1", "\"schemaVersion\":1.5")},
        {"a timestamp beyond any double", hugeTime},
        {"events of the wrong type", R"({"schemaVersion":1,"events":{}})"},
        {"an event of the wrong type", R"({"schemaVersion":1,"events":[7]})"},
        {"a missing version", R"({"events":[]})"},
        {"a missing list", R"({"schemaVersion":1})"},
        {"an array at the top", "[]"},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Removes the copy left by the previous case, since exactly one is expected below.
        QDir(folder()).removeRecursively();
        writeHistory(c.bytes);
        const Date now = launchTime + 3600.0 * ++n;

        auto store = open(10000, now);
        EXPECT_TRUE(store->recent(10).empty());
        EXPECT_FALSE(store->isReadOnly());
        ASSERT_EQ(corruptCopies(), QStringList{JSONFileHistoryStore::corruptFileName(now)});
        // The original bytes survive unchanged under the new name. As history.json is free again,
        // the store may go on writing and is not read-only.
        EXPECT_EQ(fileBytes(QDir(folder()).filePath(corruptCopies()[0])), c.bytes);
        EXPECT_FALSE(QFileInfo::exists(historyPath()));

        EXPECT_TRUE(store->append(event(2, 2, ReminderAction::presented)));
        ASSERT_EQ(fileEvents().size(), 1);
        EXPECT_EQ(open(10000, now)->recent(10).size(), 1u);
    }
}

TEST_F(HistoryStoreTest, CorruptFileNameIsTheUtcStamp) {
    EXPECT_EQ(JSONFileHistoryStore::corruptFileName(launchTime), QStringLiteral("history.corrupt-20260105T093000Z.json"));
    // The fraction is cut off and not rounded, so 0.999 seconds later the stamp is still 09:30:00.
    EXPECT_EQ(JSONFileHistoryStore::corruptFileName(launchTime + 0.999),
              QStringLiteral("history.corrupt-20260105T093000Z.json"));
}

TEST_F(HistoryStoreTest, TwoCorruptLoadsInOneSecondKeepBothCopies) {
    writeHistory("first broken file");
    // The store is discarded at once, since opening it is enough to move the broken file aside.
    open(10000, launchTime);
    writeHistory("second broken file");
    // Half a second later the stamp is the same, so the plain name is taken. The second copy gets
    // the suffix -2 and does not replace the first.
    auto second = open(10000, launchTime + 0.5);
    EXPECT_FALSE(second->isReadOnly());
    const QStringList copies = corruptCopies();
    ASSERT_EQ(copies.size(), 2);
    EXPECT_EQ(fileBytes(QDir(folder()).filePath(QStringLiteral("history.corrupt-20260105T093000Z.json"))),
              QByteArray("first broken file"));
    EXPECT_EQ(fileBytes(QDir(folder()).filePath(QStringLiteral("history.corrupt-20260105T093000Z-2.json"))),
              QByteArray("second broken file"));
}

TEST_F(HistoryStoreTest, AFileThatCannotBeReadIsNeverWritten) {
    const QByteArray stored = JSONFileHistoryStore::encode({event(1, 1, ReminderAction::completed)});
    writeHistory(stored);
    // Unlike a file with broken content, one that cannot be read may hold good data. It is
    // therefore neither moved aside nor overwritten.
    files->failRead = true;
    auto store = open();
    EXPECT_TRUE(store->isReadOnly());
    // Kept in memory, and answered false: these events are not on disk.
    EXPECT_FALSE(store->append(event(2, 2, ReminderAction::presented)));
    EXPECT_FALSE(store->append(event(3, 2, ReminderAction::completed)));
    EXPECT_FALSE(store->append(event(4, 2, ReminderAction::skipped)));
    // All three appends answered false, but for two reasons: the first two events are kept in
    // memory without being saved, while the skip is refused because occurrence 2 was already
    // completed.
    EXPECT_EQ(store->recent(10).size(), 2u);
    // Pruning still works on the events in memory, yet it must not write its shortened list over
    // the unread file.
    store->prune(launchTime + 40 * 86400.0);
    EXPECT_TRUE(store->recent(10).empty());

    EXPECT_EQ(files->writes, 0);
    EXPECT_EQ(fileBytes(historyPath()), stored);
    EXPECT_TRUE(corruptCopies().isEmpty());
}

TEST_F(HistoryStoreTest, ARealFileThatCannotBeReadLeavesTheStoreReadOnly) {
    // A folder where the file should be: present, but no bytes to read.
    ASSERT_TRUE(QDir().mkpath(historyPath()));
    // Uses the plain file manager, so the read error comes from the file system itself and not
    // from a switch in the test.
    auto store = std::make_unique<JSONFileHistoryStore>(folder(), 10000, std::make_shared<HistoryFileManager>(),
                                                        launchTime);
    EXPECT_TRUE(store->isReadOnly());
    EXPECT_FALSE(store->append(event(1, 1, ReminderAction::presented)));
    EXPECT_EQ(store->recent(5).size(), 1u);
    EXPECT_TRUE(QFileInfo(historyPath()).isDir());
    EXPECT_TRUE(corruptCopies().isEmpty());
}

TEST_F(HistoryStoreTest, ACorruptFileThatCannotBeMovedIsKeptAndNotWritten) {
    writeHistory("{");
    // Moving the broken file aside is what clears the way for a new one. When that fails, writing
    // would destroy the only copy, so the store turns read-only.
    files->failMove = true;
    auto store = open();
    EXPECT_TRUE(store->isReadOnly());
    store->append(event(1, 1, ReminderAction::presented));
    EXPECT_EQ(fileBytes(historyPath()), QByteArray("{"));
    EXPECT_EQ(files->writes, 0);
}

TEST_F(HistoryStoreTest, AFailedWriteAnswersFalseKeepsTheEventAndTheNextSuccessWritesIt) {
    auto store = open();
    files->failingWrites = 1;
    EXPECT_FALSE(store->append(event(1, 1, ReminderAction::presented)));
    EXPECT_FALSE(QFileInfo::exists(historyPath()));
    // A failed write is treated as passing, unlike a failed read, so the store goes on trying.
    EXPECT_FALSE(store->isReadOnly());
    EXPECT_EQ(store->recent(10).size(), 1u);
    // Every save writes the complete list, so this one brings event 1 to disk as well and the file
    // ends up with 2 events.
    EXPECT_TRUE(store->append(event(2, 1, ReminderAction::completed)));
    EXPECT_EQ(fileEvents().size(), 2);
    EXPECT_EQ(open()->recent(10), store->recent(10));
}

TEST_F(HistoryStoreTest, AWriteThatKeepsFailingIsLoggedOnceUntilOneSucceeds) {
    whiskerly::testing::MessageCount failures(QStringLiteral("History write failed: disk full"));
    auto store = open();
    files->failingWrites = 3;
    for (uint n = 1; n <= 3; ++n) EXPECT_FALSE(store->append(event(n, n, ReminderAction::presented)));
    EXPECT_EQ(failures.count(), 1);
    EXPECT_TRUE(store->append(event(4, 4, ReminderAction::presented)));
    // The append and the clear use up one failure each. Together they add a single message, which
    // takes the count from 1 to 2.
    files->failingWrites = 2;
    EXPECT_FALSE(store->append(event(5, 5, ReminderAction::presented)));
    EXPECT_FALSE(store->clear()) << "clear writes through the same file";
    EXPECT_EQ(failures.count(), 2) << "a success in between starts a new run of failures";
}

TEST_F(HistoryStoreTest, AFullDiskKeepsTheOldFileByteForByte) {
    std::vector<ReminderEvent> stored;
    for (uint n = 1; n <= 10; ++n) stored.push_back(event(n, n, ReminderAction::presented, launchTime + n));
    const QByteArray old = JSONFileHistoryStore::encode(stored);
    writeHistory(old);
    // The old file alone is already over the limit, so a rewrite with one more event is certain to
    // hit it.
    ASSERT_GT(old.size(), 1024);

    // The real file system under a file size limit below the new file's size.
    const std::string answer = whiskerly::testing::inChildWithFileSizeLimit(1024, [&] {
        // The size limit applies to a whole process, so this part runs in a child and the test
        // process stays unlimited. The findings travel back as one string that is checked there.
        whiskerly::testing::MessageCount failures(QStringLiteral("History write failed"));
        JSONFileHistoryStore store(folder(), 10000, std::make_shared<HistoryFileManager>(), launchTime);
        const bool first = store.append(event(11, 11, ReminderAction::presented));
        const bool second = store.append(event(12, 12, ReminderAction::completed));
        // Compared while the limit is still in force, before the third append replaces the file.
        const bool intact = whiskerly::testing::fileBytes(historyPath()) == old;
        const size_t kept = store.recent(100).size();
        const int logged = failures.count();
        // Lifting the limit plays the part of freed disk space. No new store is opened, so the
        // third append also shows that the earlier failures did not block later writes.
        whiskerly::testing::setFileSizeLimit(RLIM_INFINITY);
        const bool third = store.append(event(13, 13, ReminderAction::presented));
        return QStringLiteral("appended=%1%2 intact=%3 kept=%4 logged=%5 then=%6")
            .arg(first)
            .arg(second)
            .arg(intact)
            .arg(kept)
            .arg(logged)
            .arg(third)
            .toStdString();
    });
    // The 12 kept events are the 10 from the file plus the two whose writes failed, and those two
    // failures share one log message.
    EXPECT_EQ(answer, "appended=00 intact=1 kept=12 logged=1 then=1");
    const auto reread = open()->recent(100);
    ASSERT_EQ(reread.size(), 13u) << "the next write carried the events the full disk refused";
    // Event 13 comes first and event 12 second, although the 10 stored events carry later times:
    // order follows appending.
    EXPECT_EQ(reread[1].eventID, id(1012));
    // Hidden files are listed too, so a temporary file left behind by a failed write would show up
    // here.
    EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("history.json")});
}

TEST_F(HistoryStoreTest, ClearEmptiesTheFileAndForgetsResolutions) {
    auto store = open();
    store->append(event(1, 1, ReminderAction::completed));
    EXPECT_TRUE(store->clear());
    EXPECT_TRUE(store->recent(10).empty());
    EXPECT_TRUE(fileEvents().isEmpty());
    // A missing file would also read as an empty list. The key proves that the file was rewritten
    // with no events in it.
    EXPECT_TRUE(fileObject().contains(QStringLiteral("events")));
    // Occurrence 1 was completed before, so this is accepted only because clearing also forgot its
    // resolution.
    EXPECT_TRUE(store->append(event(2, 1, ReminderAction::completed)));
}

TEST_F(HistoryStoreTest, ClearThatCannotReachTheFileSaysSoAndKeepsTheEvents) {
    // Read-only: the events on disk would come back at the next launch.
    const QByteArray stored = JSONFileHistoryStore::encode({event(1, 1, ReminderAction::completed)});
    writeHistory(stored);
    files->failRead = true;
    auto readOnly = open();
    readOnly->append(event(2, 2, ReminderAction::presented));
    EXPECT_FALSE(readOnly->clear());
    // The stored event was not loaded, so the one event here is the one appended in memory, and
    // the refused clear left it in place.
    EXPECT_EQ(readOnly->recent(10).size(), 1u);
    EXPECT_EQ(fileBytes(historyPath()), stored);

    // A failed write: the file still holds the events.
    files->failRead = false;
    auto writable = open();
    ASSERT_EQ(writable->recent(10).size(), 1u);
    files->failingWrites = 1;
    EXPECT_FALSE(writable->clear());
    EXPECT_EQ(writable->recent(10).size(), 1u);
    // Clearing must not drop events or resolutions until the write has succeeded. Occurrence 1 is
    // therefore still completed, and the skip is refused.
    EXPECT_FALSE(writable->append(event(3, 1, ReminderAction::skipped))) << "still resolved";
    EXPECT_TRUE(writable->clear());
    // A new launch finds nothing, so this time the clear reached the file.
    EXPECT_TRUE(open()->recent(10).empty());
}

}  // namespace
