/*
 * Converts the application's preferences to and from JSON and brings their fields back within
 * bounds. Writing puts each field under its key, refuses numbers that are not finite, and can
 * finally turn dates into ISO text. Reading goes through three groups of keys: required ones, ones
 * that may be missing but not wrong, and ones that fall back to a default. It ends with the same
 * field checks that validated() uses, but keeps the schema version it read.
 */
#include "Settings/AppPreferences.h"

#include "Platform/IsoDate.h"

#include "Reminders/PauseLength.h"

#include <QStringList>
#include <QTextBoundaryFinder>
#include <cmath>

namespace whiskerly {

namespace {

namespace Key {
// toJson() and fromJson() share these names, so a changed spelling affects existing records: a
// required key makes the load fail, and any other quietly loses its stored value.
const QString schemaVersion = QStringLiteral("schemaVersion");
const QString selectedCatID = QStringLiteral("selectedCatID");
const QString catName = QStringLiteral("catName");
const QString size = QStringLiteral("size");
const QString activityLevel = QStringLiteral("activityLevel");
const QString soundEnabled = QStringLiteral("soundEnabled");
const QString dockPerchingEnabled = QStringLiteral("dockPerchingEnabled");
const QString reminders = QStringLiteral("reminders");
const QString schedule = QStringLiteral("schedule");
const QString preferredDisplayID = QStringLiteral("preferredDisplayID");
const QString preferredDisplayName = QStringLiteral("preferredDisplayName");
const QString hideInFullscreen = QStringLiteral("hideInFullscreen");
const QString reduceMotion = QStringLiteral("reduceMotion");
const QString aiLinesEnabled = QStringLiteral("aiLinesEnabled");
const QString dailyWrapUpEnabled = QStringLiteral("dailyWrapUpEnabled");
const QString wrapUpLastShownDay = QStringLiteral("wrapUpLastShownDay");
const QString wrapUpLastLine = QStringLiteral("wrapUpLastLine");
const QString appearance = QStringLiteral("appearance");
const QString showMenuBarIcon = QStringLiteral("showMenuBarIcon");
const QString onlyActiveSpace = QStringLiteral("onlyActiveSpace");
const QString focus = QStringLiteral("focus");
const QString nameFollowsLook = QStringLiteral("nameFollowsLook");
const QString clockFormat = QStringLiteral("clockFormat");
const QString clockShowsSeconds = QStringLiteral("clockShowsSeconds");
const QString catShadow = QStringLiteral("catShadow");
const QString puffSound = QStringLiteral("puffSound");
const QString appearStyle = QStringLiteral("appearStyle");
const QString pauseHours = QStringLiteral("pauseHours");
const QString petSound = QStringLiteral("petSound");
const QString cheerSound = QStringLiteral("cheerSound");
const QString soundVolume = QStringLiteral("soundVolume");
const QString soundChoices = QStringLiteral("soundChoices");
const QString focusStreak = QStringLiteral("focusStreak");
const QString catLevel = QStringLiteral("catLevel");
const QString healthy = QStringLiteral("healthy");
const QString lifetime = QStringLiteral("lifetime");
const QString saveEnergyOnLowBattery = QStringLiteral("saveEnergyOnLowBattery");
const QString napWhenAway = QStringLiteral("napWhenAway");
const QString calmWhenBusy = QStringLiteral("calmWhenBusy");
const QString showFeelings = QStringLiteral("showFeelings");
const QString soundMuted = QStringLiteral("soundMuted");
const QString welcomeCompleted = QStringLiteral("welcomeCompleted");
const QString outOfTheWay = QStringLiteral("outOfTheWay");
const QString lineTone = QStringLiteral("lineTone");
}  // namespace Key

// A value that may be absent, strict when present: missing or null is absent, a wrong type fails.
template <typename T>
std::expected<std::optional<T>, JsonError> strictOptional(const QJsonObject& object, const QString& key) {
    const auto it = object.constFind(key);
    // The two layers mean different things: an empty optional is a successful read of nothing,
    // while the unexpected branch reports a value of the wrong type.
    if (it == object.constEnd() || it->isNull()) return std::optional<T>();
    auto decoded = Json::decode<T>(*it);
    if (!decoded) return std::unexpected(JsonError::wrongType);
    return std::optional<T>(std::move(*decoded));
}

// The nested records that decode from a bare object and never fail on their own.
template <typename T>
T lenientRecord(const QJsonObject& object, const QString& key) {
    // A missing key yields an undefined value, which is not an object, so it takes the same
    // default path as a value of the wrong type.
    const QJsonValue value = object.value(key);
    return value.isObject() ? T::fromJson(value.toObject()) : T();
}

// Descends through arrays and objects and stops at the first number that is infinite or undefined.
// Text, flags, null and empty containers pass.
bool holdsOnlyFiniteNumbers(const QJsonValue& value) {
    if (value.isDouble()) return std::isfinite(value.toDouble());
    if (value.isArray()) {
        for (const auto& item : value.toArray())
            if (!holdsOnlyFiniteNumbers(item)) return false;
    }
    if (value.isObject()) {
        const QJsonObject object = value.toObject();
        for (auto it = object.begin(); it != object.end(); ++it)
            if (!holdsOnlyFiniteNumbers(it.value())) return false;
    }
    return true;
}

}  // namespace

// Limits the name by graphemes, the characters a reader sees, rather than by code units. An emoji
// made of several code units counts once and is not cut in half. White space is left alone.
QString AppPreferences::trimmedCatName(const QString& name) {
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, name);
    int characters = 0;
    qsizetype position = 0;
    while (characters < maximumCatNameLength) {
        const qsizetype next = finder.toNextBoundary();
        // A negative position means the text ended before the limit, so the name is returned
        // unchanged; an empty name leaves here at once.
        if (next < 0) return name;
        position = next;
        ++characters;
    }
    // The limit was reached: either the name ends exactly there and stays whole, or everything
    // after the last counted character is dropped.
    return position >= name.size() ? name : name.left(position);
}

