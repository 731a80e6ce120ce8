/*
 * Fixes the stored form of a reminder event: the exact texts of its enums, the key order and id
 * case of the written JSON, and the errors for records that can't be read. Events are written with
 * appendJson, parsed by Qt and read back through fromJson, so writer and reader are held to each
 * other; toJson supplies valid objects for the tests that alter keys.
 */
#include "Reminders/ReminderEvent.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// The default time ends in .125, which a double holds exactly, so the text expected for it has no
// rounding digits. One id is given in lower case and the other in upper, which lets the writing
// test see the case being changed.
ReminderEvent sampleEvent(double timestamp = 789000000.125) {
    return ReminderEvent{QUuid::fromString(QStringLiteral("0b1e6c2a-5f3d-4e8a-9c7b-1a2b3c4d5e6f")),
                         QUuid::fromString(QStringLiteral("A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D")),
                         ReminderKind::stretch,
                         Date(timestamp),
                         ReminderAction::snoozed,
                         ReminderEventSource::notification};
}

QJsonObject parsed(const QByteArray& bytes) {
    QJsonParseError error{};
    const auto document = QJsonDocument::fromJson(bytes, &error);
    // Expected rather than asserted because a fatal assertion can't be used in a function that
    // returns a value. After a parse error the document is null and object() gives an empty
    // object, so the caller's comparison fails too.
    EXPECT_EQ(error.error, QJsonParseError::NoError) << bytes.toStdString();
    return document.object();
}

TEST(ReminderEvent, TextValuesAreExactAndCaseSensitive) {
    const char* actions[] = {"presented", "snoozed", "completed", "skipped", "missed", "interrupted"};
    // Texts are paired with allCases by index, so the list must follow its order and have an entry
    // for each case; a shorter one would be read past its end.
    for (size_t i = 0; i < ReminderActions::allCases.size(); ++i) {
        EXPECT_EQ(toString(ReminderActions::allCases[i]), QString::fromLatin1(actions[i]));
        EXPECT_EQ(reminderActionFromString(QString::fromLatin1(actions[i])), ReminderActions::allCases[i]);
    }
    const char* sources[] = {"bubble", "menu", "system", "notification"};
    for (size_t i = 0; i < ReminderEventSources::allCases.size(); ++i) {
        EXPECT_EQ(toString(ReminderEventSources::allCases[i]), QString::fromLatin1(sources[i]));
        EXPECT_EQ(reminderEventSourceFromString(QString::fromLatin1(sources[i])), ReminderEventSources::allCases[i]);
    }
    EXPECT_EQ(reminderActionFromString(QStringLiteral("Completed")), std::nullopt);
    EXPECT_EQ(reminderActionFromString(QStringLiteral("done")), std::nullopt);
    EXPECT_EQ(reminderEventSourceFromString(QStringLiteral("Menu")), std::nullopt);
    EXPECT_EQ(reminderEventSourceFromString(QString()), std::nullopt);
}

TEST(ReminderEvent, OnlyEndingActionsAreResolutions) {
    // A snoozed occurrence can still be answered later, so snoozing doesn't end it; missed and
    // interrupted do, though the user gave no answer.
    EXPECT_FALSE(isResolution(ReminderAction::presented));
    EXPECT_FALSE(isResolution(ReminderAction::snoozed));
    EXPECT_TRUE(isResolution(ReminderAction::completed));
    EXPECT_TRUE(isResolution(ReminderAction::skipped));
    EXPECT_TRUE(isResolution(ReminderAction::missed));
    EXPECT_TRUE(isResolution(ReminderAction::interrupted));
}

TEST(ReminderEvent, WritesKeysInFieldOrderWithUpperCaseIds) {
    QByteArray out;
    sampleEvent().appendJson(out);
    EXPECT_EQ(out.toStdString(),
              R"({"eventID":"0B1E6C2A-5F3D-4E8A-9C7B-1A2B3C4D5E6F","occurrenceID":"A1B2C3D4-E5F6-4A7B-8C9D-0E1F2A3B4C5D",)"
              R"("kind":"stretch","timestampUTC":789000000.125,"action":"snoozed","source":"notification"})");
    // The object form holds the same keys and values.
    EXPECT_EQ(parsed(out), sampleEvent().toJson());
}

