/*
 * Answers requests for lines from the book at once and tops the book up in the background. Taking
 * a line prompts a refill, which builds the prompts on the main thread, runs the attempts on the
 * serial queue and posts each outcome back to be counted, checked and stored. A round that got a
 * line asks for another, so the chain ends when the book needs nothing more or a round yields no
 * line. Wrap-up lines get one attempt, which goes to the caller instead of the book. Tasks touch
 * the book, counters and in-flight set through posts alone, so these carry no locks.
 */
#include "Lines/CatLineService.h"

#include "Lines/CatLineGrammar.h"
#include "Lines/CatLinePools.h"
#include "Lines/CatLinePrompts.h"
#include "Lines/CatLineValidator.h"
#include "Lines/LineTimeout.h"
#include "Lines/LineVoiceName.h"
#include "Platform/SerialQueue.h"
#include "Reminders/HistoryStore.h"
#include "Reminders/ReminderDayStats.h"
#include "Settings/SettingsStore.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace whiskerly {

namespace {

// A call from another thread is a programmer error: the book and the counters are unguarded.
void lineServiceRequireMainThread(const char* entry) {
    // Without an application object there is no main thread to compare with, so that case stops
    // the program too.
    const auto* app = QCoreApplication::instance();
    if (!app || QThread::currentThread() != app->thread())
        qFatal("CatLineService::%s must be called on the main thread", entry);
}

// CatLinePools::fill replaces the braces from the context, so context.wrapUp has to be set before
// this is filled.
const QString lineServiceWrapUpFallback = QStringLiteral("Today: {stands}, {stretches} and {sips}. Nice work!");

}  // namespace

CatLineService::CatLineService(SettingsStore& store, const HistoryStore& history,
                               std::shared_ptr<CatLineWriting> writer, const Calendar& calendar, const Clock& clock,
                               std::unique_ptr<CatLineBook> book, QObject* parent)
    : QObject(parent),
      firstNameSource(&LineVoiceName::first),
      store_(store),
      history_(history),
      writer_(std::move(writer)),
      calendar_(calendar),
      clock_(clock),
      book_(book ? std::move(book) : std::make_unique<CatLineBook>(std::make_unique<SystemRandomSource>())) {
    // These three copies are the baseline for preferencesChanged: a notification that alters none
    // of them leaves the book alone.
    const auto preferences = store_.preferences();
    aiLinesEnabled_ = preferences.aiLinesEnabled;
    catName_ = preferences.catName.trimmed();
    lineTone_ = preferences.lineTone;
}

CatLineService::~CatLineService() {
    // Queued tasks skip their attempts; the one running ends within its bound. Their posts to
    // this object are dropped with it.
    stopping_.request_stop();
    // The queue is let go while this object still exists, because a running refill posts to it
    // through a raw pointer.
    queue_.reset();
    observation_.reset();
}

QString CatLineService::fallback(ReminderKind kind) { return promptText(kind); }

void CatLineService::start() {
    lineServiceRequireMainThread("start");
    QPointer<CatLineService> self(this);
    observation_ = store_.addObserver([self](const AppPreferences& preferences) {
        if (self) self->preferencesChanged(preferences);
    });
    refillAll();
}

// A missing writer gives the same answer as a system that is too old, so callers need no separate
// case for it.
AILineAvailability CatLineService::availability() const {
    lineServiceRequireMainThread("availability");
    return writer_ ? writer_->availability() : AILineAvailability::needsNewerMacOS;
}

// The count, the snooze flag, the pets and the wrap-up start out neutral; each caller fills in
// those its kind of line uses.
CatLineContext CatLineService::baseContext() {
    const Date now = clock_.now();
    const auto preferences = store_.preferences();
    // An empty name is kept too, so the source is asked once even when it knows no name.
    if (!firstName_) firstName_ = firstNameSource ? firstNameSource() : QString();
    return CatLineContext::make(preferences.catName, TimesOfDay::at(now, calendar_), 0, false, 0, std::nullopt,
                                calendar_.startOfDay(now), preferences.lineTone, *firstName_);
}

CatLineContext CatLineService::reminderContext(ReminderKind kind) {
    auto context = baseContext();
    const Date now = clock_.now();
    const auto events = history_.recent(historyLimit);
    context.countToday = ReminderDayStats::completed(kind, events, now, calendar_);
    context.lastWasSnoozedOrSkipped = ReminderDayStats::lastWasSnoozedOrSkipped(kind, events, now, calendar_);
    return context;
}

// Builds the context as it would be now, for comparison with the one a line was written for. The
// pet count came from petLine's caller and cannot be read again, so it is carried over; a kind
// that is neither a reminder nor a pet keeps its context as it was.
CatLineContext CatLineService::freshContext(const CatLineKind& kind, const CatLineContext& previous) {
    if (const auto reminder = kind.reminderKind()) return reminderContext(*reminder);
    if (kind.isPet()) {
        auto context = baseContext();
        context.recentPets = previous.recentPets;
        return context;
    }
    return previous;
}

