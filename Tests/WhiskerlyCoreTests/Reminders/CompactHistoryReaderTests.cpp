/*
 * Compares a fast reader for the history store's own compact JSON with the general JSON decoder.
 * The fast reader may decline a file, which is then left to the general one, but whatever it
 * accepts must give the same events. Encoded random events show that it takes the store's output,
 * random edits look for a wrong acceptance, and the remaining tests cover other valid layouts and
 * very large numbers.
 */
#include "Platform/RandomSource.h"
#include "Reminders/CompactHistoryReader.h"
#include "Reminders/JSONFileHistoryStore.h"

#include <QJsonDocument>
#include <cmath>
#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

// Times, kinds, actions and sources follow the seed, but the ids come from createUuid and differ
// from run to run, so a failure may not repeat exactly.
std::vector<ReminderEvent> randomEvents(SeededRandomSource& random, int count) {
    std::vector<ReminderEvent> events;
    for (int i = 0; i < count; ++i) {
        // One draw picks the range and further draws the value: 0.65 leads to a time below 1e-12,
        // 0.75 to a negative one down to -6e10.
        const double r = random.nextDouble();
        // Whole seconds, fractions, tiny and huge magnitudes, negative times.
        const double timestamp = r < 0.3   ? std::floor(r * 1e9)
                                 : r < 0.6 ? 789000000.0 + random.nextDouble()
                                 : r < 0.7 ? random.nextDouble() * 1e-12
                                 : r < 0.8 ? -random.nextDouble() * 6e10
                                           : random.nextDouble() * 1e17;
        // The divisors are written out by hand, so a case added beyond them would not be drawn.
        events.push_back({QUuid::createUuid(), QUuid::createUuid(),
                          ReminderKinds::allCases[size_t(random.nextBits() % 3)], Date(timestamp),
                          ReminderActions::allCases[size_t(random.nextBits() % 6)],
                          ReminderEventSources::allCases[size_t(random.nextBits() % 4)]});
    }
    return events;
}

TEST(CompactHistoryReader, ReadsWhatTheStoreWritesAsTheJsonDecoderDoes) {
    SeededRandomSource random(11);
    // Round 0 encodes an empty history, and the last round 49 events.
    for (int round = 0; round < 50; ++round) {
        const auto events = randomEvents(random, round);
        const QByteArray bytes = JSONFileHistoryStore::encode(events);
        const auto fast = readCompactHistory(bytes);
        ASSERT_TRUE(fast.has_value()) << bytes.left(300).toStdString();
        EXPECT_EQ(*fast, events);
        EXPECT_EQ(JSONFileHistoryStore::decodeDocument(bytes), fast);
    }
}

TEST(CompactHistoryReader, NeverAcceptsWhatTheJsonDecoderWouldReadDifferently) {
    SeededRandomSource random(12);
    const QByteArray original = JSONFileHistoryStore::encode(randomEvents(random, 4));
    // Characters that matter to JSON structure, numbers and escapes, so that many edits land close
    // to valid input. The draws below use sizeof less 1 to leave out the closing null.
    const char inserts[] = " ,:\"{}[]0123456789eE.+-\\aAfF";
    int accepted = 0, declinedButValid = 0;
    for (int round = 0; round < 20000; ++round) {
        QByteArray bytes = original;
        const int edits = 1 + int(random.nextBits() % 3);
        // A removal or a cut at position 0 can empty the bytes, and the remainder by their size
        // would then divide by zero.
        for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
            const qsizetype at = qsizetype(random.nextBits() % quint64(bytes.size()));
            switch (random.nextBits() % 4) {
            case 0: bytes[at] = inserts[random.nextBits() % (sizeof(inserts) - 1)]; break;
            case 1: bytes.remove(at, 1); break;
            case 2: bytes.insert(at, inserts[random.nextBits() % (sizeof(inserts) - 1)]); break;
            default: bytes.truncate(at); break;
            }
        }
        const auto fast = readCompactHistory(bytes);
        const auto general = JSONFileHistoryStore::decodeDocument(bytes);
        if (fast) {
            ++accepted;
            ASSERT_TRUE(general.has_value()) << "accepted a file the JSON decoder rejects: " << bytes.toStdString();
            ASSERT_EQ(*fast, *general) << bytes.toStdString();
        } else if (general) {
            ++declinedButValid;
        }
        // Whichever way decode takes, its result must be the general decoder's, including its
        // refusals.
        EXPECT_EQ(JSONFileHistoryStore::decode(bytes), general);
    }
    // A reader that declined everything would pass the loop above, so these counts show that both
    // outcomes really came up.
    EXPECT_GT(accepted, 500) << "the mutations should often keep the compact form";
    EXPECT_GT(declinedButValid, 0);
}

