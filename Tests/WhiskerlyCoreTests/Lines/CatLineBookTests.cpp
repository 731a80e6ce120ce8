/*
 * Tests the book that supplies the cat's lines. store queues written lines under a key made from
 * the context, and take returns the oldest one that still fits, or else draws a template from the
 * pool and remembers it to avoid early repeats. A fixed random source makes each draw predictable
 * and countable. Written lines and the memory of recent templates are separate: using or clearing
 * the former leaves the latter alone.
 */
#include "Lines/CatLineBook.h"
#include "Lines/CatLinePools.h"

#include "TestSupport.h"

#include <gtest/gtest.h>

#include <set>

using namespace whiskerly;
using whiskerly::testing::calendarIn;
using whiskerly::testing::localTime;

namespace {

// Always the same draw; counts them.
struct FixedRandomSource final : RandomSource {
    double value = 0;
    int draws = 0;
    explicit FixedRandomSource(double v) : value(v) {}
    double nextDouble() override {
        ++draws;
        return value;
    }
};

struct BookFixture : ::testing::Test {
    // Not owned: it points into the source that the book holds, and is valid only until makeBook
    // builds the next book.
    FixedRandomSource* random = nullptr;
    std::unique_ptr<CatLineBook> book;
    Calendar calendar = Calendar::utc();

    void makeBook(double draw) {
        auto source = std::make_unique<FixedRandomSource>(draw);
        // The pointer must be taken before the move, which leaves source empty.
        random = source.get();
        book = std::make_unique<CatLineBook>(std::move(source));
    }
    // Every test starts with an empty book whose draws pick the first candidate.
    void SetUp() override { makeBook(0.0); }

