/*
 * Exercises a store that keeps one validated preferences record in memory, writes it as JSON under
 * one key and hands it to observers. Construction reads that key: usable data is brought into
 * range, while unusable data is replaced by defaults after a backup under a second key where one
 * can be made. Later changes go through update, which validates, stores and then notifies. All
 * tests but the last run on in-memory defaults, so the raw bytes and the write count can be
 * compared with what the repository reports.
 */
#include "Settings/UserDefaultsPreferencesRepository.h"

#include "Platform/Log.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

namespace {

using Repository = UserDefaultsPreferencesRepository;

// Both keys are spelled out and compared with the repository's constants in the first test. A
// changed constant would leave records that users already have unread.
const QString mainKey = QStringLiteral("app.preferences.v1");
const QString backupKey = QStringLiteral("app.preferences.corrupt");

// Default preferences with just the name changed, encoded in the form the repository stores.
QByteArray storedJson(const QString& catName) {
    AppPreferences p;
    p.catName = catName;
    return Json::compact(p.toJson().value());
}

// Reads the stored record without a repository, which could itself write a recovery. Absent bytes,
// broken JSON and a refused record all give nullopt, and that never equals an expected
// AppPreferences.
std::optional<AppPreferences> decodeData(const UserDefaults& defaults) {
    const auto bytes = defaults.data(mainKey);
    if (!bytes) return std::nullopt;
    const auto object = Json::parseObject(*bytes);
    if (!object) return std::nullopt;
    auto decoded = AppPreferences::fromJson(*object);
    if (!decoded) return std::nullopt;
    return *decoded;
}

// The settings lines logged while `body` runs.
QStringList settingsLogDuring(const std::function<void()>& body) {
    Log::install(QString(), 100000);
    // Lines logged earlier are counted first, so that mid(before) keeps just those added by body.
    const auto before = Log::recentLines().size();
    body();
    const QStringList lines = Log::recentLines().mid(before);
    Log::uninstall();
    QStringList settings;
    for (const auto& line : lines)
        if (line.contains(QStringLiteral("Whiskerly.settings"))) settings << line;
    // Lines of other categories are dropped, which lets callers assert an exact number of lines.
    return settings;
}

TEST(UserDefaultsPreferencesRepository, AFirstRunWritesNothing) {
    InMemoryUserDefaults defaults;
    const Repository repository(defaults);
    EXPECT_EQ(repository.preferences(), AppPreferences());
    EXPECT_FALSE(repository.recoveredFromCorruptPreferences());
    // Having no stored record is not a recovery. The defaults live in memory alone until the first
    // update writes them.
    EXPECT_EQ(defaults.writeCount(), 0);
    EXPECT_TRUE(defaults.keys().isEmpty());
    EXPECT_FALSE(Repository::hasCorruptBackup(defaults));
    EXPECT_EQ(Repository::key, mainKey);
    EXPECT_EQ(Repository::corruptBackupKey, backupKey);
}

TEST(UserDefaultsPreferencesRepository, UnusableDataIsBackedUpAndReplacedByDefaults) {
    // Each JSON object below is a valid record with one thing broken, so a refusal can have just
    // that cause. Versions 0 and 3 lie right outside the accepted 1 and 2.
    QJsonObject schema3 = AppPreferences().toJson().value();
    schema3.insert(QStringLiteral("schemaVersion"), 3);
    QJsonObject schema0 = schema3;
    schema0.insert(QStringLiteral("schemaVersion"), 0);
    QJsonObject noName = AppPreferences().toJson().value();
    // The name is required, in contrast to lineTone, which takes its default when it is missing.
    noName.remove(QStringLiteral("catName"));
    QJsonObject strictWrong = AppPreferences().toJson().value();
    // A wrong type here condemns the whole record, whereas soundVolume of the wrong type falls
    // back alone.
    strictWrong.insert(QStringLiteral("hideInFullscreen"), QStringLiteral("yes"));
    struct Case {
        const char* rule;
        QByteArray stored;
    };
    // The length of the first entry is passed because its bytes contain a NUL, where a plain C
    // string would end.
    const Case cases[] = {
        {"bytes that are not JSON", QByteArray("\x89PNG\r\n\x1a\n\xff\x00garbage", 16)},
        {"JSON that is not an object", QByteArray("[1, 2, 3]")},
        {"schema version 3", Json::compact(schema3)},
        {"schema version 0", Json::compact(schema0)},
        {"a missing required key", Json::compact(noName)},
        {"a strict key of the wrong type", Json::compact(strictWrong)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        InMemoryUserDefaults defaults;
        defaults.set(mainKey, c.stored);
        // Recovery happens in the constructor, so the repository must be built inside the logged
        // call. The optional lets it outlive that call for the checks.
        std::optional<Repository> repository;
        const QStringList log = settingsLogDuring([&] { repository.emplace(defaults); });
        EXPECT_TRUE(repository->recoveredFromCorruptPreferences());
        EXPECT_EQ(repository->preferences(), AppPreferences());
        // The backup has to match byte for byte, while the main key already holds a readable
        // default record. The next start is therefore an ordinary one.
        EXPECT_EQ(defaults.data(backupKey), c.stored);
        EXPECT_EQ(decodeData(defaults), AppPreferences());
        EXPECT_TRUE(Repository::hasCorruptBackup(defaults));
        // This stops the test before log[0] is read from an empty list.
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].endsWith(
            QStringLiteral("error Whiskerly.settings: Stored preferences were unreadable; kept a backup and restored defaults")))
            << log[0].toStdString();
    }
}

