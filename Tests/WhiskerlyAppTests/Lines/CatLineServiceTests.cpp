/*
 * Runs a CatLineService over scripted writer answers and checks when it starts background writing,
 * what it counts and when it falls back on the pools. Most tests follow one pattern: the writer
 * reports modelNotReady while the service starts, so start() begins no refill, and is then made
 * available so that a single request sets off the refill under test. Making it unavailable again
 * lets a cached line be asked for without starting another. Writing finishes on later turns of the
 * event loop, so counters and the book are read only after waiting for the refill or the
 * completion.
 */
#include "Lines/CatLineService.h"

#include "AppTestSupport.h"
#include "Lines/CatLinePools.h"
#include "Lines/FakeLineWriter.h"
#include "Platform/UserDefaults.h"
#include "Reminders/FakeReminderParts.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <gtest/gtest.h>

#include <set>

using namespace whiskerly;
using whiskerly::testing::FakeLineWriter;
using whiskerly::testing::MemoryHistoryStore;
using whiskerly::testing::spin;
using whiskerly::testing::waitUntil;

namespace {

const CatLineKind serviceStand = CatLineKind::reminder(ReminderKind::stand);

// A service over an in-memory store and history on Monday 2 March 2026, 09:00 UTC, with a
// fake writer that reports itself available.
struct ServiceFixture : ::testing::Test {
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository store{defaults};
    MemoryHistoryStore history;
    Calendar calendar = Calendar::utc();
    FixedClock clock{calendar.date(QDate(2026, 3, 2), 9, 0, 0)};
    // Shared, so the fake outlives a service that a test destroys and can still be released and
    // asked for its call count.
    std::shared_ptr<FakeLineWriter> writer = std::make_shared<FakeLineWriter>();
    // Dangles once the service is reset, so a test that destroys the service must not read the
    // book until build() has run again.
    CatLineBook* book = nullptr;  // owned by the service
    // Declared last and so destroyed first, while the store, history and clock it was built over
    // still exist.
    std::unique_ptr<CatLineService> service;

