/*
 * Holds the stored names of the reminder kinds, their order, default intervals and the water
 * prompt, and keeps the reading of a name strict.
 */
#include "Reminders/ReminderKind.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(ReminderKind, NamesRoundTripInDisplayOrder) {
    // Indexed alongside allCases, so the order matters and a new kind needs an entry here.
    const char* names[] = {"stand", "stretch", "water"};
    for (std::size_t i = 0; i < ReminderKinds::allCases.size(); ++i) {
        const auto kind = ReminderKinds::allCases[i];
        EXPECT_EQ(toString(kind), QString::fromLatin1(names[i]));
        EXPECT_EQ(reminderKindFromString(toString(kind)), kind);
    }
    EXPECT_EQ(defaultIntervalMinutes(ReminderKind::stand), 60);
    EXPECT_EQ(defaultIntervalMinutes(ReminderKind::stretch), 45);
    EXPECT_EQ(defaultIntervalMinutes(ReminderKind::water), 30);
    EXPECT_EQ(promptText(ReminderKind::water), QStringLiteral("A sip for you, too?"));
}

TEST(ReminderKind, OnlyTheExactStoredNameMakesAKind) {
    // Wrong case, a leading space and an empty text give no kind at all, not a fallback.
    for (const char* text : {"Stand", "STAND", " stand", "", "walk"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(reminderKindFromString(QString::fromLatin1(text)).has_value());
    }
    EXPECT_FALSE(Json::decode<ReminderKind>(QJsonValue(3)).has_value());
    EXPECT_EQ(Json::decode<ReminderKind>(toJson(ReminderKind::stretch)), ReminderKind::stretch);
}

}  // namespace