QString CatLineService::reminderLine(ReminderKind kind) {
    lineServiceRequireMainThread("reminderLine");
    const auto context = reminderContext(kind);
    const auto lineKind = CatLineKind::reminder(kind);
    QString line = book_->take(lineKind, context, fallback(kind));
    // Refilling follows the take, so needsRefill judges the book as the take left it.
    refill(lineKind, context);
    return line;
}

QString CatLineService::petLine(int recentPets) {
    lineServiceRequireMainThread("petLine");
    auto context = baseContext();
    context.recentPets = recentPets;
    QString line = book_->take(CatLineKind::pet(), context, petFallback());
    refill(CatLineKind::pet(), context);
    return line;
}

// Asks the store rather than aiLinesEnabled_, which follows only once preferencesChanged has run.
bool CatLineService::writingAllowed() const {
    return store_.preferences().aiLinesEnabled && writer_ && availability() == AILineAvailability::available;
}

void CatLineService::refillAll() {
    // Without a writer nothing is refilled; building every kind's context would be wasted.
    if (!writingAllowed()) return;
    for (auto kind : ReminderKinds::allCases) refill(CatLineKind::reminder(kind), reminderContext(kind));
    refill(CatLineKind::pet(), baseContext());
}

SerialQueue& CatLineService::queue() {
    if (!queue_) queue_ = std::make_unique<SerialQueue>(QStringLiteral("lines"));
    return *queue_;
}

void CatLineService::refill(const CatLineKind& kind, const CatLineContext& context) {
    if (!store_.preferences().aiLinesEnabled) return;
    if (!writer_) return;
    if (availability() != AILineAvailability::available) return;
    if (!book_->needsRefill(kind, context)) return;
    // One round per kind at a time: a request made while one is running is ignored, and finish
    // asks again after a success.
    if (inFlight_.contains(kind)) return;
    // The mark lasts until finish erases it. The task therefore posts finish even when each
    // attempt failed or the stop cut the loop short; otherwise the kind would never be refilled
    // again.
    inFlight_.insert(kind);
    ++tasksStarted_;

    const QString instructions = CatLinePrompts::instructions(context.catName, context.tone, context.firstName);
    const QString prompt = CatLinePrompts::prompt(kind, context);
    // The task owns copies of everything it reads; `self` is only the context of its posts.
    queue().async([self = this, writer = writer_, instructions, prompt, kind, context, seconds = attemptSeconds,
                   stop = stopping_.get_token()] {
        bool accepted = false;
        // A rejected text, a failure and then a good line make three records and an accepted
        // round. Three misses end the round unaccepted, after about 9 seconds at most with the
        // default bound of 3 seconds each.
        for (int number = 1; number <= maximumAttempts && !stop.stop_requested(); ++number) {
            const Attempt outcome = attempt(writer, instructions, prompt, kind, context, seconds);
            QMetaObject::invokeMethod(
                self, [self, kind, context, outcome] { self->record(kind, context, outcome); }, Qt::QueuedConnection);
            if (outcome.outcome == Outcome::line) {
                accepted = true;
                break;
            }
        }
        // Qt delivers one thread's posts to the same object in order, so the line is recorded
        // before finish asks whether the book needs more.
        QMetaObject::invokeMethod(
            self, [self, kind, context, accepted] { self->finish(kind, context, accepted); }, Qt::QueuedConnection);
    });
}

// Static, and given all it needs, so it can run on the queue's thread without reading the
// service's fields.
CatLineService::Attempt CatLineService::attempt(const std::shared_ptr<CatLineWriting>& writer,
                                                const QString& instructions, const QString& prompt,
                                                const CatLineKind& kind, const CatLineContext& context,
                                                double seconds) {
    const auto written = withLineTimeout(seconds, [writer, instructions, prompt](std::stop_token stop) {
        return writer->write(instructions, prompt, std::move(stop));
    });
    if (!written) return {Outcome::failed, {}};
    // The counts are mended before the check, so the text that was judged is exactly the text that
    // is handed back.
    const QString text = CatLineGrammar::mendCounts(CatLineValidator::normalized(written->trimmed()));
    if (!CatLineValidator::isAcceptable(text, kind, context)) return {Outcome::rejected, {}};
    return {Outcome::line, text};
}

// Misses are counted whatever the preferences say by now. A good line that is dropped below adds
// to none of the three counters.
void CatLineService::record(const CatLineKind& kind, const CatLineContext& context, const Attempt& attempt) {
    switch (attempt.outcome) {
    case Outcome::rejected: ++rejected_; return;
    case Outcome::failed: ++failed_; return;
    case Outcome::line: break;
    }
    // Writing may have been switched off while the line was under way; storing it then would put
    // back what clearAI had removed.
    if (!writingAllowed()) return;
    // A line written for circumstances that have since changed would be stored under a stale key
    // and, worse, make the book throw away the fresh lines; it is dropped instead.
    if (CatLineBook::Key::of(freshContext(kind, context)) != CatLineBook::Key::of(context)) return;
    book_->store(attempt.text, kind, context);
    ++generated_;
}