    // Does not call start(), so a test can still change the attempt time or the writer's state
    // between the two.
    void build(bool withWriter = true) {
        auto owned = std::make_unique<CatLineBook>(std::make_unique<SystemRandomSource>());
        // The pointer has to be taken before the move below, which leaves the unique_ptr empty.
        book = owned.get();
        service = std::make_unique<CatLineService>(store, history, withWriter ? writer : nullptr, calendar, clock,
                                                   std::move(owned));
        service->firstNameSource = [] { return QStringLiteral("Ada"); };
        service->attemptSeconds = 30;  // the fake decides; no attempt here should time out
    }
    void setPreferences(const std::function<void(AppPreferences&)>& change) { store.update(change); }
    // Looks at the reminder kinds and the pet kind only; a wrap-up still being written does not
    // make this false.
    bool idle() const {
        for (auto kind : ReminderKinds::allCases)
            if (service->isRefilling(CatLineKind::reminder(kind))) return false;
        return !service->isRefilling(CatLineKind::pet());
    }
    // The context the service builds for a stand line now.
    CatLineContext standContext() const {
        // Clock and preferences are read on each call, so the context follows a test that moves
        // the clock: after noon it is an afternoon context.
        const Date now = clock.now();
        return CatLineContext::make(store.preferences().catName, TimesOfDay::at(now, calendar), 0, false, 0,
                                    std::nullopt, calendar.startOfDay(now), store.preferences().lineTone,
                                    QStringLiteral("Ada"));
    }
    // Gives every text the pools could produce for this context. The service's pick is random, so
    // tests check membership in this set instead of one exact line.
    std::set<QString> voicedPool(const CatLineKind& kind, const CatLineContext& context) const {
        std::set<QString> lines;
        for (const auto& line : CatLinePools::lines(kind, context)) lines.insert(CatLinePools::fill(line, context));
        return lines;
    }
};

TEST_F(ServiceFixture, WithoutAWriterEveryLineComesFromThePoolsAndNoTaskStarts) {
    build(false);
    service->start();
    // A null writer is what the service reports as needsNewerMacOS.
    EXPECT_EQ(service->availability(), AILineAvailability::needsNewerMacOS);
    const auto pool = voicedPool(CatLineKind::reminder(ReminderKind::water), standContext());
    // One draw could land on a valid line by luck; twenty make a line from outside the pool more
    // likely to show up.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(pool.contains(service->reminderLine(ReminderKind::water)));
    EXPECT_FALSE(service->petLine(1).isEmpty());
    EXPECT_EQ(service->tasksStarted(), 0);
    EXPECT_EQ(service->generated() + service->rejected() + service->failed(), 0);
}

// Each round leaves just one obstacle in place: first the preference is off with a ready writer,
// then the preference is on with a writer that is not ready. Either one alone must keep tasks from
// starting.
TEST_F(ServiceFixture, SwitchedOffOrUnavailableStartsNoTask) {
    for (bool switchedOff : {true, false}) {
        SCOPED_TRACE(switchedOff ? "switched off" : "model not ready");
        service.reset();  // the last round's service would hear of the change
        setPreferences([&](AppPreferences& p) { p.aiLinesEnabled = !switchedOff; });
        writer->state = switchedOff ? AILineAvailability::available : AILineAvailability::modelNotReady;
        build();
        service->start();
        const auto pool = voicedPool(CatLineKind::reminder(ReminderKind::water), standContext());
        EXPECT_TRUE(pool.contains(service->reminderLine(ReminderKind::water)));
        // Gives a wrongly started task time to reach the writer before the counts are read.
        spin(50);
        EXPECT_EQ(service->tasksStarted(), 0);
        EXPECT_EQ(writer->calls(), 0);
    }
}

TEST_F(ServiceFixture, AWriterThatAlwaysFailsGetsThreeAttemptsPerRequest) {
    writer->state = AILineAvailability::modelNotReady;
    build();
    service->start();
    writer->state = AILineAvailability::available;
    // With no scripted answers left to take, every call gets the failure given as the second
    // argument.
    writer->script({}, std::unexpected(LineWriteError::failed));

    service->reminderLine(ReminderKind::stand);
    ASSERT_TRUE(waitUntil([&] { return !service->isRefilling(serviceStand); }));
    // One request means one task of three attempts, each a failure. The second request below adds
    // three more, which gives the total of 6.
    EXPECT_EQ(writer->calls(), 3);
    EXPECT_EQ(service->failed(), 3);
    spin(100);
    EXPECT_EQ(writer->calls(), 3);  // nothing more until the next request

    service->reminderLine(ReminderKind::stand);
    ASSERT_TRUE(waitUntil([&] { return !service->isRefilling(serviceStand); }));
    // The counter runs over the service's whole life and is not reset between requests.
    EXPECT_EQ(service->failed(), 6);
    EXPECT_EQ(service->generated(), 0);
}

TEST_F(ServiceFixture, TimedOutAttemptsCountAsFailed) {
    writer->state = AILineAvailability::modelNotReady;
    build();
    // Replaces the 30 seconds from build() and must be set before the request that starts the
    // attempts. The held writer returns only when its stop token fires, so each of the three
    // attempts ends by its deadline.
    service->attemptSeconds = 0.05;
    writer->hold();  // answers only when told to stop
    service->start();
    writer->state = AILineAvailability::available;
    service->reminderLine(ReminderKind::stand);
    ASSERT_TRUE(waitUntil([&] { return !service->isRefilling(serviceStand); }, 10000));
    EXPECT_EQ(service->failed(), 3);
}

TEST_F(ServiceFixture, ARefusedLineIsRetriedAndTheBookFillsUp) {
    writer->state = AILineAvailability::modelNotReady;
    build();
    service->start();
    writer->state = AILineAvailability::available;
    // The first answer is refused and the next two are kept, which fills the book's two places for
    // this kind: three calls, 1 rejected plus 2 generated.
    writer->script({QStringLiteral("Stand up (please)."), QStringLiteral("  Up you get, Ada.\n"),
                    QStringLiteral("1 sips of water? No, stand!")});

    // Nothing is written yet, so the request is answered from the pool at once and the refill it
    // sets off serves later requests.
    const QString pooled = service->reminderLine(ReminderKind::stand);
    EXPECT_TRUE(voicedPool(serviceStand, standContext()).contains(pooled));
    ASSERT_TRUE(
        waitUntil([&] { return book->cached(serviceStand).size() == 2 && !service->isRefilling(serviceStand); }));
    EXPECT_EQ(service->rejected(), 1);
    EXPECT_EQ(service->generated(), 2);
    EXPECT_EQ(service->failed(), 0);
    EXPECT_EQ(writer->calls(), 3);  // the book is full: no further task
    EXPECT_TRUE(writer->lastPrompt().startsWith(QStringLiteral("Nudge the person to stand up for a moment.")));
    EXPECT_TRUE(writer->lastInstructions().contains(QStringLiteral("a cozy cartoon cat")));

    // Trimmed and mended when written; said verbatim, oldest first.
    writer->state = AILineAvailability::modelNotReady;
    // The scripted text had two leading spaces and a trailing newline, which are gone. In the next
    // line "1 sips" has become "1 sip".
    EXPECT_EQ(service->reminderLine(ReminderKind::stand), QStringLiteral("Up you get, Ada."));
    EXPECT_EQ(service->reminderLine(ReminderKind::stand), QStringLiteral("1 sip of water? No, stand!"));
}

TEST_F(ServiceFixture, TwoQuickRequestsStartOneTask) {
    writer->state = AILineAvailability::modelNotReady;
    build();
    service->start();
    writer->state = AILineAvailability::available;
    // Keeps the first task inside the writer, so the second request surely arrives while the kind
    // is still refilling.
    writer->hold();
    service->reminderLine(ReminderKind::stand);
    service->reminderLine(ReminderKind::stand);
    EXPECT_EQ(service->tasksStarted(), 1);
    EXPECT_TRUE(service->isRefilling(serviceStand));
    // Nothing was scripted, so the freed calls fail and the refill runs out of attempts by itself.
    writer->release();
    ASSERT_TRUE(waitUntil([&] { return !service->isRefilling(serviceStand); }));
}

TEST_F(ServiceFixture, ALineArrivingAfterSwitchOffIsDroppedUncounted) {
    writer->state = AILineAvailability::modelNotReady;
    build();
    service->start();
    writer->state = AILineAvailability::available;
    writer->hold();
    writer->script({QStringLiteral("Up you get, Ada.")});
    service->reminderLine(ReminderKind::stand);
    // The call must already be in progress before the preference changes; otherwise the test would
    // cover a refill that never reached the writer.
    ASSERT_TRUE(waitUntil([&] { return writer->calls() == 1; }));
    setPreferences([](AppPreferences& p) { p.aiLinesEnabled = false; });
    writer->release();
    ASSERT_TRUE(waitUntil([&] { return !service->isRefilling(serviceStand); }));
    // The scripted line is one the service accepts elsewhere, so an empty book here comes from the
    // switch-off and not from a refusal.
    EXPECT_TRUE(book->cached(serviceStand).empty());
    EXPECT_EQ(service->generated(), 0);
    EXPECT_EQ(service->rejected() + service->failed(), 0);
}

TEST_F(ServiceFixture, ALateLineKeepsTheFreshLinesAndIsDropped) {
    // Ten seconds before noon. The step to 12:00:10 below changes the time of day while the line
    // is still being written.
    clock.set(calendar.date(QDate(2026, 3, 2), 11, 59, 50));
    writer->state = AILineAvailability::modelNotReady;
    build();
    service->start();
    writer->state = AILineAvailability::available;
    writer->hold();
    writer->script({QStringLiteral("Morning stand, Ada?")});
    service->reminderLine(ReminderKind::stand);  // written for the morning
    ASSERT_TRUE(waitUntil([&] { return writer->calls() == 1; }));

    // Noon passes; an afternoon line is already waiting when the morning one arrives.
    clock.set(calendar.date(QDate(2026, 3, 2), 12, 0, 10));
    // Goes straight into the book with a context made after the clock moved, so it counts as fresh
    // for the afternoon.
    book->store(QStringLiteral("Afternoon stand?"), serviceStand, standContext());
    writer->release();
    // The follow-up refill, for the afternoon, gets only failures.
    ASSERT_TRUE(waitUntil([&] { return service->failed() == 3 && !service->isRefilling(serviceStand); }));

    // The morning line neither replaced the waiting one nor joined it, and generated() staying at
    // 0 shows it was not counted as written.
    ASSERT_EQ(book->cached(serviceStand).size(), 1u);
    EXPECT_EQ(book->cached(serviceStand).front().line, QStringLiteral("Afternoon stand?"));
    EXPECT_EQ(service->generated(), 0);
    writer->state = AILineAvailability::modelNotReady;
    EXPECT_EQ(service->reminderLine(ReminderKind::stand), QStringLiteral("Afternoon stand?"));
}

TEST_F(ServiceFixture, AMockAnnoyedLineIsNotSaidToAFirstPet) {
    writer->state = AILineAvailability::modelNotReady;
    build();
    service->start();
    writer->state = AILineAvailability::available;
    writer->script({QStringLiteral("Okay okay, that's plenty!")});
    // The line is written for a third pet, and that count becomes part of the context it is stored
    // with.
    service->petLine(3);
    ASSERT_TRUE(waitUntil([&] { return !service->isRefilling(CatLineKind::pet()); }));
    // Only one answer was scripted; the calls after it fail, so the refill ends with a single line
    // in the book.
    ASSERT_EQ(service->generated(), 1);
    writer->state = AILineAvailability::modelNotReady;
    EXPECT_NE(service->petLine(1), QStringLiteral("Okay okay, that's plenty!"));
    // Asked with another pet count, the line was stale and is gone.
    EXPECT_TRUE(book->cached(CatLineKind::pet()).empty());
}

TEST_F(ServiceFixture, WrapUpWithoutWritingCompletesOnALaterTurn) {
    build(false);
    service->start();
    std::optional<QString> said;
    int calls = 0;
    // The completion writes to locals by reference, so the test must not return before it has run.
    service->wrapUpLine(WrapUpCounts{1, 0, 2, 0, 0}, [&](const QString& line) {
        said = line;
        ++calls;
    });
    EXPECT_FALSE(said.has_value());  // never inside the call
    ASSERT_TRUE(waitUntil([&] { return said.has_value(); }));
    auto context = standContext();
    // The stand context carries no counts. Without these the pool lines would be filled
    // differently and the spoken one would not be found among them.
    context.wrapUp = WrapUpCounts{1, 0, 2, 0, 0};
    EXPECT_TRUE(voicedPool(CatLineKind::wrapUp(), context).contains(*said)) << said->toStdString();
    // The counts go in as 1, 0 and 2: singular for one, plural for zero and two.
    EXPECT_TRUE(said->contains(QStringLiteral("1 stand-up, 0 stretches and 2 sips")));
    // Leaves time for a second completion, which would raise the count to 2.
    spin(50);
    EXPECT_EQ(calls, 1);
}

TEST_F(ServiceFixture, AWrittenWrapUpIsHandedOverNotStored) {
    build();
    writer->state = AILineAvailability::modelNotReady;
    service->start();
    writer->state = AILineAvailability::available;
    writer->script({QStringLiteral("3 stand-ups today. Purr!")});
    std::optional<QString> said;
    service->wrapUpLine(WrapUpCounts{3, 0, 0, 1, 0}, [&](const QString& line) { said = line; });
    EXPECT_FALSE(said.has_value());
    ASSERT_TRUE(waitUntil([&] { return said.has_value(); }));
    EXPECT_EQ(*said, QStringLiteral("3 stand-ups today. Purr!"));
    EXPECT_EQ(service->generated(), 1);
    // A wrap-up holds the counts of one moment, so it goes to its completion and leaves nothing in
    // the book for later.
    EXPECT_TRUE(book->cached(CatLineKind::wrapUp()).empty());
    EXPECT_FALSE(service->isRefilling(CatLineKind::wrapUp()));

    // A refused one falls back to the pools and is counted.
    writer->script({QStringLiteral("Great day!")});  // leaves out the stand count
    said.reset();
    service->wrapUpLine(WrapUpCounts{3, 0, 0, 1, 0}, [&](const QString& line) { said = line; });
    ASSERT_TRUE(waitUntil([&] { return said.has_value(); }));
    EXPECT_EQ(service->rejected(), 1);
    // The refused text had no number in it, so finding the count here proves that another line was
    // used.
    EXPECT_TRUE(said->contains(QStringLiteral("3 stand-ups")));
}

TEST_F(ServiceFixture, TheWrapUpCompletionRunsOnceEvenWhenTheServiceIsGone) {
    build();
    writer->state = AILineAvailability::modelNotReady;
    service->start();
    writer->state = AILineAvailability::available;
    writer->script({QStringLiteral("3 stand-ups today. Purr!")});
    // A list instead of a single value, so a second completion would show as a second entry.
    std::vector<QString> said;
    service->wrapUpLine(WrapUpCounts{3, 0, 0, 0, 0}, [&](const QString& line) { said.push_back(line); });
    service.reset();
    ASSERT_TRUE(waitUntil([&] { return !said.empty(); }));
    spin(50);
    ASSERT_EQ(said.size(), 1u);
    // Both the scripted line and a pool line name the three stand-ups, so the check holds
    // whichever one was delivered.
    EXPECT_TRUE(said.front().contains(QStringLiteral("3 stand-ups"))) << said.front().toStdString();
}

TEST_F(ServiceFixture, AWrapUpStillQueuedWhenTheServiceGoesIsAnsweredWithTheFallback) {
    build();
    service->attemptSeconds = 0.2;  // the refill ahead of it ends this soon once the service goes
    writer->state = AILineAvailability::modelNotReady;
    service->start();
    writer->state = AILineAvailability::available;
    writer->hold();
    service->reminderLine(ReminderKind::stand);  // a refill that holds the queue
    ASSERT_TRUE(waitUntil([&] { return writer->calls() == 1; }));
    std::vector<QString> said;
    // The refill is still inside the held writer, so this request waits behind it and has not
    // reached the writer when the service is destroyed.
    service->wrapUpLine(WrapUpCounts{3, 0, 0, 0, 0}, [&](const QString& line) { said.push_back(line); });
    service.reset();
    writer->release();
    ASSERT_TRUE(waitUntil([&] { return !said.empty(); }));
    spin(50);
    ASSERT_EQ(said.size(), 1u);
    EXPECT_TRUE(said.front().contains(QStringLiteral("3 stand-ups"))) << said.front().toStdString();
    // The one call belongs to the stand refill that held the queue.
    EXPECT_EQ(writer->calls(), 1) << "the queued wrap-up was dropped, not written";
}

TEST_F(ServiceFixture, RenamingClearsWrittenLinesButSurroundingSpacesDoNot) {
    setPreferences([](AppPreferences& p) { p.catName = QStringLiteral("Mochi"); });
    writer->state = AILineAvailability::modelNotReady;
    build();
    service->start();
    writer->state = AILineAvailability::available;
    writer->script({QStringLiteral("Up you get, Ada."), QStringLiteral("Stand with me?")});
    service->reminderLine(ReminderKind::stand);
    // Waits for idle() as well as for the two lines, so no refill is still running when the
    // preferences change.
    ASSERT_TRUE(waitUntil([&] { return book->cached(serviceStand).size() == 2 && idle(); }));
    writer->state = AILineAvailability::modelNotReady;

    // Without its outer spaces and newline this is still "Mochi", so both lines stay; "Tom" is a
    // real change and empties the book.
    setPreferences([](AppPreferences& p) { p.catName = QStringLiteral("  Mochi \n"); });
    EXPECT_EQ(book->cached(serviceStand).size(), 2u);
    setPreferences([](AppPreferences& p) { p.catName = QStringLiteral("Tom"); });
    EXPECT_TRUE(book->cached(serviceStand).empty());

    // A tone change clears as well.
    writer->state = AILineAvailability::available;
    writer->script({QStringLiteral("Up you get, Ada.")});
    service->reminderLine(ReminderKind::stand);
    // One scripted line does not fill the book, so the refill goes on with failing calls; idle()
    // makes sure they are over before the tone changes.
    ASSERT_TRUE(waitUntil([&] { return !book->cached(serviceStand).empty() && idle(); }));
    writer->state = AILineAvailability::modelNotReady;
    setPreferences([](AppPreferences& p) { p.lineTone = LineTone::bestie; });
    EXPECT_TRUE(book->cached(serviceStand).empty());
}

TEST_F(ServiceFixture, SwitchingWritingBackOnRefillsEveryKind) {
    setPreferences([](AppPreferences& p) { p.aiLinesEnabled = false; });
    build();
    service->start();
    EXPECT_EQ(service->tasksStarted(), 0);
    writer->script({}, std::unexpected(LineWriteError::failed));
    setPreferences([](AppPreferences& p) { p.aiLinesEnabled = true; });
    // Read right after the update without waiting, so the tasks are started inside the preference
    // change itself.
    EXPECT_EQ(service->tasksStarted(), 4);  // stand, stretch, water, pet; never the wrap-up
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
    // Four kinds with three failed attempts each.
    EXPECT_EQ(service->failed(), 12);
}

TEST_F(ServiceFixture, ReminderContextCountsTodaysAnswers) {
    // Two stands done today and a snooze last: the prompt says so.
    auto event = [&](ReminderAction action, double minutesAgo) {
        ReminderEvent e;
        e.eventID = QUuid::createUuid();
        e.occurrenceID = QUuid::createUuid();
        e.kind = ReminderKind::stand;
        e.action = action;
        e.timestampUTC = clock.now() - minutesAgo * 60;
        history.append(e);
    };
    // With the clock at 09:00 the completions fall at 07:30 and 08:00, both today, so the prompt
    // says 2 times. The snooze at 08:50 is the latest event and brings in the gentle wording.
    event(ReminderAction::completed, 90);
    event(ReminderAction::completed, 60);
    event(ReminderAction::snoozed, 10);
    writer->state = AILineAvailability::modelNotReady;
    build();
    service->start();
    writer->state = AILineAvailability::available;
    service->reminderLine(ReminderKind::stand);
    // At least one call, not exactly one: the unscripted writer fails, so further attempts may
    // follow before this is checked.
    ASSERT_TRUE(waitUntil([&] { return writer->calls() >= 1; }));
    EXPECT_TRUE(writer->lastPrompt().startsWith(
        QStringLiteral("Nudge the person to stand up for a moment. It is morning. They have done this 2 times today. "
                       "The last reminder was snoozed or skipped, so be extra gentle. Lines like these")));
    // Lets the remaining attempts finish before the fixture is taken down.
    ASSERT_TRUE(waitUntil([&] { return idle(); }));
}

}  // namespace
