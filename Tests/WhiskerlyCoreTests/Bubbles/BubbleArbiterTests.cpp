/*
 * Pins down how bubbles compete for one place on screen, in three layers. The kinds carry a raw
 * value, a name and a priority; the arbiter compares an incoming kind with the one showing and
 * says show, replace, wait or drop; the queue holds items and gives them back by priority. The
 * arbiter is called without any state, while each queue test builds its own queue and depends on
 * the order of its add calls.
 */
#include "Bubbles/BubbleArbiter.h"
#include "Bubbles/BubbleQueue.h"

#include <gtest/gtest.h>

using namespace whiskerly;

namespace {

TEST(BubbleKind, RawValuesAndPriorities) {
    // Indexed by raw value. Raw values 1 and 2 share priority 1, which is why arrival order has to
    // settle between them in the queue.
    const int priorities[] = {0, 1, 1, 2, 3};
    for (int raw = 0; raw < 5; ++raw) {
        const auto kind = bubbleKindFromRaw(raw);
        ASSERT_TRUE(kind) << raw;
        EXPECT_EQ(rawValue(*kind), raw);
        EXPECT_EQ(priority(*kind), priorities[raw]);
        EXPECT_EQ(bubbleKindFromString(toString(*kind)), kind);
    }
    EXPECT_FALSE(bubbleKindFromRaw(-1));
    EXPECT_FALSE(bubbleKindFromRaw(5));
    EXPECT_FALSE(bubbleKindFromString(QStringLiteral("Reminder")));
}

TEST(BubbleArbiter, TheWholeTable) {
    using K = BubbleKind;
    using D = BubbleDecision;
    // The order here must match the columns of Row::expected, since both are read with the same
    // index.
    const std::optional<K> showing[] = {std::nullopt, K::pet, K::suggestion, K::wrapUp, K::focus, K::reminder};
    struct Row {
        K incoming;
        D expected[6];  // nothing, pet, suggestion, wrapUp, focus, reminder
    };
    // Priority alone does not give this table. Equal kinds differ: a pet replaces a pet and a
    // reminder replaces a reminder, but a focus waits behind a focus. A pet that cannot show is
    // dropped and never waits.
    const Row rows[] = {
        {K::pet, {D::show, D::replaceCurrent, D::drop, D::drop, D::drop, D::drop}},
        {K::suggestion, {D::show, D::replaceCurrent, D::wait, D::wait, D::wait, D::wait}},
        {K::wrapUp, {D::show, D::replaceCurrent, D::wait, D::wait, D::wait, D::wait}},
        {K::focus, {D::show, D::replaceCurrent, D::replaceCurrent, D::replaceCurrent, D::wait, D::wait}},
        {K::reminder,
         {D::show, D::replaceCurrent, D::replaceCurrent, D::replaceCurrent, D::replaceCurrent, D::replaceCurrent}},
    };
    for (const Row& row : rows) {
        for (int column = 0; column < 6; ++column) {
            SCOPED_TRACE(toString(row.incoming).toStdString() + " over " +
                         (showing[column] ? toString(*showing[column]).toStdString() : "nothing"));
            EXPECT_EQ(BubbleArbiter::decide(row.incoming, showing[column]), row.expected[column]);
        }
    }
}

TEST(BubbleQueue, HighestPriorityFirstAndArrivalOrderWithin) {
    BubbleQueue<int> queue;
    // Only the addresses count: they tell the queue who owns an item.
    int a = 0, b = 0;
    EXPECT_TRUE(queue.isEmpty());
    EXPECT_FALSE(queue.next());
    queue.add(BubbleKind::wrapUp, &a, 1);
    queue.add(BubbleKind::suggestion, &a, 2);
    queue.add(BubbleKind::focus, &b, 3);
    queue.add(BubbleKind::reminder, &b, 4);
    EXPECT_EQ(queue.next(), 4);
    EXPECT_EQ(queue.next(), 3);
    EXPECT_EQ(queue.next(), 1) << "suggestion and wrap-up leave in arrival order";
    EXPECT_EQ(queue.next(), 2);
    EXPECT_TRUE(queue.isEmpty());
}

TEST(BubbleQueue, OneItemPerKindAndOwner) {
    BubbleQueue<int> queue;
    int wrapUpPresenter = 0, selfCheck = 0;
    queue.add(BubbleKind::wrapUp, &wrapUpPresenter, 1);
    queue.add(BubbleKind::suggestion, &wrapUpPresenter, 2);
    queue.add(BubbleKind::wrapUp, &selfCheck, 3);
    queue.add(BubbleKind::wrapUp, &wrapUpPresenter, 4);
    ASSERT_EQ(queue.items().size(), 3u) << "a self-check notice does not erase the waiting wrap-up";
    EXPECT_EQ(queue.next(), 4) << "replaced in place, keeping its position";
    EXPECT_EQ(queue.next(), 2);
    EXPECT_EQ(queue.next(), 3);
}

// Removal goes by owner across kinds and returns how many items left, so a repeated call gives 0.
TEST(BubbleQueue, RemovesAnOwnersItems) {
    BubbleQueue<int> queue;
    int a = 0, b = 0;
    queue.add(BubbleKind::wrapUp, &a, 1);
    queue.add(BubbleKind::focus, &a, 2);
    queue.add(BubbleKind::wrapUp, &b, 3);
    EXPECT_EQ(queue.remove(&a), 2);
    EXPECT_EQ(queue.remove(&a), 0);
    EXPECT_EQ(queue.next(), 3);
}

}  // namespace