void CatLineService::finish(const CatLineKind& kind, const CatLineContext& context, bool accepted) {
    // Erased first, since refill returns early for a kind that is still marked.
    inFlight_.erase(kind);
    // Accepted means the text passed the validator, even if record then dropped it as stale, so
    // the next round uses the context of now. After a round without a line nothing is retried
    // until something else asks, which keeps a failing writer from being called in a loop.
    if (accepted) refill(kind, freshContext(kind, context));
}

void CatLineService::wrapUpLine(const WrapUpCounts& counts, std::function<void(const QString&)> completion) {
    lineServiceRequireMainThread("wrapUpLine");
    auto context = baseContext();
    context.wrapUp = counts;
    const QString fallbackLine = CatLinePools::fill(lineServiceWrapUpFallback, context);
    auto* app = QCoreApplication::instance();

    if (!writingAllowed()) {
        // The line is taken from the book now, although the completion hears of it only from the
        // event loop.
        const QString line = book_->take(CatLineKind::wrapUp(), context, fallbackLine);
        QMetaObject::invokeMethod(
            app,
            [completion = std::move(completion), line] {
                if (completion) completion(line);
            },
            Qt::QueuedConnection);
        return;
    }

    ++tasksStarted_;
    const QString instructions = CatLinePrompts::instructions(context.catName, context.tone, context.firstName);
    const QString prompt = CatLinePrompts::prompt(CatLineKind::wrapUp(), context);
    // Posted to the application, not the service, so the caller hears back even if the service
    // has gone by then; a task the service's end drops from the queue answers with the fallback.
    auto dropped = [app, fallbackLine, completion] {
        QMetaObject::invokeMethod(
            app,
            [fallbackLine, completion] {
                if (completion) completion(fallbackLine);
            },
            Qt::QueuedConnection);
    };
    // The completion is moved here, so the dropped handler above must have made its copy already.
    // The lambda is mutable because it moves its captures on into the post, and the guarded
    // pointer is tested only there, on the main thread.
    queue().async([self = QPointer<CatLineService>(this), app, writer = writer_, instructions, prompt, context,
                   fallbackLine, completion = std::move(completion), seconds = attemptSeconds,
                   stop = stopping_.get_token()]() mutable {
        const Attempt outcome = stop.stop_requested()
                                    ? Attempt{Outcome::failed, {}}
                                    : attempt(writer, instructions, prompt, CatLineKind::wrapUp(), context, seconds);
        QMetaObject::invokeMethod(
            app,
            [self = std::move(self), context, fallbackLine, outcome, completion = std::move(completion)] {
                if (self) {
                    self->wrapUpArrived(context, fallbackLine, outcome, completion);
                } else if (completion) {
                    completion(outcome.outcome == Outcome::line ? outcome.text : fallbackLine);
                }
            },
            Qt::QueuedConnection);
    }, std::move(dropped));
}

// There is no freshness check as in record: the counts came with the request and still describe
// it. A good line that arrives after writing was switched off gives way to one from the book.
void CatLineService::wrapUpArrived(const CatLineContext& context, const QString& fallbackLine, const Attempt& attempt,
                                   const std::function<void(const QString&)>& completion) {
    if (attempt.outcome == Outcome::rejected) ++rejected_;
    if (attempt.outcome == Outcome::failed) ++failed_;
    QString line;
    if (attempt.outcome == Outcome::line && writingAllowed()) {
        ++generated_;
        line = attempt.text;
    } else {
        line = book_->take(CatLineKind::wrapUp(), context, fallbackLine);
    }
    if (completion) completion(line);
}

void CatLineService::preferencesChanged(const AppPreferences& preferences) {
    // Trimmed before comparing, so a space typed after the name does not throw the written lines
    // away.
    const QString name = preferences.catName.trimmed();
    const bool changed = name != catName_ || preferences.lineTone != lineTone_;
    catName_ = name;
    lineTone_ = preferences.lineTone;
    if (preferences.aiLinesEnabled == aiLinesEnabled_) {
        if (changed) {
            // Cleared before the refill, or needsRefill could count lines written with the old
            // name or tone as still good.
            book_->clearAI();
            refillAll();
        }
    } else if (!preferences.aiLinesEnabled) {
        aiLinesEnabled_ = false;
        // A refill still running is not interrupted; record refuses its line when it arrives.
        book_->clearAI();
    } else {
        aiLinesEnabled_ = true;
        refillAll();
    }
}

}  // namespace whiskerly