// Matches exactly and does not round: a size between two allowed ones becomes the default, not its
// neighbour. An undefined number equals nothing and so ends at the default too.
double AppPreferences::allowedCatSize(double size) {
    for (double allowed : allowedCatSizes)
        if (size == allowed) return size;
    return defaultCatSize;
}

// Works on a copy and leaves `schemaVersion` as it is. Fields not named here are carried over
// unchanged, so a new field with limits needs its own line.
AppPreferences AppPreferences::withFieldsValidated() const {
    AppPreferences copy = *this;
    copy.catName = trimmedCatName(catName);
    copy.size = allowedCatSize(size);
    copy.reminders = reminders.validated();
    copy.schedule = schedule.validated();
    copy.focus = focus.validated();
    copy.pauseHours = PauseLength::clamped(pauseHours);
    // The finite check has to come first, because std::clamp passes an undefined number through. A
    // volume of 1.7 becomes 1.0, while an infinite one becomes the default rather than the nearest
    // end.
    copy.soundVolume = std::isfinite(soundVolume) ? std::clamp(soundVolume, 0.0, 1.0) : defaultSoundVolume;
    return copy;
}

// Also stamps the current schema version. fromJson() uses the narrower check instead, so its
// caller can still see which version was stored.
AppPreferences AppPreferences::validated() const {
    AppPreferences copy = withFieldsValidated();
    copy.schemaVersion = currentSchemaVersion;
    return copy;
}

// Besides the pause, the day and line of the last wrap-up survive. Everything else returns to its
// default, including the streaks, the level and the lifetime totals.
AppPreferences AppPreferences::resetKeepingPause() const {
    AppPreferences fresh;
    fresh.schedule.pausedUntil = schedule.pausedUntil;
    fresh.wrapUpLastShownDay = wrapUpLastShownDay;
    fresh.wrapUpLastLine = wrapUpLastLine;
    return fresh;
}