TEST(ReminderEvent, SurvivesAWriteAndARead) {
    // Fractions, whole seconds, negative times and the far ends of what a date can hold.
    const double timestamps[] = {789000000.123456789, 789000000.0, 0.1 + 0.2, -12345.678, 1e-9, 4.0e9 + 1.0 / 3.0,
                                 9007199254740993.0, -63114076800.0};
    for (double t : timestamps) {
        SCOPED_TRACE(t);
        const ReminderEvent event = sampleEvent(t);
        QByteArray out;
        event.appendJson(out);
        const auto decoded = ReminderEvent::fromJson(parsed(out));
        ASSERT_TRUE(decoded.has_value());
        EXPECT_EQ(*decoded, event);
        EXPECT_EQ(decoded->timestampUTC.secondsSinceReferenceDate, t);
    }
}

TEST(ReminderEvent, ReadsIdsInAnyCaseAndIgnoresExtraKeys) {
    QJsonObject object = sampleEvent().toJson();
    object.insert(QStringLiteral("eventID"), QStringLiteral("0b1e6c2a-5f3d-4e8a-9c7b-1a2b3c4d5e6f"));
    object.insert(QStringLiteral("note"), QStringLiteral("kept nowhere"));
    const auto decoded = ReminderEvent::fromJson(object);
    ASSERT_TRUE(decoded.has_value());
    EXPECT_EQ(*decoded, sampleEvent());
    QByteArray out;
    decoded->appendJson(out);
    // Reading drops the id's original case and the extra key, so writing a record again normalises
    // it.
    EXPECT_TRUE(out.contains("\"0B1E6C2A-5F3D-4E8A-9C7B-1A2B3C4D5E6F\""));
    EXPECT_FALSE(out.contains("note"));
}

TEST(ReminderEvent, RejectsRecordsThatBreakTheForm) {
    struct Case {
        const char* rule;
        const char* key;
        QJsonValue value;  // undefined: remove the key
        JsonError error;
    };
    const QJsonValue missing(QJsonValue::Undefined);
    // An absent key and a present key with an unusable value give different errors, and null
    // belongs to the second group. Qt's own id parser takes braces, so the braced row needs a
    // check by the reader itself.
    const Case cases[] = {
        {"source is required", "source", missing, JsonError::missingKey},
        {"event id is required", "eventID", missing, JsonError::missingKey},
        {"timestamp is required", "timestampUTC", missing, JsonError::missingKey},
        {"action text is case-sensitive", "action", QStringLiteral("Completed"), JsonError::wrongType},
        {"an unknown action fails", "action", QStringLiteral("done"), JsonError::wrongType},
        {"an unknown kind fails", "kind", QStringLiteral("Stand"), JsonError::wrongType},
        {"an unknown source fails", "source", QStringLiteral("siri"), JsonError::wrongType},
        {"a malformed id fails", "occurrenceID", QStringLiteral("A1B2C3D4-E5F6-4A7B-8C9D"), JsonError::wrongType},
        {"a braced id fails", "eventID", QStringLiteral("{0B1E6C2A-5F3D-4E8A-9C7B-1A2B3C4D5E6F}"),
         JsonError::wrongType},
        {"an id must be text", "eventID", 42, JsonError::wrongType},
        {"the timestamp must be a number", "timestampUTC", QStringLiteral("789000000"), JsonError::wrongType},
        {"null is not a value", "kind", QJsonValue(QJsonValue::Null), JsonError::wrongType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each row starts from a fresh valid object, so the one changed key is the sole cause of
        // the error.
        QJsonObject object = sampleEvent().toJson();
        if (c.value.isUndefined())
            object.remove(QString::fromLatin1(c.key));
        else
            object.insert(QString::fromLatin1(c.key), c.value);
        const auto decoded = ReminderEvent::fromJson(object);
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error(), c.error);
    }
    EXPECT_FALSE(ReminderEvent::fromJson(QJsonValue(QJsonArray{})).has_value());
}

}  // namespace
