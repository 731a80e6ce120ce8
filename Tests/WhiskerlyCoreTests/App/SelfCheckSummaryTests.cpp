/*
 * Checks how the outcomes of the self-checks are reduced to at most one notice for the user.
 * Outcomes without a notice and notices whose topic was already shown drop out; the highest rank
 * among the rest wins, and the order of recording settles a tie. The topic is what ties the two
 * halves together, so the last test checks that each notice maps to the right one.
 */
#include "App/SelfCheckSummary.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

using Topic = UserNotice::Topic;

// The notice is optional because a check can repair something without having anything to tell the
// user. The reason text is the same everywhere, as no expected result depends on it.
SelfCheckOutcome repairedWith(SelfCheckItem what, std::optional<UserNotice> notice) {
    return SelfCheckOutcome::repaired({std::move(what), QStringLiteral("reason"), std::move(notice)});
}
SelfCheckOutcome failedWith(SelfCheckItem what, std::optional<UserNotice> notice) {
    return SelfCheckOutcome::failedSafe({std::move(what), QStringLiteral("reason"), std::move(notice)});
}

// Shared by several cases below. Its notice has the lowest rank, 0, so it wins only when nothing
// higher is left.
const SelfCheckOutcome settingsWereReset =
    repairedWith(SelfCheckItem::settingsFile(), UserNotice::settingsReset());
const SelfCheckOutcome bundledIsBroken =
    failedWith(SelfCheckItem::bundledLook(), UserNotice::bundledLookBroken());
// The id becomes part of the topic and redownloading does not, so two calls with the same id share
// one topic.
SelfCheckOutcome lookGone(const QString& id, bool redownloading) {
    return repairedWith(SelfCheckItem::chosenLook(id), UserNotice::chosenLookUnavailable(id, redownloading));
}

TEST(SelfCheckSummary, PicksTheHighestRankedNoticeNotShownYet) {
    struct Case {
        const char* rule;
        std::vector<SelfCheckOutcome> outcomes;
        // Holds topics and not notices, so a notice shown once also silences a later one that
        // differs only in its details.
        std::set<Topic> shown;
        std::optional<UserNotice> expected;
    };
    // With reset settings (0) and a broken built-in look (2), the built-in look wins although it
    // was recorded second. Once its topic is in shown, the same outcomes give the settings notice
    // instead.
    const Case cases[] = {
        {"nothing recorded", {}, {}, std::nullopt},
        {"only passes", {SelfCheckOutcome::passed(), SelfCheckOutcome::passed()}, {}, std::nullopt},
        {"missing page art carries no notice",
         {failedWith(SelfCheckItem::pageArt(QStringLiteral("home-hero,empty-state")), std::nullopt),
          SelfCheckOutcome::passed()},
         {},
         std::nullopt},
        {"a repair without a notice next to a noticed one",
         {repairedWith(SelfCheckItem::settingsFile(), std::nullopt), lookGone("calico", true)},
         {},
         UserNotice::chosenLookUnavailable("calico", true)},
        {"the broken built-in look (2) outranks reset settings (0) recorded before it",
         {settingsWereReset, bundledIsBroken},
         {},
         UserNotice::bundledLookBroken()},
        {"an unavailable chosen look (1) outranks reset settings (0) recorded before it",
         {settingsWereReset, lookGone("calico", false)},
         {},
         UserNotice::chosenLookUnavailable("calico", false)},
        {"the broken built-in look (2) outranks a chosen look (1) recorded first",
         {lookGone("calico", true), bundledIsBroken},
         {},
         UserNotice::bundledLookBroken()},
        {"equal ranks: the first recorded wins",
         {lookGone("calico", true), lookGone("tuxedo", true)},
         {},
         UserNotice::chosenLookUnavailable("calico", true)},
        {"equal ranks: once the first's topic is shown, the second",
         {lookGone("calico", true), lookGone("tuxedo", true)},
         {Topic::chosenLook("calico")},
         UserNotice::chosenLookUnavailable("tuxedo", true)},
        {"a shown higher rank leaves the lower one",
         {settingsWereReset, bundledIsBroken},
         {Topic::bundledLook()},
         UserNotice::settingsReset()},
        {"one look's two notices share a topic whatever redownloading says",
         {lookGone("calico", true), lookGone("calico", false)},
         {Topic::chosenLook("calico")},
         std::nullopt},
        {"every topic shown: nothing, though checks failed",
         {settingsWereReset, bundledIsBroken, lookGone("calico", true)},
         {Topic::settings(), Topic::bundledLook(), Topic::chosenLook("calico")},
         std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Both inputs are passed in full on each call, so a caller has to add the topic to shown
        // itself before it asks for the next notice.
        EXPECT_EQ(SelfCheckSummary::notice(c.outcomes, c.shown), c.expected);
    }
}

TEST(UserNotice, EachNoticeHasOneTopicAndALooksTopicIgnoresRedownloading) {
    EXPECT_EQ(UserNotice::chosenLookUnavailable("calico", true).topic(), Topic::chosenLook("calico"));
    EXPECT_EQ(UserNotice::chosenLookUnavailable("calico", false).topic(), Topic::chosenLook("calico"));
    // The id does count: a notice about one look must not be silenced because another look's was
    // shown.
    EXPECT_NE(UserNotice::chosenLookUnavailable("tuxedo", false).topic(), Topic::chosenLook("calico"));
    EXPECT_EQ(UserNotice::settingsReset().topic(), Topic::settings());
    EXPECT_EQ(UserNotice::bundledLookBroken().topic(), Topic::bundledLook());
    // Five entries with one look named twice. The set keeps four, so equal topics must also
    // compare as equivalent in its ordering, or the lookup in shown would miss them.
    const std::set<Topic> topics = {Topic::chosenLook("calico"), Topic::chosenLook("tuxedo"), Topic::settings(),
                                    Topic::bundledLook(), Topic::chosenLook("calico")};
    EXPECT_EQ(topics.size(), 4u);
}

}  // namespace
