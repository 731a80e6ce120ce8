/*
 * Checks that a set of sound choices survives JSON both ways, and that bad input costs as little
 * as possible. An unknown name, a wrong type or a null leaves the default for that key, while a
 * value that is not an object gives no result.
 */
#include "Sounds/SoundChoices.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using whiskerly::testing::jsonObject;

TEST(SoundChoices, DecodingFallsBackPerKey) {
    SoundChoices chirrup;
    chirrup.pet = SoundChoice::chirrup;
    EXPECT_EQ(SoundChoices::fromJson(jsonObject(R"({"pet": "chirrup"})")).value(), chirrup);
    EXPECT_EQ(SoundChoices::fromJson(jsonObject(R"({"cheer": "trumpet", "reminder": 4, "puff": null})")).value(), SoundChoices());
    EXPECT_FALSE(SoundChoices::fromJson(QJsonValue(QStringLiteral("pet"))).has_value());
}

TEST(SoundChoices, RoundTripWritesNames) {
    // The five choices all differ, so keys mixed up in one direction only would break the round
    // trip.
    const SoundChoices s{SoundChoice::tink, SoundChoice::pop, SoundChoice::meowing, SoundChoice::frog, SoundChoice::purr};
    const QJsonObject json = s.toJson();
    EXPECT_EQ(json.value(QStringLiteral("focusChime")).toString(), QStringLiteral("frog"));
    EXPECT_EQ(json.size(), 5);
    EXPECT_EQ(SoundChoices::fromJson(json).value(), s);
}

}  // namespace