TEST(UserDefaultsPreferencesRepository, AValueThatIsNotDataIsBackedUpAsJsonText) {
    struct Case {
        const char* rule;
        QVariant stored;
        QByteArray backup;
    };
    // Such values have no raw bytes to keep, so the backup is their JSON form. A bare text is
    // quoted and its inner quotes are escaped, and a bare number becomes 42 without any wrapper.
    const Case cases[] = {
        {"a text", QStringLiteral("hello \"cat\""), QByteArray(R"("hello \"cat\"")")},
        {"a number", qint64(42), QByteArray("42")},
        {"a list", QVariantList{true, QStringLiteral("x")}, QByteArray(R"([true,"x"])")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        InMemoryUserDefaults defaults;
        defaults.set(mainKey, c.stored);
        std::optional<Repository> repository;
        const QStringList log = settingsLogDuring([&] { repository.emplace(defaults); });
        EXPECT_TRUE(repository->recoveredFromCorruptPreferences());
        EXPECT_EQ(defaults.data(backupKey), c.backup);
        EXPECT_EQ(decodeData(defaults), AppPreferences());
        ASSERT_EQ(log.size(), 1);
        // The message differs from the one for unreadable bytes, so the log tells the two causes
        // apart.
        EXPECT_TRUE(log[0].endsWith(
            QStringLiteral("Stored preferences had an unexpected type; kept a backup and restored defaults")));
    }
}

TEST(UserDefaultsPreferencesRepository, AValueJsonCannotHoldGetsNoBackup) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // JSON has no NaN. In the second value it sits in a map inside a list, and one such number
    // deep down is enough to give up the backup of the whole value.
    for (const QVariant& stored : {QVariant(nan), QVariant(QVariantList{1.0, QVariantMap{{QStringLiteral("x"), nan}}})}) {
        SCOPED_TRACE(stored.typeName());
        InMemoryUserDefaults defaults;
        defaults.set(mainKey, stored);
        std::optional<Repository> repository;
        const QStringList log = settingsLogDuring([&] { repository.emplace(defaults); });
        EXPECT_TRUE(repository->recoveredFromCorruptPreferences());
        // No partial or empty backup is written, yet the defaults are still restored and the
        // recovery is still reported.
        EXPECT_FALSE(defaults.contains(backupKey));
        EXPECT_FALSE(Repository::hasCorruptBackup(defaults));
        EXPECT_EQ(decodeData(defaults), AppPreferences());
        ASSERT_EQ(log.size(), 1);
        EXPECT_TRUE(log[0].endsWith(
            QStringLiteral("Stored preferences had an unexpected type and could not be backed up; restored defaults")));
    }
}

TEST(UserDefaultsPreferencesRepository, ALaterRecoveryReplacesTheEarlierBackup) {
    InMemoryUserDefaults defaults;
    defaults.set(mainKey, QByteArray("first"));
    { const Repository first(defaults); }
    // The first repository has already replaced the bad bytes with defaults, so new bad bytes are
    // needed to cause a second recovery.
    defaults.set(mainKey, QByteArray("second"));
    const Repository second(defaults);
    EXPECT_EQ(defaults.data(backupKey), QByteArray("second"));
    // A good record leaves the backup in place.
    const Repository third(defaults);
    // The third repository reads the defaults written by the second, so it has nothing to recover.
    EXPECT_FALSE(third.recoveredFromCorruptPreferences());
    EXPECT_TRUE(Repository::hasCorruptBackup(defaults));
}

TEST(UserDefaultsPreferencesRepository, AnOlderRecordIsAcceptedAndLeftAsStoredUntilTheFirstUpdate) {
    QJsonObject stored = AppPreferences().toJson().value();
    // Version 1 is older but accepted. The 40 letter name is too long, which shows whether reading
    // also brings values into range.
    stored.insert(QStringLiteral("schemaVersion"), 1);
    stored.insert(QStringLiteral("catName"), QString(40, QLatin1Char('m')));
    const QByteArray bytes = Json::compact(stored);
    InMemoryUserDefaults defaults;
    defaults.set(mainKey, bytes);
    // Storing the record above may count as a write itself, so the baseline is taken after it.
    const int writesBefore = defaults.writeCount();

    Repository repository(defaults);
    EXPECT_FALSE(repository.recoveredFromCorruptPreferences());
    // In memory the version is raised to 2 and the name is cut from 40 to 30 letters, but the
    // stored bytes stay as they were.
    EXPECT_EQ(repository.preferences().schemaVersion, 2);
    EXPECT_EQ(repository.preferences().catName, QString(30, QLatin1Char('m')));
    EXPECT_EQ(defaults.writeCount(), writesBefore);
    EXPECT_EQ(defaults.data(mainKey), bytes);

    // Even an empty change stores the whole record, and this is when the raised version and the
    // shortened name reach the defaults.
    repository.update([](AppPreferences&) {});
    EXPECT_EQ(decodeData(defaults)->schemaVersion, 2);
    EXPECT_EQ(decodeData(defaults)->catName, QString(30, QLatin1Char('m')));
}

TEST(UserDefaultsPreferencesRepository, EachStoredValueThatIsReplacedIsLoggedOnceByItsKeyAlone) {
    AppPreferences base;
    base.reminders.water.intervalMinutes = 90;  // not the default, so a fallback shows
    const QJsonObject good = base.toJson().value();
    // Works on a copy, so that each case starts from the same good record and edits do not add up.
    const auto edited = [&](const std::function<void(QJsonObject&)>& edit) {
        QJsonObject object = good;
        edit(object);
        return object;
    };
    // Qt's JSON objects are values: toObject returns a copy. The changed inner object must be put
    // back into the outer one, and that one into the record, or the edit would be lost.
    const auto nested = [](QJsonObject& object, const QString& record, const QString& kind, const QString& key,
                           const QJsonValue& value) {
        QJsonObject outer = object.value(record).toObject();
        QJsonObject inner = outer.value(kind).toObject();
        inner.insert(key, value);
        outer.insert(kind, inner);
        object.insert(record, outer);
    };
    struct Case {
        const char* rule;
        QJsonObject stored;
        QStringList keys;
    };
    // The values 99999, shouty and -5 double as markers that are searched for in the log. In the
    // water case the stored 90 is lost along with the bad flag, so intervalMinutes is reported
    // too. Expected keys are listed in sorted order.
    const Case cases[] = {
        {"a size off the list", edited([](QJsonObject& o) { o.insert(QStringLiteral("size"), 99999); }), {"size"}},
        {"a negative interval",
         edited([&](QJsonObject& o) { nested(o, QStringLiteral("reminders"), QStringLiteral("stand"), QStringLiteral("intervalMinutes"), -5); }),
         {"reminders.stand.intervalMinutes"}},
        {"a tone the app does not know", edited([](QJsonObject& o) { o.insert(QStringLiteral("lineTone"), QStringLiteral("shouty")); }),
         {"lineTone"}},
        {"a lenient value of the wrong type", edited([](QJsonObject& o) { o.insert(QStringLiteral("soundVolume"), QStringLiteral("shouty")); }),
         {"soundVolume"}},
        {"a kind that falls back whole replaces each of its values",
         edited([&](QJsonObject& o) { nested(o, QStringLiteral("reminders"), QStringLiteral("water"), QStringLiteral("enabled"), QStringLiteral("shouty")); }),
         {"reminders.water.enabled", "reminders.water.intervalMinutes"}},
        {"three at once, one line each",
         edited([](QJsonObject& o) {
             o.insert(QStringLiteral("size"), 99999);
             o.insert(QStringLiteral("pauseHours"), 99999);
             o.insert(QStringLiteral("appearance"), 99999);
         }),
         {"appearance", "pauseHours", "size"}},
        {"a record as written", good, {}},
        {"an older schema version is no replacement", edited([](QJsonObject& o) { o.insert(QStringLiteral("schemaVersion"), 1); }), {}},
        {"a key of a newer version", edited([](QJsonObject& o) { o.insert(QStringLiteral("futureKey"), QStringLiteral("shouty")); }), {}},
        {"a missing or null value takes its default",
         edited([](QJsonObject& o) {
             // Neither a missing key nor a null counts as a stored value that was replaced, so no
             // line is logged.
             o.remove(QStringLiteral("lineTone"));
             o.insert(QStringLiteral("pauseHours"), QJsonValue::Null);
         }),
         {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        InMemoryUserDefaults defaults;
        defaults.set(mainKey, Json::compact(c.stored));
        std::optional<Repository> repository;
        const QStringList log = settingsLogDuring([&] { repository.emplace(defaults); });
        // Replacing single values is not a recovery: the rest of the record is kept.
        EXPECT_FALSE(repository->recoveredFromCorruptPreferences());
        QStringList keys;
        for (const QString& line : log) {
            EXPECT_TRUE(line.contains(QStringLiteral(" warning "))) << line.toStdString();
            // A line may name the key but must not reveal what was stored under it.
            EXPECT_FALSE(line.contains(QStringLiteral("99999")) || line.contains(QStringLiteral("shouty")) ||
                         line.contains(QStringLiteral("-5")))
                << "no value in the line: " << line.toStdString();
            // The captured part is the dotted path of the setting, such as
            // reminders.stand.intervalMinutes.
            const auto match = QRegularExpression(QStringLiteral("Stored setting (\\S+) was out of range or of the wrong type")).match(line);
            EXPECT_TRUE(match.hasMatch()) << line.toStdString();
            keys << match.captured(1);
        }
        // Sorting makes the check independent of the order in which settings are examined. A
        // setting logged twice would still show as an extra entry.
        keys.sort();
        EXPECT_EQ(keys.join(QStringLiteral(", ")).toStdString(), c.keys.join(QStringLiteral(", ")).toStdString());
    }
}

TEST(UserDefaultsPreferencesRepository, UpdatesAreValidatedStoredAndAnnounced) {
    InMemoryUserDefaults defaults;
    Repository repository(defaults);
    std::vector<AppPreferences> heard;
    // The returned object has to be kept, since releasing it ends the observation. Adding an
    // observer does not call it; it first hears of the next update.
    const auto observation = repository.addObserver([&](const AppPreferences& p) { heard.push_back(p); });
    EXPECT_TRUE(heard.empty());

    repository.update([](AppPreferences& p) { p.size = 150; });
    ASSERT_EQ(heard.size(), 1u);
    // The change asks for 150, and the limit of 140 is applied before anything is passed on.
    // Observer, memory and storage therefore agree.
    EXPECT_EQ(heard[0].size, 140);
    EXPECT_EQ(repository.preferences().size, 140);
    EXPECT_EQ(decodeData(defaults)->size, 140);

    // A change that does nothing still writes and notifies.
    const int writes = defaults.writeCount();
    repository.update([](AppPreferences&) {});
    EXPECT_EQ(defaults.writeCount(), writes + 1);
    EXPECT_EQ(heard.size(), 2u);

    // What an update stores is what a new repository reads back.
    repository.update([](AppPreferences& p) {
        p.catName = QStringLiteral("Pixel");
        p.reminders.set(ReminderKind::water, {false, 20, 6});
    });
    // A second repository on the same defaults has no access to the first one's memory, so
    // equality shows that the whole record was stored.
    const Repository reopened(defaults);
    EXPECT_EQ(reopened.preferences(), repository.preferences());
}

TEST(UserDefaultsPreferencesRepository, AnUpdateThatCannotBeEncodedStaysInMemory) {
    InMemoryUserDefaults defaults;
    Repository repository(defaults);
    // Puts a real record in place first. Without it the later comparison would hold between two
    // absent values and prove nothing.
    repository.update([](AppPreferences&) {});
    const auto storedBefore = defaults.data(mainKey);
    int calls = 0;
    const auto observation = repository.addObserver([&](const AppPreferences&) { ++calls; });
    const QStringList log = settingsLogDuring([&] {
        // Infinity cannot be written as a JSON number, so encoding the record fails.
        repository.update([](AppPreferences& p) { p.schedule.pausedUntil = Date(std::numeric_limits<double>::infinity()); });
    });
    // The change still holds for this run and the observer is told once, but the stored record is
    // the earlier one and would come back after a restart.
    EXPECT_TRUE(repository.preferences().schedule.pausedUntil.has_value());
    EXPECT_EQ(defaults.data(mainKey), storedBefore);
    EXPECT_EQ(calls, 1);
    ASSERT_EQ(log.size(), 1);
    EXPECT_TRUE(log[0].endsWith(QStringLiteral("Could not encode preferences; the change was not persisted")));
}

TEST(UserDefaultsPreferencesRepository, ReleasingAnObservationStopsIt) {
    InMemoryUserDefaults defaults;
    int calls = 0;
    // Declared outside the inner block so that it is destroyed after the repository. Releasing it
    // must not touch the repository that is gone.
    std::unique_ptr<SettingsObservation> outlives;
    {
        Repository repository(defaults);
        auto observation = repository.addObserver([&](const AppPreferences&) { ++calls; });
        outlives = repository.addObserver([&](const AppPreferences&) { ++calls; });
        repository.update([](AppPreferences&) {});
        // Two observers share the counter, so one update adds 2. After one is released the next
        // update adds 1, which makes 3.
        EXPECT_EQ(calls, 2);
        observation.reset();
        repository.update([](AppPreferences&) {});
        EXPECT_EQ(calls, 3);
    }
    // The repository is gone; releasing now does nothing.
    outlives.reset();
    EXPECT_EQ(calls, 3);
}

// Three observers in a round; one of them writes while being notified.
TEST(UserDefaultsPreferencesRepository, AnObserverThatWritesIsNeverReenteredAndEveryoneEndsCurrent) {
    InMemoryUserDefaults defaults;
    Repository repository(defaults);
    // What one observer experienced: the names in order, how deeply its calls were nested, and
    // whether it was ever handed a record other than the current one.
    struct Heard {
        std::vector<QString> names;
        int depth = 0;
        int deepest = 0;
        bool sawStoreAhead = false;
    };
    std::array<Heard, 3> heard;
    std::vector<std::unique_ptr<SettingsObservation>> observations;
    for (std::size_t i = 0; i < heard.size(); ++i) {
        // The index is captured by value because the loop variable is gone when the observers run;
        // the rest is shared by reference.
        observations.push_back(repository.addObserver([&, i](const AppPreferences& p) {
            Heard& h = heard[i];
            // A call that starts before the previous one has returned would raise the depth to 2.
            h.deepest = std::max(h.deepest, ++h.depth);
            // Every observer is handed the record the store holds at that moment.
            if (!(p == repository.preferences())) h.sawStoreAhead = true;
            h.names.push_back(p.catName);
            // Only the outer record triggers a write. Writing on the nested one too would start a
            // further round each time.
            if (p.catName == QStringLiteral("outer")) {
                repository.update([](AppPreferences& q) { q.catName = QStringLiteral("nested"); });
                // The nested change is current (and stored) as soon as update returns.
                EXPECT_EQ(repository.preferences().catName, QStringLiteral("nested"));
                EXPECT_EQ(decodeData(defaults)->catName, QStringLiteral("nested"));
                // What this observer was handed is unchanged.
                EXPECT_EQ(p.catName, QStringLiteral("outer"));
            }
            --h.depth;
        }));
    }

    repository.update([](AppPreferences& p) { p.catName = QStringLiteral("outer"); });

    int handedOuter = 0;
    for (const auto& h : heard) {
        // The nested update returns before its own round reaches the observer that made it, so no
        // observer is entered twice.
        EXPECT_EQ(h.deepest, 1);
        EXPECT_FALSE(h.sawStoreAhead);
        ASSERT_FALSE(h.names.empty());
        // The first observer reached gets outer and then nested. The others get nested, without
        // the record that is already out of date.
        EXPECT_EQ(h.names.back(), QStringLiteral("nested"));
        handedOuter += int(std::count(h.names.begin(), h.names.end(), QStringLiteral("outer")));
    }
    // Only the observers reached before the write saw the outer record.
    EXPECT_EQ(handedOuter, 1);
    EXPECT_EQ(repository.preferences().catName, QStringLiteral("nested"));
    EXPECT_EQ(decodeData(defaults)->catName, QStringLiteral("nested"));
}

TEST(UserDefaultsPreferencesRepository, ObserversAddedOrReleasedDuringARound) {
    InMemoryUserDefaults defaults;
    Repository repository(defaults);
    int lateCalls = 0;
    int releasedCalls = 0;
    std::unique_ptr<SettingsObservation> late;
    std::unique_ptr<SettingsObservation> first;
    std::unique_ptr<SettingsObservation> second;
    // Whichever of the two runs first adds a new observer and releases the other one.
    const auto act = [&](std::unique_ptr<SettingsObservation>& other) {
        if (!late) late = repository.addObserver([&](const AppPreferences&) { ++lateCalls; });
        if (other) {
            other.reset();
        } else {
            // Reached when the other observer is already gone. In the first round that would mean
            // a released observer was still called.
            ++releasedCalls;
        }
    };
    // Captures the variable by reference, so it sees the second observation although that is
    // assigned later.
    first = repository.addObserver([&](const AppPreferences&) { act(second); });
    second = repository.addObserver([&](const AppPreferences&) { act(first); });

    repository.update([](AppPreferences&) {});
    EXPECT_EQ(lateCalls, 0);     // first heard of at the next update
    EXPECT_EQ(releasedCalls, 0);  // the released one was not called in that round
    // Exactly one of the two is still held after the round, which shows that one ran and released
    // the other.
    EXPECT_TRUE(bool(first) != bool(second));

    repository.update([](AppPreferences&) {});
    EXPECT_EQ(lateCalls, 1);
}

TEST(UserDefaultsPreferencesRepository, ImportCopiesOnlyWhenTheDestinationHasNone) {
    const QByteArray older = storedJson(QStringLiteral("Old"));
    const QByteArray current = storedJson(QStringLiteral("New"));

    InMemoryUserDefaults source;
    InMemoryUserDefaults destination;
    // With nothing to copy the result is false, and the destination is not given an empty entry.
    EXPECT_FALSE(Repository::importPreferencesIfMissing(source, destination));
    EXPECT_TRUE(destination.keys().isEmpty());

    source.set(mainKey, older);
    EXPECT_TRUE(Repository::importPreferencesIfMissing(source, destination));
    EXPECT_EQ(destination.data(mainKey), older);
    // It is a copy, not a move: the source keeps its record.
    EXPECT_EQ(source.data(mainKey), older);
    EXPECT_EQ(Repository(destination).preferences().catName, QStringLiteral("Old"));

    InMemoryUserDefaults both;
    both.set(mainKey, current);
    // An existing record in the destination wins, and neither side changes.
    EXPECT_FALSE(Repository::importPreferencesIfMissing(source, both));
    EXPECT_EQ(both.data(mainKey), current);
    EXPECT_EQ(source.data(mainKey), older);

    // The bytes are copied as they are, unread.
    InMemoryUserDefaults garbageSource;
    // Judging the bytes is left to the repository that later reads them, which can then back them
    // up.
    garbageSource.set(mainKey, QByteArray("not json"));
    InMemoryUserDefaults fresh;
    EXPECT_TRUE(Repository::importPreferencesIfMissing(garbageSource, fresh));
    EXPECT_EQ(fresh.data(mainKey), QByteArray("not json"));

    // A source value that is not data is not imported.
    InMemoryUserDefaults textSource;
    // The text would parse as JSON, but it is stored as a string and not as bytes, and the stored
    // type decides.
    textSource.set(mainKey, QStringLiteral("{}"));
    InMemoryUserDefaults empty;
    EXPECT_FALSE(Repository::importPreferencesIfMissing(textSource, empty));
}

TEST(UserDefaultsPreferencesRepository, SurvivesARestartOnTheFileBackedDefaults) {
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    {
        // The block ends the life of both objects before the files are opened again. The
        // repository is declared second and so goes first, while the defaults it refers to still
        // exist.
        FileUserDefaults defaults(folder.path(), QStringLiteral("WhiskerlyTest"));
        Repository repository(defaults);
        repository.update([](AppPreferences& p) {
            // The name mixes accented letters with a character that takes two UTF-16 units, so a
            // loss in the text encoding would show.
            p.catName = QStringLiteral("Ünïcødé 🐈");
            p.schedule.pausedUntil = Date(800000123.75);
        });
    }
    // The same folder and name have to be used, or the new object would find no record and report
    // defaults.
    FileUserDefaults reopened(folder.path(), QStringLiteral("WhiskerlyTest"));
    const Repository repository(reopened);
    EXPECT_FALSE(repository.recoveredFromCorruptPreferences());
    EXPECT_EQ(repository.preferences().catName, QStringLiteral("Ünïcødé 🐈"));
    // The fraction .75 is exact in binary, so the date can be compared for equality after its trip
    // through text.
    EXPECT_EQ(repository.preferences().schedule.pausedUntil, Date(800000123.75));
}

}  // namespace
