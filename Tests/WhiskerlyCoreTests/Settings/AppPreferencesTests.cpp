/*
 * Checks the preferences record as it passes between memory and JSON: what decoding accepts, what
 * it repairs, what encoding writes and what a reset keeps. Two fixtures carry most tests: a JSON
 * object with just the required keys, and a record whose fields all differ from their defaults.
 * The helpers change one key of a copied object, so each case tests a single deviation. Decoding
 * also validates field values but keeps the stored schema version, while validated() sets the
 * version as well. A new field has to be added to the changed fixture, the rule table and the key
 * counts together.
 */
#include "Settings/AppPreferences.h"

#include "Settings/ReplacedSettings.h"

#include <gtest/gtest.h>
#include <limits>

using namespace whiskerly;

namespace {

// Holds the six keys that decoding cannot do without and nothing else, so whatever a test adds is
// the only optional key present.
QJsonObject minimalObject() {
    return QJsonObject{{QStringLiteral("schemaVersion"), 2},      {QStringLiteral("selectedCatID"), QStringLiteral("cat.tabby")},
                       {QStringLiteral("catName"), QStringLiteral("Mochi")}, {QStringLiteral("size"), 170.0},
                       {QStringLiteral("activityLevel"), QStringLiteral("high")}, {QStringLiteral("soundEnabled"), false}};
}

// Takes the object by value, so the caller's copy stays as it was and one base can serve many
// cases. An existing key is replaced.
QJsonObject with(QJsonObject object, const QString& key, const QJsonValue& value) {
    object.insert(key, value);
    return object;
}

QJsonObject without(QJsonObject object, const QString& key) {
    object.remove(key);
    return object;
}

// A record with every field away from its default, the schema version included.
AppPreferences everyFieldChanged() {
    // The field values must also be ones that validation leaves alone, because the round-trip test
    // decodes this record and expects an equal one. A size of 150, for example, would come back as
    // 140.
    AppPreferences p;
    // Decoding keeps version 1, but validated() turns it into 2, so tests that call validated()
    // have to allow for that.
    p.schemaVersion = 1;
    p.selectedCatID = QStringLiteral("cat.custom.7F3A");
    p.catName = QStringLiteral("Señor Whiskers");
    p.size = 200;
    p.activityLevel = ActivityLevel::low;
    p.soundEnabled = false;
    p.dockPerchingEnabled = false;
    p.reminders = ReminderSettings({false, 35, 7}, {true, 120, 1}, {true, 10, 12}, 25, BubbleDuration::untilDismissed,
                                   true, false);
    std::vector<WorkDay> days(7, WorkDay{true, 480, 1020});
    days[0] = {false, 600, 900};
    days[5] = {true, 1320, 360};
    p.schedule = WorkSchedule(days, 12, Date(790000000.5));
    // This field, the display name and the two wrap-up fields are left out of the JSON when they
    // have no value. They need one here so that the encoded record has all 44 keys.
    p.preferredDisplayID = QStringLiteral("screen-1");
    p.preferredDisplayName = QStringLiteral("DELL U2720Q");
    p.hideInFullscreen = false;
    p.reduceMotion = true;
    p.aiLinesEnabled = false;
    p.dailyWrapUpEnabled = false;
    p.wrapUpLastShownDay = Date(789955200.0);
    p.wrapUpLastLine = QStringLiteral("Good day, pal.");
    p.appearance = AppAppearance::dark;
    p.showMenuBarIcon = false;
    p.onlyActiveSpace = true;
    p.focus = FocusSettings(false, 50, 10, 30, 6, 8, true, false, 5);
    p.nameFollowsLook = true;
    p.clockFormat = ClockFormat::twentyFourHour;
    p.clockShowsSeconds = false;
    p.catShadow = false;
    p.puffSound = false;
    p.appearStyle = AppearStyle::puff;
    p.pauseHours = 8;
    p.petSound = false;
    p.cheerSound = false;
    p.soundVolume = 0.25;
    p.soundChoices = {SoundChoice::tink, SoundChoice::pop, SoundChoice::meowing, SoundChoice::frog, SoundChoice::purr};
    p.focusStreak = {4, 9, Date(789868800.0), 3, 6, true, 5, Date(789782400.0)};
    p.catLevel = {420, Date(789868800.0), 2, 3, true};
    p.healthy.stand = {DayStreak{3, 5, Date(789868800.0), 3}, 6, Date(789782400.0)};
    p.healthy.all = DayStreak{1, 2, Date(789868800.0), 0};
    p.healthy.started = true;
    p.lifetime = {40, 10, 20, 30, Date(780000000.0), true};
    p.saveEnergyOnLowBattery = false;
    p.napWhenAway = false;
    p.calmWhenBusy = true;
    p.showFeelings = false;
    p.soundMuted = true;
    // A freshly built record has false here, but decoding a record without the key gives true. The
    // key-by-key test therefore has to treat this field apart.
    p.welcomeCompleted = true;
    p.outOfTheWay = OutOfTheWaySettings(false, 2.5, false, 4.0);
    p.lineTone = LineTone::bestie;
    return p;
}

// The expected record starts from the constructor defaults, and the welcome flag is the one field
// beyond the six stored keys that has to be changed by hand.
TEST(AppPreferences, OnlyTheRequiredKeysGiveDefaultsWithTheWelcomeDone) {
    const auto decoded = AppPreferences::fromJson(minimalObject());
    ASSERT_TRUE(decoded.has_value());
    AppPreferences expected;
    expected.selectedCatID = QStringLiteral("cat.tabby");
    expected.catName = QStringLiteral("Mochi");
    expected.size = 170;
    expected.activityLevel = ActivityLevel::high;
    expected.soundEnabled = false;
    expected.welcomeCompleted = true;
    EXPECT_EQ(*decoded, expected);
}

TEST(AppPreferences, DecodingRulesKeyByKey) {
    // The three rules differ in what a bad key does. A required key rejects the record when it is
    // missing, null or of the wrong kind. A strict key falls back to its default when missing or
    // null, but a wrong value rejects the record. A lenient key falls back in all three cases.
    enum Rule { required, strict, lenient };
    struct Case {
        const char* key;
        Rule rule;
        // A value the key must not accept: either the wrong JSON type, such as 1 for a flag, or a
        // string that names no known choice, such as "sepia".
        QJsonValue wrong;
    };
    const QJsonValue text(QStringLiteral("oops"));
    const Case cases[] = {
        {"schemaVersion", required, text},
        {"selectedCatID", required, 7},
        {"catName", required, true},
        {"size", required, text},
        {"activityLevel", required, QStringLiteral("frantic")},
        {"soundEnabled", required, 1},
        {"dockPerchingEnabled", strict, text},
        {"preferredDisplayID", strict, 3},
        {"preferredDisplayName", strict, QJsonArray()},
        {"hideInFullscreen", strict, text},
        {"reduceMotion", strict, text},
        {"aiLinesEnabled", strict, 0},
        {"dailyWrapUpEnabled", strict, text},
        {"wrapUpLastShownDay", strict, text},
        {"wrapUpLastLine", strict, false},
        {"showMenuBarIcon", strict, text},
        {"onlyActiveSpace", strict, text},
        {"nameFollowsLook", strict, text},
        {"clockShowsSeconds", strict, text},
        {"catShadow", strict, text},
        {"puffSound", strict, text},
        {"petSound", strict, text},
        {"reminders", lenient, text},
        {"schedule", lenient, QJsonObject{{QStringLiteral("days"), 3}}},
        {"appearance", lenient, QStringLiteral("sepia")},
        {"focus", lenient, 25},
        {"clockFormat", lenient, 24},
        {"appearStyle", lenient, QStringLiteral("Jump")},
        {"pauseHours", lenient, text},
        {"cheerSound", lenient, text},
        {"soundVolume", lenient, text},
        {"soundChoices", lenient, text},
        {"focusStreak", lenient, text},
        {"catLevel", lenient, 5},
        {"healthy", lenient, text},
        {"lifetime", lenient, QJsonArray()},
        {"saveEnergyOnLowBattery", lenient, text},
        {"napWhenAway", lenient, text},
        {"calmWhenBusy", lenient, text},
        {"showFeelings", lenient, text},
        {"soundMuted", lenient, text},
        {"welcomeCompleted", lenient, text},
        {"outOfTheWay", lenient, text},
        {"lineTone", lenient, QStringLiteral("grumpy")},
    };
    // The same number as the keys in a fully filled record, so a new field without a row here
    // shows up once that count is updated.
    EXPECT_EQ(std::size(cases), 44u);

    // Every other key present with a non-default value, so that a fallback is visible.
    const QJsonObject full = everyFieldChanged().toJson().value();
    const AppPreferences fullDecoded = AppPreferences::fromJson(full).value();
    const QJsonObject defaultsJson = AppPreferences().toJson().value();

    for (const auto& c : cases) {
        const QString key = QString::fromLatin1(c.key);
        SCOPED_TRACE(c.key);
        // Catches a misspelt key in the table. Decoding ignores unknown keys, so the later checks
        // would not be testing the intended field.
        ASSERT_TRUE(full.contains(key));
        // The welcome flag falls back to true, so start it from false to see the fallback.
        const QJsonObject base = key == QStringLiteral("welcomeCompleted") ? with(full, key, false) : full;
        const AppPreferences baseDecoded = AppPreferences::fromJson(base).value();
        const auto missing = AppPreferences::fromJson(without(base, key));
        const auto nulled = AppPreferences::fromJson(with(base, key, QJsonValue::Null));
        const auto wrong = AppPreferences::fromJson(with(base, key, c.wrong));
        if (c.rule == required) {
            EXPECT_FALSE(missing.has_value());
            EXPECT_FALSE(nulled.has_value());
            EXPECT_FALSE(wrong.has_value());
            // A required key has no fallback, so there is no expected record to build.
            continue;
        }
        // The field falls back to its default (true for the welcome flag) and nothing else moves.
        AppPreferences expected = AppPreferences::fromJson(with(base, key, defaultsJson.value(key))).value();
        if (key == QStringLiteral("welcomeCompleted")) expected.welcomeCompleted = true;
        // Makes sure the fallback can be seen at all. If the base already held the default, the
        // comparisons below would pass without proving anything.
        EXPECT_NE(expected, baseDecoded);
        ASSERT_TRUE(missing.has_value());
        EXPECT_EQ(*missing, expected);
        ASSERT_TRUE(nulled.has_value());
        EXPECT_EQ(*nulled, expected);
        if (c.rule == strict) {
            EXPECT_FALSE(wrong.has_value());
        } else {
            ASSERT_TRUE(wrong.has_value());
            EXPECT_EQ(*wrong, expected);
        }
    }
    // Keys the record does not know are ignored.
    EXPECT_EQ(AppPreferences::fromJson(with(full, QStringLiteral("futureKey"), 1)).value(), fullDecoded);
}

// The fallback to true is for a missing or unusable flag only. A stored false has to stay false,
// or an unfinished welcome would count as done after the next load.
TEST(AppPreferences, WelcomeFlagKeepsAStoredValue) {
    EXPECT_FALSE(AppPreferences::fromJson(with(minimalObject(), QStringLiteral("welcomeCompleted"), false))
                     .value()
                     .welcomeCompleted);
    EXPECT_TRUE(AppPreferences::fromJson(with(minimalObject(), QStringLiteral("welcomeCompleted"), true))
                    .value()
                    .welcomeCompleted);
}

TEST(AppPreferences, DecodedValuesAreValidated) {
    struct Case {
        const char* rule;
        QString key;
        QJsonValue stored;
        // Each row brings its own check, because the rows look at fields of different types.
        std::function<bool(const AppPreferences&)> holds;
    };
    // Only one reminder and the snooze time are given. The other parts are absent, and the
    // reminders still decode.
    const auto reminders = [](qint64 interval, qint64 snooze) {
        return QJsonObject{{QStringLiteral("stand"), QJsonObject{{QStringLiteral("enabled"), true},
                                                                 {QStringLiteral("intervalMinutes"), interval}}},
                           {QStringLiteral("snoozeMinutes"), snooze}};
    };
    // Sizes go to the nearest allowed one: 150 is 10 away from 140 and 20 away from 170. A pause
    // of 6 hours lies midway between 4 and 8 and becomes 4. Intervals go to the nearest multiple
    // of 5 and stay within 10 to 240, so 62 becomes 60, 63 becomes 65, 7 becomes 10 and 243
    // becomes 240. Snooze stops at 60.
    const Case cases[] = {
        {"size 150 becomes 140", QStringLiteral("size"), 150.0, [](auto& p) { return p.size == 140; }},
        {"size 170 stays", QStringLiteral("size"), 170, [](auto& p) { return p.size == 170; }},
        {"size 140.5 becomes 140", QStringLiteral("size"), 140.5, [](auto& p) { return p.size == 140; }},
        {"pause 6 becomes 4", QStringLiteral("pauseHours"), 6, [](auto& p) { return p.pauseHours == 4; }},
        {"pause 0 becomes 1", QStringLiteral("pauseHours"), 0, [](auto& p) { return p.pauseHours == 1; }},
        {"pause -2 becomes 1", QStringLiteral("pauseHours"), -2, [](auto& p) { return p.pauseHours == 1; }},
        {"pause 100 becomes 8", QStringLiteral("pauseHours"), 100, [](auto& p) { return p.pauseHours == 8; }},
        {"volume 1.7 becomes 1", QStringLiteral("soundVolume"), 1.7, [](auto& p) { return p.soundVolume == 1.0; }},
        {"negative volume becomes 0", QStringLiteral("soundVolume"), -0.3, [](auto& p) { return p.soundVolume == 0.0; }},
        {"interval 7 and snooze 90", QStringLiteral("reminders"), reminders(7, 90),
         [](auto& p) { return p.reminders.stand.intervalMinutes == 10 && p.reminders.snoozeMinutes == 60; }},
        {"interval 243", QStringLiteral("reminders"), reminders(243, 10),
         [](auto& p) { return p.reminders.stand.intervalMinutes == 240; }},
        {"interval 62", QStringLiteral("reminders"), reminders(62, 10),
         [](auto& p) { return p.reminders.stand.intervalMinutes == 60; }},
        {"interval 63", QStringLiteral("reminders"), reminders(63, 10),
         [](auto& p) { return p.reminders.stand.intervalMinutes == 65; }},
        {"focus minutes are normalised", QStringLiteral("focus"), QJsonObject{{QStringLiteral("focusMinutes"), 93}},
         [](auto& p) { return p.focus.focusMinutes == 90; }},
        {"a schedule of two days becomes seven",
         QStringLiteral("schedule"),
         QJsonObject{{QStringLiteral("days"), QJsonArray{WorkDay{false, 0, 60}.toJson(), WorkDay{false, 0, 60}.toJson()}},
                     {QStringLiteral("idleThresholdMinutes"), 0}},
         [](auto& p) { return p.schedule.days.size() == 7 && p.schedule.idleThresholdMinutes == 1; }},
        {"schema version 1 is kept", QStringLiteral("schemaVersion"), 1, [](auto& p) { return p.schemaVersion == 1; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto decoded = AppPreferences::fromJson(with(minimalObject(), c.key, c.stored));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_TRUE(c.holds(*decoded));
    }
    // Decoding alone kept version 1 in the last row above. It takes a separate call to validated()
    // to make it 2.
    EXPECT_EQ(AppPreferences::fromJson(with(minimalObject(), QStringLiteral("schemaVersion"), 1)).value().validated().schemaVersion,
              2);
}

// Length is counted in what a reader sees as one character, not in QChars. A family emoji is four
// people of two QChars each plus three joiners, 11 in all, so thirty of them take 330 QChars and
// must still stay whole. A cut after 30 QChars would land inside the third family.
TEST(AppPreferences, CatNameIsCutToThirtyUserPerceivedCharacters) {
    const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");  // 7 code points
    // Two code points that together show one flag. The cut must keep such pairs together, so 32
    // flags leave 30 and not 15.
    const QString flag = QStringLiteral("\U0001F1E9\U0001F1EA");
    // A plain letter followed by a combining accent: two code points, one visible character.
    const QString accented = QStringLiteral("e\u0301");
    const auto repeated = [](const QString& piece, int count) {
        QString s;
        for (int i = 0; i < count; ++i) s += piece;
        return s;
    };
    struct Case {
        const char* rule;
        QString name;
        QString expected;
    };
    const Case cases[] = {
        {"31 letters keep 30", repeated(QStringLiteral("a"), 31), repeated(QStringLiteral("a"), 30)},
        {"30 letters stay whole", repeated(QStringLiteral("b"), 30), repeated(QStringLiteral("b"), 30)},
        {"30 family emoji stay whole", repeated(family, 30), repeated(family, 30)},
        {"31 family emoji keep 30", repeated(family, 31), repeated(family, 30)},
        {"flags are one character each", repeated(flag, 32), repeated(flag, 30)},
        {"combining marks stay with their letter", repeated(accented, 31), repeated(accented, 30)},
        {"nothing is trimmed", QStringLiteral("  Mochi  "), QStringLiteral("  Mochi  ")},
        {"empty stays empty", QString(), QString()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        AppPreferences p;
        p.catName = c.name;
        EXPECT_EQ(p.validated().catName, c.expected);
    }
}

// Puts a value that breaks a rule into each field set below, then checks the repaired record both
// against itself and against exact results.
TEST(AppPreferences, ValidatedEnforcesEveryInvariantAndIsIdempotent) {
    AppPreferences wild;
    wild.schemaVersion = 7;
    wild.catName = QString(45, QLatin1Char('x'));
    // NaN compares false with every number, so an ordinary search for the nearest size or a range
    // check cannot be relied on to replace it.
    wild.size = std::numeric_limits<double>::quiet_NaN();
    wild.reminders.stand = {true, 999, 0};
    wild.reminders.water = {true, 12, 40};
    wild.reminders.snoozeMinutes = 1;
    // Three days is the wrong count for a week, so the whole list is replaced by the standard one.
    wild.schedule.days.resize(3);
    wild.schedule.idleThresholdMinutes = 99;
    wild.focus.focusMinutes = 3;
    wild.focus.longBreakEvery = 50;
    wild.pauseHours = 5;
    wild.soundVolume = std::numeric_limits<double>::infinity();

    const AppPreferences once = wild.validated();
    // A second pass must change nothing, or a record could drift each time it is loaded and saved.
    EXPECT_EQ(once.validated(), once);
    EXPECT_EQ(once.schemaVersion, 2);
    // size() counts QChars, which matches visible characters here because the name is made of
    // plain letters.
    EXPECT_EQ(once.catName.size(), 30);
    EXPECT_EQ(once.size, 140);
    EXPECT_EQ(once.reminders.stand, (ReminderTypeSettings{true, 240, 1}));
    // 12 goes down to the nearest multiple of 5, which is 10, and the third value is limited to
    // 12. In the reminder before, the same value is raised from 0 to 1.
    EXPECT_EQ(once.reminders.water, (ReminderTypeSettings{true, 10, 12}));
    EXPECT_EQ(once.reminders.snoozeMinutes, 5);
    EXPECT_EQ(once.schedule.days, WorkSchedule().days);
    EXPECT_EQ(once.schedule.idleThresholdMinutes, 30);
    // The focus settings bring their own rules, so the test only asks that they are applied and
    // does not repeat the numbers.
    EXPECT_EQ(once.focus, wild.focus.validated());
    EXPECT_EQ(once.pauseHours, 4);
    // Infinity is not treated as a very loud volume: it becomes 0.5, whereas a finite 1.7 is cut
    // to 1.
    EXPECT_EQ(once.soundVolume, 0.5);

    // Fields without rules are copied unchanged.
    AppPreferences untouched = everyFieldChanged();
    // On a validated record the two methods agree. The fixture itself has version 1, so the
    // comparison has to start from its validated form.
    EXPECT_EQ(untouched.validated().withFieldsValidated(), untouched.validated());
    // With the version already at 2, validated() has nothing left to change in the fixture.
    untouched.schemaVersion = 2;
    EXPECT_EQ(untouched.validated(), untouched);
}

TEST(AppPreferences, ResetKeepsOnlyThePauseAndTheWrapUpMemory) {
    const AppPreferences changed = everyFieldChanged();
    const AppPreferences reset = changed.resetKeepingPause();
    AppPreferences expected;
    // Only the pause is taken from the old schedule. Its days and idle threshold go back to the
    // defaults.
    expected.schedule.pausedUntil = changed.schedule.pausedUntil;
    expected.wrapUpLastShownDay = changed.wrapUpLastShownDay;
    expected.wrapUpLastLine = changed.wrapUpLastLine;
    EXPECT_EQ(reset, expected);
    // The flag comes from the constructor default, not from the decoding fallback, so the welcome
    // counts as not done after a reset.
    EXPECT_FALSE(reset.welcomeCompleted);
    EXPECT_EQ(reset.healthy, HealthyRecord());
    EXPECT_EQ(reset.lifetime, LifetimeTotals());
}

TEST(AppPreferences, EveryFieldSurvivesARoundTrip) {
    const AppPreferences original = everyFieldChanged();
    const QJsonObject json = original.toJson().value();
    const QJsonObject defaults = AppPreferences().toJson().value();
    // All fields are written when each has a value. Without the four optional ones the count is
    // 40, as the test for absent values shows.
    EXPECT_EQ(json.size(), 44);
    // The fixture really leaves every field away from its default.
    for (auto it = json.begin(); it != json.end(); ++it) EXPECT_NE(it.value(), defaults.value(it.key())) << it.key().toStdString();

    // Writing the JSON as text and reading it again covers number and Unicode handling, which
    // comparing objects in memory would miss.
    const auto reparsed = Json::parseObject(Json::compact(json));
    ASSERT_TRUE(reparsed.has_value());
    const auto decoded = AppPreferences::fromJson(*reparsed);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, original);
    // Compares the record as read with the same record encoded again. An empty list means that
    // decoding changed no stored value.
    EXPECT_EQ(ReplacedSettings::keys(*reparsed, decoded->toJson().value()), QStringList())
        << "a record as written has nothing to replace";
}

// The four missing keys are the optional ones. They are left out rather than written as null,
// though decoding would accept null for them too.
TEST(AppPreferences, AbsentValuesAreLeftOut) {
    const QJsonObject json = AppPreferences().toJson().value();
    EXPECT_EQ(json.size(), 40);
    for (const char* key : {"preferredDisplayID", "preferredDisplayName", "wrapUpLastShownDay", "wrapUpLastLine"})
        EXPECT_FALSE(json.contains(QString::fromLatin1(key))) << key;
    const auto decoded = AppPreferences::fromJson(json);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_FALSE(decoded->preferredDisplayID.has_value());
    EXPECT_EQ(json.value(QStringLiteral("clockFormat")).toString(), QStringLiteral("system"));
}

TEST(AppPreferences, ANumberJsonCannotHoldFailsTheEncoding) {
    AppPreferences p;
    p.schedule.pausedUntil = Date(std::numeric_limits<double>::quiet_NaN());
    // JSON has no way to write NaN or infinity, so encoding returns an error instead of a record
    // with a damaged date.
    EXPECT_EQ(p.toJson().error(), PreferencesEncodingError::nonFiniteNumber);
    AppPreferences q;
    // The same rule has to reach a date nested two levels down, not only the fields near the top.
    q.healthy.all.lastDay = Date(std::numeric_limits<double>::infinity());
    EXPECT_FALSE(q.toJson().has_value());
}

// Muting is a flag beside the volume, so code that plays sounds needs effectiveSoundVolume() to
// respect both. The raw soundVolume alone does not tell whether sound is muted.
TEST(AppPreferences, MutedMeansSilent) {
    AppPreferences p;
    p.soundVolume = 0.8;
    EXPECT_EQ(p.effectiveSoundVolume(), 0.8);
    p.soundMuted = true;
    EXPECT_EQ(p.effectiveSoundVolume(), 0.0);
}

}  // namespace