namespace {

// Every key below which the record and its nested records keep a date; any depth.
bool isDateKey(const QString& key) {
    // Matching is by name alone, so a number stored under one of these keys is treated as a date
    // wherever it appears. A new date field has to be added here, or it stays a number in the ISO
    // form.
    static const QStringList keys{QStringLiteral("wrapUpLastShownDay"), QStringLiteral("pausedUntil"),
                                  QStringLiteral("since"),              QStringLiteral("bestDayCheeredOn"),
                                  QStringLiteral("lastDay"),            QStringLiteral("dayRecordCheeredOn"),
                                  QStringLiteral("day")};
    return keys.contains(key);
}

// Builds a new object and calls itself for nested ones, which is how `pausedUntil` inside the
// schedule is reached. Arrays are copied as they are, and a date key is rewritten only when it
// holds a number.
QJsonObject withIsoDates(const QJsonObject& object) {
    QJsonObject out;
    for (auto it = object.begin(); it != object.end(); ++it) {
        const QJsonValue value = it.value();
        if (value.isObject())
            out.insert(it.key(), withIsoDates(value.toObject()));
        else if (value.isDouble() && isDateKey(it.key()))
            out.insert(it.key(), IsoDate::write(Date(value.toDouble())));
        else
            out.insert(it.key(), value);
    }
    return out;
}

}  // namespace

// Writes the fields as they stand, without validating them. The only failure is a number that is
// not finite, found by searching the finished object, nested records included.
std::expected<QJsonObject, PreferencesEncodingError> AppPreferences::toJson(JsonDates dates) const {
    QJsonObject o;
    o.insert(Key::schemaVersion, schemaVersion);
    o.insert(Key::selectedCatID, selectedCatID);
    o.insert(Key::catName, catName);
    o.insert(Key::size, size);
    o.insert(Key::activityLevel, toString(activityLevel));
    o.insert(Key::soundEnabled, soundEnabled);
    o.insert(Key::dockPerchingEnabled, dockPerchingEnabled);
    o.insert(Key::reminders, reminders.toJson());
    o.insert(Key::schedule, schedule.toJson());
    // Optional fields without a value get no key at all, which strictOptional() reads back as
    // absent.
    if (preferredDisplayID) o.insert(Key::preferredDisplayID, *preferredDisplayID);
    if (preferredDisplayName) o.insert(Key::preferredDisplayName, *preferredDisplayName);
    o.insert(Key::hideInFullscreen, hideInFullscreen);
    o.insert(Key::reduceMotion, reduceMotion);
    o.insert(Key::aiLinesEnabled, aiLinesEnabled);
    o.insert(Key::dailyWrapUpEnabled, dailyWrapUpEnabled);
    if (wrapUpLastShownDay) o.insert(Key::wrapUpLastShownDay, Json::encode(*wrapUpLastShownDay));
    if (wrapUpLastLine) o.insert(Key::wrapUpLastLine, *wrapUpLastLine);
    o.insert(Key::appearance, toString(appearance));
    o.insert(Key::showMenuBarIcon, showMenuBarIcon);
    o.insert(Key::onlyActiveSpace, onlyActiveSpace);
    o.insert(Key::focus, focus.toJson());
    o.insert(Key::nameFollowsLook, nameFollowsLook);
    o.insert(Key::clockFormat, toString(clockFormat));
    o.insert(Key::clockShowsSeconds, clockShowsSeconds);
    o.insert(Key::catShadow, catShadow);
    o.insert(Key::puffSound, puffSound);
    o.insert(Key::appearStyle, toString(appearStyle));
    o.insert(Key::pauseHours, pauseHours);
    o.insert(Key::petSound, petSound);
    o.insert(Key::cheerSound, cheerSound);
    o.insert(Key::soundVolume, soundVolume);
    o.insert(Key::soundChoices, soundChoices.toJson());
    o.insert(Key::focusStreak, focusStreak.toJson());
    o.insert(Key::catLevel, catLevel.toJson());
    o.insert(Key::healthy, healthy.toJson());
    o.insert(Key::lifetime, lifetime.toJson());
    o.insert(Key::saveEnergyOnLowBattery, saveEnergyOnLowBattery);
    o.insert(Key::napWhenAway, napWhenAway);
    o.insert(Key::calmWhenBusy, calmWhenBusy);
    o.insert(Key::showFeelings, showFeelings);
    o.insert(Key::soundMuted, soundMuted);
    o.insert(Key::welcomeCompleted, welcomeCompleted);
    o.insert(Key::outOfTheWay, outOfTheWay.toJson());
    o.insert(Key::lineTone, toString(lineTone));
    // JSON has no form for an infinite or undefined number; a date or size that became one
    // would otherwise be written as null and fail the next load.
    if (!holdsOnlyFiniteNumbers(o)) return std::unexpected(PreferencesEncodingError::nonFiniteNumber);
    // Dates are converted only after the number check. Once they are text, the check could no
    // longer notice one that was not finite.
    return dates == JsonDates::iso8601 ? withIsoDates(o) : o;
}

