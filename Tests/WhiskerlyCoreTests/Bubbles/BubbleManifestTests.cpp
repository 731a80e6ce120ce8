/*
 * Tests the step from JSON bytes to a BubbleManifest and back. Decoding judges only form: required
 * keys, value types, whole numbers and file size; whether the values make sense is left to the
 * validator. Most cases start from the valid fixture manifest, edit its JSON and serialise it
 * again, so a refusal comes from that one edit. A last group damages or pads whole files to see
 * that decoding still ends in a manifest or an error with text.
 */
#include "Bubbles/BubbleManifest.h"

#include "Bubbles/BubbleFixtures.h"
#include "Bubbles/BubbleManifestValidator.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>
#include <random>

using namespace whiskerly;
using whiskerly::testing::bubbleManifest;

namespace {

QJsonObject validJson() { return bubbleManifest().toJson(); }

// toObject returns a copy, so the changed theme has to be put back into themes and themes back
// into root; without either step the edit would be lost. The caller's object stays unchanged
// because root is taken by value.
QJsonObject withTheme(QJsonObject root, const QString& theme, const std::function<void(QJsonObject&)>& change) {
    QJsonObject themes = root[QStringLiteral("themes")].toObject();
    QJsonObject t = themes[theme].toObject();
    change(t);
    themes[theme] = t;
    root[QStringLiteral("themes")] = themes;
    return root;
}

QByteArray bytesOf(const QJsonObject& object) { return QJsonDocument(object).toJson(QJsonDocument::Compact); }

TEST(BubbleManifest, RoundTripsThroughItsJson) {
    const BubbleManifest m = bubbleManifest();
    const auto decoded = BubbleManifest::decode(m.encoded());
    ASSERT_TRUE(decoded) << qPrintable(decoded.error());
    EXPECT_EQ(*decoded, m);
}

// Six frames at 24 fps last 6 / 24 = 0.25 seconds. An fps of zero or below gives 0 instead of a
// division by zero or a negative time, which matters because decoding lets such values through.
TEST(BubbleManifest, ClipDurationIsFramesOverFps) {
    EXPECT_DOUBLE_EQ((BubbleClip{{"a", "b", "c", "d", "e", "f"}, 24}).duration(), 0.25);
    EXPECT_EQ((BubbleClip{{"a"}, 0}).duration(), 0);
    EXPECT_EQ((BubbleClip{{"a"}, -2}).duration(), 0);
}

// The validator checks clips in this order, so changing it changes which fault is reported first.
// The pointers lead into the theme itself, not to copies, so the theme must outlive the list.
TEST(BubbleManifest, LabelledClipsInTheirFixedOrder) {
    const BubbleTheme t = whiskerly::testing::bubbleTheme();
    std::vector<QString> labels;
    for (const auto& [label, clip] : t.labelledClips()) labels.push_back(label);
    EXPECT_EQ(labels, (std::vector<QString>{"show", "idle", "dismiss", "tailIn", "tailIdle", "tailOut"}));
    EXPECT_EQ(t.labelledClips()[4].second, &t.tailIdle);
}

TEST(BubbleManifest, StrictDecoding) {
    struct Case {
        const char* rule;
        QByteArray bytes;
        bool decodes;
    };
    const QByteArray valid = bytesOf(validJson());
    QByteArray deep;
    // Thousands of open brackets must end in an error, not in recursion that uses up the stack.
    for (int i = 0; i < 5000; ++i) deep += '[';
    // Replaces a top-level key or adds a new one, so the same helper serves both the wrong-type
    // and the unknown-key rows.
    const auto top = [&](const char* key, const QJsonValue& value) {
        QJsonObject o = validJson();
        o[QLatin1String(key)] = value;
        return bytesOf(o);
    };
    const auto without = [&](const char* key) {
        QJsonObject o = validJson();
        o.remove(QLatin1String(key));
        return bytesOf(o);
    };
    // Only the dark theme is changed and light stays valid, so one faulty theme is enough to
    // refuse the whole manifest.
    const auto inTheme = [&](const std::function<void(QJsonObject&)>& change) {
        return bytesOf(withTheme(validJson(), QStringLiteral("dark"), change));
    };
    // Missing, null and wrongly typed values are all refused; no default is filled in and text
    // such as "1" is not turned into a number. Integers are judged by value, not by spelling:
    // 520.0 passes and 1.5 does not. 1e30 is whole but far above the 64-bit limit of about 9.2e18,
    // so it must be refused before any conversion.
    const Case cases[] = {
        {"the valid manifest", valid, true},
        {"unknown keys are ignored", top("comment", QStringLiteral("hi")), true},
        {"an unknown key in a theme is ignored", inTheme([](QJsonObject& t) { t["extra"] = 1; }), true},
        {"a whole-number double is an integer", top("canvasWidth", 520.0), true},
        {"not JSON", "schemaVersion: 1", false},
        {"empty bytes", "", false},
        {"truncated", valid.left(valid.size() / 2), false},
        {"an array", "[1, 2, 3]", false},
        {"deep nesting", deep, false},
        {"schemaVersion missing", without("schemaVersion"), false},
        {"themes missing", without("themes"), false},
        {"schemaVersion null", top("schemaVersion", QJsonValue::Null), false},
        {"schemaVersion as text", top("schemaVersion", QStringLiteral("1")), false},
        {"schemaVersion 1.5", top("schemaVersion", 1.5), false},
        {"canvasWidth 1e30 is beyond 64 bits", top("canvasWidth", 1e30), false},
        {"themes as an array", top("themes", QJsonArray{}), false},
        {"a theme that is not an object", top("themes", QJsonObject{{"light", 1}}), false},
        {"a clip missing", inTheme([](QJsonObject& t) { t.remove("tailOut"); }), false},
        {"frames with a number", inTheme([](QJsonObject& t) { t["idle"] = QJsonObject{{"frames", QJsonArray{1}}, {"fps", 1}}; }),
         false},
        {"fps as text", inTheme([](QJsonObject& t) { t["idle"] = QJsonObject{{"frames", QJsonArray{"a"}}, {"fps", "1"}}; }), false},
        {"fps null", inTheme([](QJsonObject& t) { t["idle"] = QJsonObject{{"frames", QJsonArray{"a"}}, {"fps", QJsonValue::Null}}; }),
         false},
        {"buttonNormal missing", inTheme([](QJsonObject& t) { t.remove("buttonNormal"); }), false},
        {"buttonPressed as a number", inTheme([](QJsonObject& t) { t["buttonPressed"] = 3; }), false},
        {"a rect without height", inTheme([](QJsonObject& t) { t["textRect"] = QJsonObject{{"x", 0}, {"y", 0}, {"width", 1}}; }),
         false},
        {"a rect value as text",
         inTheme([](QJsonObject& t) { t["tailRect"] = QJsonObject{{"x", "0"}, {"y", 0}, {"width", 1}, {"height", 1}}; }), false},
        {"tailTip without y", inTheme([](QJsonObject& t) { t["tailTip"] = QJsonObject{{"x", 0}}; }), false},
        {"tailInStart missing", inTheme([](QJsonObject& t) { t.remove("tailInStart"); }), false},
        {"tailInStart null", inTheme([](QJsonObject& t) { t["tailInStart"] = QJsonValue::Null; }), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rule);
        const auto decoded = BubbleManifest::decode(c.bytes);
        // error() is read only when decoding failed, as a decoded result has none.
        EXPECT_EQ(bool(decoded), c.decodes) << (decoded ? "" : qPrintable(decoded.error()));
    }
}

TEST(BubbleManifest, DecodingKeepsSignedAndOddValuesForTheValidator) {
    // A negative height decodes as written; only the validator may judge it.
    const auto decoded = BubbleManifest::decode(bytesOf(withTheme(validJson(), QStringLiteral("dark"), [](QJsonObject& t) {
        t["textRect"] = QJsonObject{{"x", -128.5}, {"y", 0}, {"width", 10}, {"height", -1}};
    })));
    ASSERT_TRUE(decoded);
    EXPECT_EQ(decoded->themes.at("dark").textRect, (BubbleRect{-128.5, 0, 10, -1}));
    EXPECT_EQ(decoded->schemaVersion, 1);
}

// Every damaged copy of the real manifest gives a value (a manifest or an error), and the
// validator then gives one too.
TEST(BubbleManifest, DamagedGeneratedManifestsNeverCrash) {
    const QByteArray original = whiskerly::testing::generatedBubbleManifestBytes();
    ASSERT_FALSE(original.isEmpty()) << "the bubble art generator writes " << qPrintable(whiskerly::testing::generatedBubbleFolder());
    // The fixed seed repeats the same damage on every run for the same input file, so a failing
    // round can be reproduced.
    std::mt19937 random(22);
    int decodedCount = 0, failedCount = 0;
    for (int round = 0; round < 2000; ++round) {
        QByteArray bytes = original;
        // A quarter of the rounds, 500 of 2000, cut the file to between 0 and size - 1 bytes. The
        // others flip one to four bits and keep the length.
        if (round % 4 == 0) {
            bytes.truncate(qsizetype(random() % quint32(bytes.size())));
        } else {
            const int flips = 1 + int(random() % 4);
            for (int i = 0; i < flips; ++i)
                bytes[qsizetype(random() % quint32(bytes.size()))] ^= char(1 << (random() % 8));
        }
        const auto decoded = BubbleManifest::decode(bytes);
        if (!decoded) {
            ++failedCount;
            EXPECT_FALSE(decoded.error().isEmpty());
            continue;
        }
        ++decodedCount;
        whiskerly::testing::RecordingFrameSizes sizes;
        // Either outcome is accepted here, since a flipped bit may land in a number or a name.
        // What counts is that the validator returns and that an error has a description.
        const auto checked = BubbleManifestValidator::validate(*decoded, sizes.function());
        if (!checked) {
            EXPECT_FALSE(checked.error().describe().isEmpty());
        }
    }
    // Both roads were taken: some flips land in values or unknown keys, most break the text.
    EXPECT_GT(decodedCount, 0);
    EXPECT_GT(failedCount, 0);
}

TEST(BubbleManifest, AFileOverOneMebibyteIsRefusedUnparsed) {
    const QByteArray valid = bytesOf(validJson());
    // Trailing spaces are legal JSON, so both padded texts would parse. Only the length, 1048576
    // against 1048577 bytes, can explain why the second is refused.
    const auto padded = [&valid](qint64 size) { return valid + QByteArray(size - valid.size(), ' '); };
    EXPECT_TRUE(BubbleManifest::decode(padded(BubbleManifest::maxFileBytes)).has_value());
    const auto over = BubbleManifest::decode(padded(BubbleManifest::maxFileBytes + 1));
    ASSERT_FALSE(over.has_value());
    EXPECT_EQ(over.error(), "larger than 1048576 bytes");
}

}  // namespace
