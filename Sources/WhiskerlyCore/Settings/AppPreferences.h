#pragma once

#include "Desktop/ActivityLevel.h"
#include "CatPacks/AppearStyle.h"
#include "Settings/ClockFormat.h"
#include "Focus/CatLevelRecord.h"
#include "Focus/FocusSettings.h"
#include "Focus/FocusStreakRecord.h"
#include "Lines/LineTone.h"
#include "Desktop/OutOfTheWaySettings.h"
#include "Platform/Date.h"
#include "Platform/Json.h"
#include "Reminders/HealthyRecord.h"
#include "Settings/LifetimeTotals.h"
#include "Reminders/ReminderSettings.h"
#include "Reminders/WorkSchedule.h"
#include "Sounds/SoundChoices.h"

#include <QJsonObject>
#include <QString>
#include <array>
#include <expected>
#include <optional>

namespace whiskerly {

// Why a record could not be written as JSON.
enum class PreferencesEncodingError { nonFiniteNumber };
// How dates are written: seconds since 2001 as stored, or ISO 8601 text for people to read.
enum class JsonDates { seconds, iso8601 };

// The single settings record. Stored as one JSON object whose keys are the field names.
// Fields are listed in their declaration order, which is also the order of equality. A record
// set field by field passes through `withFieldsValidated()` or `validated()` before use; the
// settings store hands out only validated records.
struct AppPreferences {
    static constexpr qint64 currentSchemaVersion = 2;
    static constexpr qint64 oldestReadableSchemaVersion = 1;
    static constexpr double defaultCatSize = 140;
    static constexpr std::array<double, 4> allowedCatSizes{110, 140, 170, 200};
    // Names of the allowed sizes, index for index.
    static constexpr std::array<const char*, 4> catSizeNames{"Extra Small", "Small", "Medium", "Large"};
    static constexpr double defaultSoundVolume = 0.5;
    // Counted in user-perceived characters.
    static constexpr int maximumCatNameLength = 30;

    qint64 schemaVersion = currentSchemaVersion;
    QString selectedCatID = QStringLiteral("cat.dev-placeholder");
    QString catName;
    double size = defaultCatSize;
    ActivityLevel activityLevel = ActivityLevel::normal;
    bool soundEnabled = true;
    bool dockPerchingEnabled = true;
    ReminderSettings reminders;
    WorkSchedule schedule;
    std::optional<QString> preferredDisplayID;
    std::optional<QString> preferredDisplayName;
    bool hideInFullscreen = true;
    bool reduceMotion = false;
    bool aiLinesEnabled = true;
    bool dailyWrapUpEnabled = true;
    std::optional<Date> wrapUpLastShownDay;
    std::optional<QString> wrapUpLastLine;
    AppAppearance appearance = AppAppearance::system;
    bool showMenuBarIcon = true;
    bool onlyActiveSpace = false;
    FocusSettings focus;
    bool nameFollowsLook = false;
    ClockFormat clockFormat = ClockFormat::system;
    bool clockShowsSeconds = true;
    bool catShadow = true;
    bool puffSound = true;
    AppearStyle appearStyle = AppearStyle::jump;
    qint64 pauseHours = 1;
    bool petSound = true;
    bool cheerSound = true;
    double soundVolume = defaultSoundVolume;
    SoundChoices soundChoices;
    FocusStreakRecord focusStreak;
    CatLevelRecord catLevel;
    HealthyRecord healthy;
    LifetimeTotals lifetime;
    bool saveEnergyOnLowBattery = true;
    bool napWhenAway = true;
    bool calmWhenBusy = false;
    bool showFeelings = true;
    bool soundMuted = false;
    bool welcomeCompleted = false;
    OutOfTheWaySettings outOfTheWay;
    LineTone lineTone = LineTone::calm;

    // 0 while muted.
    double effectiveSoundVolume() const { return soundMuted ? 0.0 : soundVolume; }

    // Every field rule applied, the schema version left as it is: what decoding produces.
    AppPreferences withFieldsValidated() const;
    // Every field rule applied and the schema version set to the current one. Idempotent.
    AppPreferences validated() const;
    // A fresh record that keeps only the pause end and the last wrap-up day and line.
    AppPreferences resetKeepingPause() const;

    // The cat's name cut to its first 30 user-perceived characters.
    static QString trimmedCatName(const QString& name);
    // The size if it is one of the allowed sizes exactly, else the default size.
    static double allowedCatSize(double size);

    // Absent values are left out. Fails only for a number JSON cannot hold.
    std::expected<QJsonObject, PreferencesEncodingError> toJson(JsonDates dates = JsonDates::seconds) const;
    // Six keys are required; sixteen more fail the record when present with the wrong type;
    // the rest fall back to their defaults. The result has its fields validated and keeps the
    // stored schema version.
    static std::expected<AppPreferences, JsonError> fromJson(const QJsonObject& object);

    bool operator==(const AppPreferences&) const = default;
};

}  // namespace whiskerly