// Succeeds with a complete record or returns an error; a partly read one never leaves this
// function. Errors come only from the required and strict groups, so a damaged lenient value costs
// just its own setting.
std::expected<AppPreferences, JsonError> AppPreferences::fromJson(const QJsonObject& o) {
    AppPreferences p;
    // An untouched record that supplies the fallbacks for the lenient keys.
    const AppPreferences defaults;

    // Required keys.
    auto schemaVersion = Json::required<qint64>(o, Key::schemaVersion);
    // Each required key returns at once on failure, so the first bad one in this order decides the
    // error.
    if (!schemaVersion) return std::unexpected(schemaVersion.error());
    auto selectedCatID = Json::required<QString>(o, Key::selectedCatID);
    if (!selectedCatID) return std::unexpected(selectedCatID.error());
    auto catName = Json::required<QString>(o, Key::catName);
    if (!catName) return std::unexpected(catName.error());
    auto size = Json::required<double>(o, Key::size);
    if (!size) return std::unexpected(size.error());
    auto activityLevel = Json::requiredEnum<ActivityLevel>(o, Key::activityLevel, activityLevelFromString);
    if (!activityLevel) return std::unexpected(activityLevel.error());
    auto soundEnabled = Json::required<bool>(o, Key::soundEnabled);
    if (!soundEnabled) return std::unexpected(soundEnabled.error());
    p.schemaVersion = *schemaVersion;
    p.selectedCatID = *selectedCatID;
    p.catName = *catName;
    p.size = *size;
    p.activityLevel = *activityLevel;
    p.soundEnabled = *soundEnabled;

    // Strict keys: may be missing, must not be wrong.
    std::optional<JsonError> failure;
    // The field serves as both fallback and destination: it still holds its default when passed
    // in, so a missing key leaves it unchanged. A failure is noted rather than returned, because a
    // return here would leave only the lambda.
    const auto strict = [&]<typename T>(const QString& key, T& field) {
        auto value = Json::strict<T>(o, key, field);
        if (value)
            field = *value;
        else
            failure = value.error();
    };
    // T is the type inside the optional, so a missing or null key clears the field, while a value
    // of the wrong type is noted as a failure.
    const auto strictAbsent = [&]<typename T>(const QString& key, std::optional<T>& field) {
        auto value = strictOptional<T>(o, key);
        if (value)
            field = *value;
        else
            failure = value.error();
    };
    strict(Key::dockPerchingEnabled, p.dockPerchingEnabled);
    strictAbsent(Key::preferredDisplayID, p.preferredDisplayID);
    strictAbsent(Key::preferredDisplayName, p.preferredDisplayName);
    strict(Key::hideInFullscreen, p.hideInFullscreen);
    strict(Key::reduceMotion, p.reduceMotion);
    strict(Key::aiLinesEnabled, p.aiLinesEnabled);
    strict(Key::dailyWrapUpEnabled, p.dailyWrapUpEnabled);
    strictAbsent(Key::wrapUpLastShownDay, p.wrapUpLastShownDay);
    strictAbsent(Key::wrapUpLastLine, p.wrapUpLastLine);
    strict(Key::showMenuBarIcon, p.showMenuBarIcon);
    strict(Key::onlyActiveSpace, p.onlyActiveSpace);
    strict(Key::nameFollowsLook, p.nameFollowsLook);
    strict(Key::clockShowsSeconds, p.clockShowsSeconds);
    strict(Key::catShadow, p.catShadow);
    strict(Key::puffSound, p.puffSound);
    strict(Key::petSound, p.petSound);
    // One check covers all the strict keys above. If several are wrong, the last one read supplies
    // the error, since each failure overwrites the one before.
    if (failure) return std::unexpected(*failure);

    // Lenient keys: anything unusable gives the default.
    p.reminders = ReminderSettings::fromJson(o.value(Key::reminders)).value_or(defaults.reminders);
    // WorkSchedule::fromJson() is strict, so a single bad day replaces the whole schedule, its
    // pause included, with the default. The reminders above are gentler and fall back key by key.
    p.schedule = WorkSchedule::fromJson(o.value(Key::schedule)).value_or(defaults.schedule);
    p.appearance = Json::lenientEnum(o, Key::appearance, defaults.appearance, appAppearanceFromString);
    p.focus = FocusSettings::decode(o.value(Key::focus)).value_or(defaults.focus);
    p.clockFormat = Json::lenientEnum(o, Key::clockFormat, defaults.clockFormat, clockFormatFromString);
    p.appearStyle = Json::lenientEnum(o, Key::appearStyle, defaults.appearStyle, appearStyleFromString);
    // Only the type matters at this point. An hour count or volume outside its range is accepted
    // here and limited by the final validation.
    p.pauseHours = Json::lenient<qint64>(o, Key::pauseHours, defaults.pauseHours);
    p.cheerSound = Json::lenient<bool>(o, Key::cheerSound, defaults.cheerSound);
    p.soundVolume = Json::lenient<double>(o, Key::soundVolume, defaults.soundVolume);
    p.soundChoices = SoundChoices::fromJson(o.value(Key::soundChoices)).value_or(defaults.soundChoices);
    // These two need no fallback, because lenientRecord() returns a default record when the value
    // is not an object.
    p.focusStreak = lenientRecord<FocusStreakRecord>(o, Key::focusStreak);
    p.catLevel = lenientRecord<CatLevelRecord>(o, Key::catLevel);
    p.healthy = HealthyRecord::fromJson(o.value(Key::healthy)).value_or(defaults.healthy);
    p.lifetime = LifetimeTotals::fromJson(o.value(Key::lifetime)).value_or(defaults.lifetime);
    p.saveEnergyOnLowBattery = Json::lenient<bool>(o, Key::saveEnergyOnLowBattery, defaults.saveEnergyOnLowBattery);
    p.napWhenAway = Json::lenient<bool>(o, Key::napWhenAway, defaults.napWhenAway);
    p.calmWhenBusy = Json::lenient<bool>(o, Key::calmWhenBusy, defaults.calmWhenBusy);
    p.showFeelings = Json::lenient<bool>(o, Key::showFeelings, defaults.showFeelings);
    p.soundMuted = Json::lenient<bool>(o, Key::soundMuted, defaults.soundMuted);
    // A record from before the welcome flow existed belongs to someone who is past it.
    p.welcomeCompleted = Json::lenient<bool>(o, Key::welcomeCompleted, true);
    p.outOfTheWay = OutOfTheWaySettings::fromJson(o.value(Key::outOfTheWay)).value_or(defaults.outOfTheWay);
    p.lineTone = Json::lenientEnum(o, Key::lineTone, defaults.lineTone, lineToneFromString);

    // Limits are applied last, to stored values and defaults alike. A schedule stored with five
    // days parses without error and becomes seven standard days here, and a name that is too long
    // is shortened.
    return p.withFieldsValidated();
}

}  // namespace whiskerly