TEST(CompactHistoryReader, OtherLayoutsAreLeftToTheJsonDecoder) {
    SeededRandomSource random(13);
    const auto events = randomEvents(random, 3);
    const QByteArray compact = JSONFileHistoryStore::encode(events);
    // Escapes the first letter of each kind in two steps. The first puts the start of an escape
    // before the name, which is not valid JSON yet; the second completes it with 73 for s or 77
    // for w, so stand still decodes as stand.
    QByteArray escaped = compact;
    escaped.replace("\"kind\":\"", "\"kind\":\"\\u00");
    escaped.replace("\\u00stand", "\\u0073tand").replace("\\u00stretch", "\\u0073tretch").replace("\\u00water", "\\u0077ater");
    // QJsonObject keeps its keys sorted, so the second case has no extra whitespace and differs
    // from the store's output just in key order.
    const struct Case {
        const char* rule;
        QByteArray bytes;
    } cases[] = {
        {"indented", QJsonDocument::fromJson(compact).toJson(QJsonDocument::Indented)},
        {"keys sorted by the JSON writer", QJsonDocument::fromJson(compact).toJson(QJsonDocument::Compact)},
        {"a trailing newline", compact + "\n"},
        {"escaped names", escaped},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        EXPECT_FALSE(readCompactHistory(c.bytes).has_value());
        EXPECT_EQ(JSONFileHistoryStore::decode(c.bytes), events);
    }
}

// 2^63 is one more than the largest qint64, 9223372036854775807, so gathering the digits in a
// qint64 would overflow.
TEST(CompactHistoryReader, ReadsIntegersBeyondQint64AsTheJsonDecoderDoes) {
    // The store writes these as plain digits ("9223372036854776000"), too large for a qint64.
    const struct Case {
        const char* rule;
        double timestamp;
    } cases[] = {
        {"2^63", std::ldexp(1.0, 63)},
        {"2^64", std::ldexp(1.0, 64)},
        {"minus 2^63 fits", -std::ldexp(1.0, 63)},
        {"below minus 2^63", -std::ldexp(1.0, 64)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        const std::vector<ReminderEvent> events{{QUuid::createUuid(), QUuid::createUuid(), ReminderKind::stand,
                                                 Date(c.timestamp), ReminderAction::completed,
                                                 ReminderEventSource::menu}};
        const QByteArray bytes = JSONFileHistoryStore::encode(events);
        const auto fast = readCompactHistory(bytes);
        ASSERT_TRUE(fast.has_value()) << bytes.toStdString();
        EXPECT_EQ(*fast, events);
        EXPECT_EQ(JSONFileHistoryStore::decodeDocument(bytes), fast);
    }
    // Digits past any double stay with the general decoder, which refuses them.
    const QByteArray tooLarge = QByteArray(R"({"schemaVersion":1,"events":[{"eventID":"6F1C2A9E-0000-4000-8000-000000000001",)"
                                           R"("occurrenceID":"6F1C2A9E-0000-4000-8000-000000000002","kind":"stand",)"
                                           R"("timestampUTC":)") +
                                QByteArray(400, '9') + R"(,"action":"completed","source":"menu"}]})";
    // Four hundred nines are about 1e400, while a double ends near 1.8e308.
    EXPECT_FALSE(readCompactHistory(tooLarge).has_value());
    EXPECT_EQ(JSONFileHistoryStore::decode(tooLarge), JSONFileHistoryStore::decodeDocument(tooLarge));
}

}  // namespace
