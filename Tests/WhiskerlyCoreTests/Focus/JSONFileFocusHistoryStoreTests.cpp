/*
 * Checks a focus history kept in one JSON file: appending, reloading, pruning, clearing, and what
 * happens when the disk does not cooperate. The tests look at memory through the store, and at the
 * disk through the raw bytes or a second store, because the two may differ after a failure. A file
 * that can be read but not decoded is moved aside and the history starts empty. If it cannot be
 * read or cannot be moved, the store becomes read-only and leaves it in place. A failed write does
 * not make the store read-only: the sessions stay in memory and go out with the next write that
 * succeeds.
 */
#include "Focus/JSONFileFocusHistoryStore.h"
#include "Focus/FocusEventPrinters.h"
#include "Platform/FailingWrites.h"
#include "Platform/Json.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <unistd.h>

using namespace whiskerly;

namespace {

// 2025-01-14 08:30:05 UTC.
const Date loadedAt = Date::fromUnixSeconds(1736843405);
const Date day = Date(758534400);  // any moment; the store does no calendar work

// Builds a 25-minute session ending endOffset seconds after day. The default id is evaluated on
// each call, so two sessions share an id only when the test passes one. The unfinished variant has
// a fractional duration, 600.5, which must survive the trip through JSON.
FocusSession session(double endOffset, bool completed = true, QUuid id = QUuid::createUuid()) {
    return FocusSession{id, day + endOffset - 1500, day + endOffset, 25, completed ? 1500.0 : 600.5, completed};
}

// A file that cannot be opened gives the same empty bytes as an empty file.
QByteArray readAll(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

// The assertions leave only this helper, which is why it returns void; the calling test carries
// on. The file closes at the end of the function, so a store created afterwards sees the complete
// bytes.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(bytes), bytes.size());
}

// Builds file contents without going through the store, so that a test can choose the version and
// put sessions on disk that the store has not seen.
QByteArray historyBytes(const std::vector<FocusSession>& sessions, int version = 1) {
    QJsonArray array;
    for (const auto& s : sessions) array.append(s.toJson());
    return Json::compact(QJsonObject{{"schemaVersion", version}, {"sessions", array}});
}

// Lists folders as well as files, sorted by name, which lets a test notice a copy moved aside or a
// folder standing in the file's place. Hidden entries are not listed.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The store's folder is a subfolder that does not exist until something creates it, so each test
// chooses between a fresh install and an existing folder. The temporary directory goes away with
// the fixture.
class FocusHistoryStoreTest : public ::testing::Test {
protected:
    QTemporaryDir temp;
    QString folder() const { return temp.filePath(QStringLiteral("Whiskerly")); }
    QString file() const { return QDir(folder()).filePath(QStringLiteral("focus-history.json")); }
    void makeFolder() const { ASSERT_TRUE(QDir().mkpath(folder())); }
};

TEST_F(FocusHistoryStoreTest, AFreshInstallStartsEmptyAndTheFirstAppendCreatesTheFile) {
    JSONFileFocusHistoryStore store(folder(), loadedAt);
    EXPECT_EQ(store.filePath(), file());
    EXPECT_FALSE(store.isReadOnly());
    EXPECT_TRUE(store.sessions(Date::distantPast()).empty());
    EXPECT_FALSE(QFileInfo::exists(folder())) << "loading creates nothing";

    const auto first = session(0);
    EXPECT_TRUE(store.append(first));
    // Parses the bytes directly instead of asking the store, which pins the format on disk: key
    // names, version 1, and dates as seconds since the reference date.
    const auto json = Json::parseObject(readAll(file()));
    ASSERT_TRUE(json.has_value());
    EXPECT_EQ(json->value("schemaVersion"), QJsonValue(1));
    const QJsonArray sessions = json->value("sessions").toArray();
    ASSERT_EQ(sessions.size(), 1);
    const QJsonObject stored = sessions.at(0).toObject();
    EXPECT_EQ(stored.value("id").toString(), Json::uuidText(first.id));
    // Text equal to its own upper-case form has no lower-case hex digits.
    EXPECT_EQ(stored.value("id").toString(), stored.value("id").toString().toUpper());
    EXPECT_EQ(stored.value("end").toDouble(), first.end.secondsSinceReferenceDate);
    EXPECT_EQ(stored.value("completed"), QJsonValue(true));
}

TEST_F(FocusHistoryStoreTest, SessionsSurviveAReloadInOrderWithDuplicates) {
    const auto id = QUuid::createUuid();
    // The first and third session share an id. Both must come back, so neither append nor loading
    // may merge or drop by id.
    const std::vector<FocusSession> written{session(0, true, id), session(100, false), session(200, true, id)};
    {
        JSONFileFocusHistoryStore store(folder(), loadedAt);
        for (const auto& s : written) ASSERT_TRUE(store.append(s));
    }
    JSONFileFocusHistoryStore reloaded(folder(), loadedAt);
    EXPECT_EQ(reloaded.sessions(Date::distantPast()), written);
    // The start of the range is compared with a session's end, and is inclusive: the session
    // ending at 100 is included for 100 and gone for 100.001.
    EXPECT_EQ(reloaded.sessions(day + 100), (std::vector<FocusSession>{written[1], written[2]}));
    EXPECT_EQ(reloaded.sessions(day + 100.001), (std::vector<FocusSession>{written[2]}));
    EXPECT_TRUE(reloaded.sessions(day + 201).empty());
}

TEST_F(FocusHistoryStoreTest, AnyIntegerSchemaVersionIsRead) {
    makeFolder();
    const std::vector<FocusSession> stored{session(0), session(60, false)};
    // Version 7 with sessions of the usual shape: the number must be an integer but is not
    // compared with 1. The folder listing below shows that nothing was moved aside.
    writeFile(file(), historyBytes(stored, 7));
    JSONFileFocusHistoryStore store(folder(), loadedAt);
    EXPECT_FALSE(store.isReadOnly());
    EXPECT_EQ(store.sessions(Date::distantPast()), stored);
    EXPECT_EQ(entries(folder()), QStringList{"focus-history.json"});
}

TEST_F(FocusHistoryStoreTest, AnUndecodableFileIsMovedAsideAndTheHistoryStartsAfresh) {
    QJsonObject incomplete = session(0).toJson();
    incomplete.remove("completed");
    // Decoding is all or nothing. In the first case one of two sessions is sound, yet it is not
    // rescued; the whole file goes aside and the history is empty.
    const std::pair<const char*, QByteArray> cases[] = {
        {"one session lacks completed",
         Json::compact(QJsonObject{{"schemaVersion", 1}, {"sessions", QJsonArray{session(0).toJson(), incomplete}}})},
        {"an empty file", QByteArray()},
        {"truncated JSON", historyBytes({session(0)}).chopped(5)},
        {"no schema version", Json::compact(QJsonObject{{"sessions", QJsonArray()}})},
        {"a fractional schema version", Json::compact(QJsonObject{{"schemaVersion", 1.5}, {"sessions", QJsonArray()}})},
        {"no sessions", Json::compact(QJsonObject{{"schemaVersion", 1}})},
        {"sessions that are no list", Json::compact(QJsonObject{{"schemaVersion", 1}, {"sessions", 3}})},
        {"a session that is no object",
         Json::compact(QJsonObject{{"schemaVersion", 1}, {"sessions", QJsonArray{1}}})},
        {"a list at the top", QByteArray("[]")},
    };
    for (const auto& [rule, bytes] : cases) {
        SCOPED_TRACE(rule);
        // A folder for each case, because the name of the copy comes from loadedAt and would be
        // the same for all of them.
        QTemporaryDir scratch;
        const QString path = scratch.filePath(QStringLiteral("focus-history.json"));
        writeFile(path, bytes);
        // Constructing the store already does the loading and the moving; no append is needed for
        // the copy to appear.
        JSONFileFocusHistoryStore store(scratch.path(), loadedAt);
        EXPECT_FALSE(store.isReadOnly());
        EXPECT_TRUE(store.sessions(Date::distantPast()).empty());
        const QString copy = scratch.filePath(QStringLiteral("focus-history.corrupt-20250114T083005Z.json"));
        EXPECT_EQ(readAll(copy), bytes);
        EXPECT_FALSE(QFileInfo::exists(path));

        // The store stays writable after moving the file, and the next append creates a new file
        // holding just that session.
        const auto fresh = session(300);
        EXPECT_TRUE(store.append(fresh));
        EXPECT_EQ(JSONFileFocusHistoryStore(scratch.path(), loadedAt).sessions(Date::distantPast()),
                  std::vector<FocusSession>{fresh});
    }
}

TEST_F(FocusHistoryStoreTest, ASecondCorruptFileInTheSameSecondDoesNotReplaceTheFirstCopy) {
    makeFolder();
    writeFile(file(), "first");
    // A temporary store is enough: its constructor moves the file aside, which frees the path for
    // the next write.
    JSONFileFocusHistoryStore(folder(), loadedAt);
    writeFile(file(), "second");
    // Half a second later still gives 083005 in the name, so the second copy meets a name that is
    // taken. It has to get another one instead of replacing the first.
    JSONFileFocusHistoryStore(folder(), loadedAt + 0.5);
    const QString copy = QDir(folder()).filePath(QStringLiteral("focus-history.corrupt-20250114T083005Z.json"));
    EXPECT_EQ(readAll(copy), QByteArray("first"));
    EXPECT_EQ(entries(folder()).size(), 2);
    bool foundSecond = false;
    // The name of the second copy is left open, so it is found by its contents.
    for (const auto& name : entries(folder()))
        if (readAll(QDir(folder()).filePath(name)) == "second") foundSecond = true;
    EXPECT_TRUE(foundSecond);
}

TEST_F(FocusHistoryStoreTest, AFileThatCannotBeReadIsNeverOverwritten) {
    // A folder in the file's place cannot be read as a file, whoever runs the test.
    ASSERT_TRUE(QDir().mkpath(file()));
    JSONFileFocusHistoryStore store(folder(), loadedAt);
    // Unreadable is treated differently from undecodable: the contents are unknown, so the store
    // neither moves nor replaces what is there.
    EXPECT_TRUE(store.isReadOnly());
    const auto fresh = session(0);
    EXPECT_FALSE(store.append(fresh));
    // A refused append still adds the session in memory, so it can be queried for as long as this
    // store exists.
    EXPECT_EQ(store.sessions(Date::distantPast()), std::vector<FocusSession>{fresh});
    EXPECT_FALSE(store.clear());
    EXPECT_TRUE(QFileInfo(file()).isDir());
    EXPECT_EQ(entries(folder()), QStringList{"focus-history.json"}) << "nothing was moved aside";
}

TEST_F(FocusHistoryStoreTest, AFileWithoutReadPermissionIsNeverOverwritten) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    makeFolder();
    const QByteArray original = historyBytes({session(0)});
    writeFile(file(), original);
    // Write permission without read permission: overwriting would be possible, so the store has to
    // hold back because its read failed.
    QFile::setPermissions(file(), QFileDevice::WriteOwner);
    JSONFileFocusHistoryStore store(folder(), loadedAt);
    EXPECT_TRUE(store.isReadOnly());
    EXPECT_FALSE(store.append(session(100)));
    // Only the new session is counted; the one on disk could not be loaded.
    EXPECT_EQ(store.sessions(Date::distantPast()).size(), 1u);
    // Reading has to be permitted again before the bytes can be compared.
    QFile::setPermissions(file(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    EXPECT_EQ(readAll(file()), original);
}

TEST_F(FocusHistoryStoreTest, ACorruptFileThatCannotBeMovedMakesTheStoreReadOnly) {
    if (geteuid() == 0) GTEST_SKIP() << "permissions do not bind root";
    makeFolder();
    writeFile(file(), "{broken");
    // Renaming an entry needs write permission on its folder. Without it the file can still be
    // read and found broken, but not moved aside.
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    JSONFileFocusHistoryStore store(folder(), loadedAt);
    EXPECT_TRUE(store.isReadOnly());
    EXPECT_FALSE(store.append(session(0)));
    // Gives the folder its write permission back, which the temporary directory also needs in
    // order to remove its contents.
    QFile::setPermissions(folder(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    EXPECT_EQ(readAll(file()), QByteArray("{broken"));
    EXPECT_EQ(entries(folder()), QStringList{"focus-history.json"});
}

TEST_F(FocusHistoryStoreTest, AFailedWriteKeepsTheChangeAndTriesAgainNextTime) {
    // A plain file where the folder should be: the folder cannot be created.
    writeFile(folder(), "in the way");
    JSONFileFocusHistoryStore store(folder(), loadedAt);
    const auto first = session(0);
    EXPECT_FALSE(store.append(first));
    // The write failed, but there was no unreadable file to protect, so the store keeps trying on
    // later changes.
    EXPECT_FALSE(store.isReadOnly());
    EXPECT_EQ(store.sessions(Date::distantPast()), std::vector<FocusSession>{first});
    ASSERT_TRUE(QFile::remove(folder()));
    const auto second = session(60);
    // With the obstacle gone, this append creates the folder and writes the whole list, including
    // the session refused before.
    EXPECT_TRUE(store.append(second));
    EXPECT_EQ(JSONFileFocusHistoryStore(folder(), loadedAt).sessions(Date::distantPast()),
              (std::vector<FocusSession>{first, second}));
}

TEST_F(FocusHistoryStoreTest, AFullDiskKeepsTheOldFileAndLogsOnceUntilAWriteSucceeds) {
    makeFolder();
    std::vector<FocusSession> stored;
    for (int n = 0; n < 8; ++n) stored.push_back(session(60.0 * n));
    const QByteArray old = historyBytes(stored);
    writeFile(file(), old);
    // A new file with these sessions and one more must exceed the limit of 1024 bytes; with a
    // smaller history the write would succeed and the test would prove nothing.
    ASSERT_GT(old.size(), 1024);

    // A limit on file size stands in for the full disk. It applies to a whole process, so the
    // store runs in a child, and the results come back packed into one string that the parent
    // compares.
    const std::string answer = whiskerly::testing::inChildWithFileSizeLimit(1024, [&] {
        whiskerly::testing::MessageCount failures(QStringLiteral("Focus history write failed"));
        JSONFileFocusHistoryStore store(folder(), loadedAt);
        const bool first = store.append(session(600));
        const bool second = store.append(session(660));
        const bool intact = readAll(file()) == old;
        // Counted before the limit is lifted: two appends have failed by now, but just one message
        // may have been logged.
        const int logged = failures.count();
        whiskerly::testing::setFileSizeLimit(RLIM_INFINITY);
        // This success also ends the silence about failures, so the fourth append, which fails
        // again, is logged and brings the total to 2.
        const bool third = store.append(session(720));
        whiskerly::testing::setFileSizeLimit(1024);
        const bool fourth = store.append(session(780));
        return QStringLiteral("appended=%1%2 intact=%3 logged=%4 then=%5 again=%6 loggedAgain=%7")
            .arg(first)
            .arg(second)
            .arg(intact)
            .arg(logged)
            .arg(third)
            .arg(fourth)
            .arg(failures.count())
            .toStdString();
    });
    EXPECT_EQ(answer, "appended=00 intact=1 logged=1 then=1 again=0 loggedAgain=2");
    // 8 sessions from the old file, 2 refused and 1 written make 11. The fourth append was refused
    // with no later write, so it did not reach the disk.
    EXPECT_EQ(JSONFileFocusHistoryStore(folder(), loadedAt).sessions(Date::distantPast()).size(), 11u)
        << "the write that succeeded carried both refused sessions";
    EXPECT_EQ(entries(folder()), QStringList{"focus-history.json"});
}

TEST_F(FocusHistoryStoreTest, PruneKeepsThirtyDaysAndWritesOnlyWhenSomethingWent) {
    const Date now = day + 40 * 86400.0;
    const Date cutoff = now - JSONFileFocusHistoryStore::retention;
    JSONFileFocusHistoryStore store(folder(), loadedAt);
    // Ends a millisecond before the cutoff, while the next one ends exactly on it. Both start
    // earlier than the cutoff, so it is the end that decides, and equality keeps a session.
    const auto old = FocusSession{QUuid::createUuid(), cutoff - 1600, cutoff - 0.001, 25, 1500, true};
    const auto atCutoff = FocusSession{QUuid::createUuid(), cutoff - 1500, cutoff, 25, 1500, true};
    const auto recent = session(39 * 86400.0);
    store.append(old);
    store.append(atCutoff);
    store.append(recent);

    // Nothing to remove yet: the file on disk is not touched.
    const QByteArray marker = historyBytes({recent});
    writeFile(file(), marker);
    // With cutoff passed as the current time, the limit lies a further retention period back and
    // no session is old enough. Having nothing to do counts as success.
    EXPECT_TRUE(store.prune(cutoff));
    EXPECT_EQ(readAll(file()), marker);
    EXPECT_EQ(store.sessions(Date::distantPast()).size(), 3u);

    EXPECT_TRUE(store.prune(now));
    EXPECT_EQ(store.sessions(Date::distantPast()), (std::vector<FocusSession>{atCutoff, recent}));
    // The session at the cutoff is back on disk although the marker lacked it: pruning writes the
    // full list from memory and does not edit the file.
    EXPECT_EQ(JSONFileFocusHistoryStore(folder(), loadedAt).sessions(Date::distantPast()),
              (std::vector<FocusSession>{atCutoff, recent}));
}

TEST_F(FocusHistoryStoreTest, ClearLeavesAnEmptySessionList) {
    JSONFileFocusHistoryStore store(folder(), loadedAt);
    store.append(session(0));
    EXPECT_TRUE(store.clear());
    EXPECT_TRUE(store.sessions(Date::distantPast()).empty());
    const auto json = Json::parseObject(readAll(file()));
    ASSERT_TRUE(json.has_value());
    // Clearing keeps the file and writes an empty list. A missing key would be undefined, which
    // does not equal an empty array.
    EXPECT_EQ(json->value("sessions"), QJsonValue(QJsonArray()));
    EXPECT_EQ(json->value("schemaVersion"), QJsonValue(1));
}

TEST(FocusHistoryCorruptName, UsesTheUtcMomentOfLoading) {
    EXPECT_EQ(JSONFileFocusHistoryStore::corruptCopyName(loadedAt),
              QStringLiteral("focus-history.corrupt-20250114T083005Z.json"));
    // The fraction is cut off, not rounded: 5.999 seconds still gives 05.
    EXPECT_EQ(JSONFileFocusHistoryStore::corruptCopyName(loadedAt + 0.999),
              QStringLiteral("focus-history.corrupt-20250114T083005Z.json"));
}

}  // namespace
