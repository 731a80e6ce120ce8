/*
 * Pins down how focus phases, sessions and events are named, stored and compared. Most checks
 * start from sample(), encode it or alter one part, and compare what comes back. Decoding a
 * session is strict: one missing or mistyped key fails the whole session and reports which kind of
 * error it was, unlike the focus settings, which fall back key by key.
 */
#include "Focus/FocusEvent.h"
#include "Focus/FocusPhase.h"
#include "Focus/FocusSession.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Written in lower case on purpose: the encoded form must be upper case, while a QUuid compares by
// value and ignores the case it was read from.
const QUuid sessionID = QUuid::fromString(QStringLiteral("6f1c2a4e-93b1-4c1e-9a55-0d3b7e2f4a10"));

// The fractions .25, .5 and .125 have exact binary forms, so the tests can compare the doubles
// with plain equality after a trip through text. The focused time of 1500.125 seconds is shorter
// than the 1800.25 seconds between start and end, so the two cannot be mistaken for each other.
FocusSession sample() { return FocusSession{sessionID, Date(760000000.25), Date(760001800.5), 25, 1500.125, true}; }

TEST(FocusPhase, NamesAndBreaks) {
    const std::pair<FocusPhase, const char*> names[] = {{FocusPhase::idle, "idle"},
                                                        {FocusPhase::focus, "focus"},
                                                        {FocusPhase::shortBreak, "shortBreak"},
                                                        {FocusPhase::longBreak, "longBreak"},
                                                        {FocusPhase::ready, "ready"}};
    for (const auto& [phase, name] : names) {
        SCOPED_TRACE(name);
        // Both directions are checked with the same name, so a phase that is written can also be
        // read back.
        EXPECT_EQ(toString(phase), QString::fromLatin1(name));
        EXPECT_EQ(focusPhaseFromString(QString::fromLatin1(name)), phase);
    }
    // An unknown name gives no phase rather than a default, and the match is case-sensitive:
    // "Focus" is not "focus".
    EXPECT_EQ(focusPhaseFromString(QStringLiteral("break")), std::nullopt);
    EXPECT_EQ(focusPhaseFromString(QStringLiteral("Focus")), std::nullopt);
    EXPECT_FALSE(isBreak(FocusPhase::idle));
    EXPECT_FALSE(isBreak(FocusPhase::focus));
    EXPECT_FALSE(isBreak(FocusPhase::ready));
    EXPECT_TRUE(isBreak(FocusPhase::shortBreak));
    EXPECT_TRUE(isBreak(FocusPhase::longBreak));
}

TEST(FocusSession, EncodesSixKeysWithUpperCaseIdAndReferenceSeconds) {
    const QJsonObject json = sample().toJson();
    // The count catches an extra key, which the lookups by name below would miss.
    EXPECT_EQ(json.size(), 6);
    EXPECT_EQ(json.value("id").toString(), QStringLiteral("6F1C2A4E-93B1-4C1E-9A55-0D3B7E2F4A10"));
    EXPECT_EQ(json.value("start").toDouble(), 760000000.25);
    EXPECT_EQ(json.value("end").toDouble(), 760001800.5);
    EXPECT_EQ(json.value("plannedMinutes"), QJsonValue(25));
    EXPECT_EQ(json.value("focusedSeconds").toDouble(), 1500.125);
    EXPECT_EQ(json.value("completed"), QJsonValue(true));

    // Goes through the text form as well, so a number that lost precision on the way would make
    // the sessions differ.
    const auto back = Json::parseObject(Json::compact(json));
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(FocusSession::fromJson(*back).value(), sample());
}

TEST(FocusSession, EveryKeyIsRequiredAndTyped) {
    struct Case {
        const char* rule;
        const char* key;
        QJsonValue replacement;  // undefined removes the key
        JsonError error;
    };
    // Null differs from a removed key: the key is still there, so the error is wrongType and not
    // missingKey. Numbers and booleans do not stand in for each other either, and 25.5 is not cut
    // down to 25.
    const Case cases[] = {
        {"missing completed", "completed", QJsonValue(QJsonValue::Undefined), JsonError::missingKey},
        {"planned minutes as text", "plannedMinutes", QJsonValue(QStringLiteral("25")), JsonError::wrongType},
        {"planned minutes with a fraction", "plannedMinutes", QJsonValue(25.5), JsonError::wrongType},
        {"missing id", "id", QJsonValue(QJsonValue::Undefined), JsonError::missingKey},
        {"id that is no uuid", "id", QJsonValue(QStringLiteral("not-a-uuid")), JsonError::wrongType},
        {"start as text", "start", QJsonValue(QStringLiteral("2025-01-14")), JsonError::wrongType},
        {"null end", "end", QJsonValue(QJsonValue::Null), JsonError::wrongType},
        {"focused seconds as bool", "focusedSeconds", QJsonValue(true), JsonError::wrongType},
        {"completed as number", "completed", QJsonValue(1), JsonError::wrongType},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // A fresh valid object per case leaves one key at fault, so the reported error must come
        // from that key.
        QJsonObject json = sample().toJson();
        if (c.replacement.isUndefined())
            json.remove(QString::fromLatin1(c.key));
        else
            json.insert(QString::fromLatin1(c.key), c.replacement);
        const auto decoded = FocusSession::fromJson(json);
        // Stops the test here, because error() may only be read from a result that holds no value.
        ASSERT_FALSE(decoded.has_value());
        EXPECT_EQ(decoded.error(), c.error);
    }
    // A lower-case id is still a uuid.
    QJsonObject lower = sample().toJson();
    lower.insert("id", QStringLiteral("6f1c2a4e-93b1-4c1e-9a55-0d3b7e2f4a10"));
    EXPECT_EQ(FocusSession::fromJson(lower).value().id, sessionID);
}

// Equality needs the same kind of event and the same data. BreakEnded and Stopped are built
// without data, so the kind alone has to tell them apart.
TEST(FocusEvent, ComparesPayloads) {
    const FocusEvent finished = FocusEvents::SessionFinished{sample()};
    auto other = sample();
    other.completed = false;
    EXPECT_EQ(finished, FocusEvent(FocusEvents::SessionFinished{sample()}));
    EXPECT_NE(finished, FocusEvent(FocusEvents::SessionFinished{other}));
    EXPECT_NE(FocusEvent(FocusEvents::BreakStarted{true}), FocusEvent(FocusEvents::BreakStarted{false}));
    EXPECT_NE(FocusEvent(FocusEvents::BreakEnded{}), FocusEvent(FocusEvents::Stopped{}));
}

}  // namespace