    // Builds a context in which only the arguments vary. The date is fixed and the day is its
    // start, so two calls with different hours still share the same day.
    CatLineContext at(int hour, int minute = 0, int recentPets = 0, LineTone tone = LineTone::calm,
                      const char* catName = "Mochi") const {
        const Date now = localTime(calendar, 2026, 3, 2, hour, minute);
        return CatLineContext::make(QString::fromUtf8(catName), TimesOfDay::at(now, calendar), 0, false, recentPets,
                                    std::nullopt, calendar.startOfDay(now), tone, QStringLiteral("Ada"));
    }
};

const CatLineKind bookStand = CatLineKind::reminder(ReminderKind::stand);

// At most two written lines wait per kind, and a third is dropped without a sign. Refilling is
// wanted as soon as fewer than two are left. Placeholders such as "{, pal}" come out unfilled,
// because only pool templates are filled in.
TEST_F(BookFixture, WrittenLinesComeOutOldestFirstVerbatimWithoutADraw) {
    const auto morning = at(9);
    book->store(QStringLiteral("first{, pal}"), bookStand, morning);
    book->store(QStringLiteral("second"), bookStand, morning);
    book->store(QStringLiteral("third"), bookStand, morning);  // two wait: dropped
    EXPECT_FALSE(book->needsRefill(bookStand, morning));
    EXPECT_EQ(book->take(bookStand, morning, QStringLiteral("fallback")), QStringLiteral("first{, pal}"));
    EXPECT_TRUE(book->needsRefill(bookStand, morning));
    EXPECT_EQ(book->take(bookStand, morning, QStringLiteral("fallback")), QStringLiteral("second"));
    // Both lines came from the queue, so chance played no part and neither was added to the recent
    // templates.
    EXPECT_EQ(random->draws, 0);
    EXPECT_TRUE(book->recentTemplates(bookStand).empty());
    // Then the pool.
    EXPECT_NE(book->take(bookStand, morning, QStringLiteral("fallback")), QStringLiteral("third"));
    // With the queue empty, take falls through to the pool, which costs exactly one draw.
    EXPECT_EQ(random->draws, 1);
}

// Written lines fit the moment they were made for. Each case changes one part of the key, and one
// minute can be enough: 11:59 is morning, 12:00 is afternoon.
TEST_F(BookFixture, AChangedCircumstanceMakesWaitingLinesStale) {
    struct Case {
        const char* rule;
        CatLineContext later;
    };
    auto nextDay = at(11, 59);
    // Only the day moves on while the time of day stays morning, so the day alone must make the
    // line stale.
    nextDay.day = *nextDay.day + 86400;
    const Case cases[] = {
        {"11:59 is stale at 12:00", at(12, 0)},
        {"the cat renamed", at(11, 59, 0, LineTone::calm, "Tom")},
        {"the tone changed", at(11, 59, 0, LineTone::buddy)},
        {"the day rolled over", nextDay},
        {"a third pet", at(11, 59, 3)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.rule);
        // Each case needs a new book, or the templates remembered from the previous one would
        // shift the pick.
        makeBook(0.0);
        book->store(QStringLiteral("written"), bookStand, at(11, 59));
        book->store(QStringLiteral("written"), CatLineKind::pet(), at(11, 59));
        EXPECT_NE(book->take(bookStand, c.later, QStringLiteral("fallback")), QStringLiteral("written"));
        // The pool's first template shows that take went on to draw after discarding the stale
        // line.
        EXPECT_EQ(book->recentTemplates(bookStand), (std::vector<QString>{CatLinePools::lines(bookStand, c.later)[0]}));
        EXPECT_TRUE(book->cached(bookStand).empty());
        // Another kind's lines are only looked at when that kind is asked for.
        EXPECT_EQ(book->cached(CatLineKind::pet()).size(), 1u);
    }
    // The same circumstances keep them.
    makeBook(0.0);
    book->store(QStringLiteral("written"), bookStand, at(11, 0));
    EXPECT_EQ(book->take(bookStand, at(11, 59), QStringLiteral("fallback")), QStringLiteral("written"));
}

TEST_F(BookFixture, ManyPetsIsPartOfTheKey) {
    // A mock-annoyed line written for a third pet is not said to a first pet, nor the other way.
    book->store(QStringLiteral("Okay okay, enough!"), CatLineKind::pet(), at(9, 0, 3));
    // needsRefill does more than answer: it throws away lines whose key no longer fits, as the
    // empty cache below shows.
    EXPECT_TRUE(book->needsRefill(CatLineKind::pet(), at(9, 1, 1)));
    EXPECT_TRUE(book->cached(CatLineKind::pet()).empty());
    book->store(QStringLiteral("Hi!"), CatLineKind::pet(), at(9, 0, 1));
    EXPECT_EQ(book->cached(CatLineKind::pet()).size(), 1u);
    // Written at one pet and taken at two: both are below three, so the key is the same. Four and
    // three share the other side in the same way.
    EXPECT_EQ(book->take(CatLineKind::pet(), at(9, 2, 2), QStringLiteral("Purr!")), QStringLiteral("Hi!"));
    book->store(QStringLiteral("Again?"), CatLineKind::pet(), at(9, 0, 4));
    EXPECT_EQ(book->take(CatLineKind::pet(), at(9, 2, 3), QStringLiteral("Purr!")), QStringLiteral("Again?"));
}

// The draw is scaled by the number of candidates and rounded down. With 12 templates, 0.5 gives 6,
// and 0.99 gives 11.88 and so 11, the last one.
TEST_F(BookFixture, TheDrawPicksByPositionAmongTheCandidates) {
    const auto morning = at(9);
    const auto& pool = CatLinePools::lines(bookStand, morning);
    for (const auto& [draw, index] : {std::pair{0.0, 0}, std::pair{0.99, 11}, std::pair{0.5, 6}}) {
        SCOPED_TRACE(draw);
        makeBook(draw);
        book->take(bookStand, morning, QStringLiteral("fallback"));
        ASSERT_EQ(book->recentTemplates(bookStand).size(), 1u);
        EXPECT_EQ(book->recentTemplates(bookStand).back(), pool[std::size_t(index)]);
    }
}

// The last five templates of a kind are left out of the candidates. After picks 0 to 4 the first
// one left is 5; remembering it pushes out 0, so the memory then holds 1 to 5.
TEST_F(BookFixture, SteersAwayFromTheLastFiveTemplatesPerKind) {
    const auto morning = at(9);
    const auto pool = CatLinePools::lines(bookStand, morning);
    for (int i = 0; i < 5; ++i) book->take(bookStand, morning, QStringLiteral("fallback"));
    // Draw 0 always takes the first candidate, so the five picks are the first five templates.
    const std::vector<QString> firstFive(pool.begin(), pool.begin() + 5);
    EXPECT_EQ(book->recentTemplates(bookStand), firstFive);
    book->take(bookStand, morning, QStringLiteral("fallback"));
    EXPECT_EQ(book->recentTemplates(bookStand).back(), pool[5]);
    EXPECT_EQ(book->recentTemplates(bookStand).size(), 5u);
    EXPECT_EQ(book->recentTemplates(bookStand).front(), pool[1]);
    // Each kind remembers on its own.
    EXPECT_TRUE(book->recentTemplates(CatLineKind::reminder(ReminderKind::water)).empty());

    // The two many-pets templates: once both are recent, both are candidates again.
    const auto third = at(9, 0, 3);
    const auto& many = CatLinePools::petMany(LineTone::calm);
    std::set<QString> said;
    // With only two templates, the first two takes use both. No candidate would remain, so the
    // whole pool opens again and draw 0 picks the first one twice, giving 0, 1, 0, 0.
    for (int i = 0; i < 4; ++i) said.insert(book->take(CatLineKind::pet(), third, QStringLiteral("Purr!")));
    EXPECT_EQ(said, (std::set<QString>{many[0], many[1]}));
    EXPECT_EQ(book->recentTemplates(CatLineKind::pet()), (std::vector<QString>{many[0], many[1], many[0], many[0]}));
}

// Clearing drops the written lines of every kind but must not make the cat repeat itself.
TEST_F(BookFixture, ClearAIKeepsTheRecentMemory) {
    const auto morning = at(9);
    book->store(QStringLiteral("written"), bookStand, morning);
    book->take(bookStand, morning, QStringLiteral("fallback"));  // the written line
    book->take(bookStand, morning, QStringLiteral("fallback"));  // pool[0]
    book->store(QStringLiteral("another"), bookStand, morning);
    book->store(QStringLiteral("written"), CatLineKind::pet(), morning);
    book->clearAI();
    EXPECT_TRUE(book->cached(bookStand).empty());
    EXPECT_TRUE(book->cached(CatLineKind::pet()).empty());
    // The first template is still remembered from before the clearing, so this take moves on to
    // the second. A wiped memory would have brought the first one back.
    book->take(bookStand, morning, QStringLiteral("fallback"));
    const auto& pool = CatLinePools::lines(bookStand, morning);
    EXPECT_EQ(book->recentTemplates(bookStand), (std::vector<QString>{pool[0], pool[1]}));
}

}  // namespace
