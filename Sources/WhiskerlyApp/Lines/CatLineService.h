#pragma once

#include "Lines/AILineAvailability.h"
#include "Lines/CatLineBook.h"
#include "Lines/CatLineContext.h"
#include "Lines/CatLineKind.h"
#include "Lines/CatLineWriting.h"
#include "Lines/WrapUpCounts.h"
#include "Platform/Calendar.h"
#include "Platform/Clock.h"
#include "Reminders/ReminderKind.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>
#include <set>
#include <stop_token>

namespace whiskerly {

struct AppPreferences;
class HistoryStore;
class SerialQueue;
class SettingsObservation;
class SettingsStore;

// The one source of the cat's reminder, pet and wrap-up lines. Answers at once from the line
// book: a written line when one waits, else a pool line, else a fixed text. With a writer that
// is allowed and available it keeps two written lines per kind ready, written on the "lines"
// queue, each attempt bounded by `attemptSeconds`, at most three attempts per refill. Without a
// writer it starts no thread and no timer. Main thread only: a call from another thread stops
// the program.
class CatLineService final : public QObject {
    Q_OBJECT
public:
    static constexpr int maximumAttempts = 3;
    static constexpr int historyLimit = 500;

    // `writer` may be empty (no system model); `calendar` and `clock` are held by reference.
    CatLineService(SettingsStore& store, const HistoryStore& history, std::shared_ptr<CatLineWriting> writer,
                   const Calendar& calendar, const Clock& clock, std::unique_ptr<CatLineBook> book = nullptr,
                   QObject* parent = nullptr);
    ~CatLineService() override;

    // The user's first name; read once, on the first context. Tests replace it before that.
    std::function<QString()> firstNameSource;
    // The bound on one writing attempt.
    double attemptSeconds = 3.0;

    // Observes the preferences, then tops the book up.
    void start();

    AILineAvailability availability() const;
    QString reminderLine(ReminderKind kind);
    QString petLine(int recentPets);
    // `completion` runs once, on the main thread, always after this call has returned.
    void wrapUpLine(const WrapUpCounts& counts, std::function<void(const QString&)> completion);

    // Written lines accepted and used, refused by the validator, and attempts that failed.
    int generated() const { return generated_; }
    int rejected() const { return rejected_; }
    int failed() const { return failed_; }
    // Background tasks started so far (refills and wrap-ups).
    int tasksStarted() const { return tasksStarted_; }
    bool isRefilling(const CatLineKind& kind) const { return inFlight_.contains(kind); }
    const CatLineBook& book() const { return *book_; }

    static QString fallback(ReminderKind kind);
    static QString petFallback() { return QStringLiteral("Purr!"); }

private:
    enum class Outcome { line, rejected, failed };
    struct Attempt {
        Outcome outcome = Outcome::failed;
        QString text;
    };

    CatLineContext baseContext();
    CatLineContext reminderContext(ReminderKind kind);
    CatLineContext freshContext(const CatLineKind& kind, const CatLineContext& previous);
    bool writingAllowed() const;
    void refillAll();
    void refill(const CatLineKind& kind, const CatLineContext& context);
    void record(const CatLineKind& kind, const CatLineContext& context, const Attempt& attempt);
    void finish(const CatLineKind& kind, const CatLineContext& context, bool accepted);
    void preferencesChanged(const AppPreferences& preferences);
    void wrapUpArrived(const CatLineContext& context, const QString& fallback, const Attempt& attempt,
                       const std::function<void(const QString&)>& completion);
    SerialQueue& queue();

    static Attempt attempt(const std::shared_ptr<CatLineWriting>& writer, const QString& instructions,
                           const QString& prompt, const CatLineKind& kind, const CatLineContext& context,
                           double seconds);

    SettingsStore& store_;
    const HistoryStore& history_;
    std::shared_ptr<CatLineWriting> writer_;
    const Calendar& calendar_;
    const Clock& clock_;
    std::unique_ptr<CatLineBook> book_;
    std::set<CatLineKind> inFlight_;
    std::unique_ptr<SettingsObservation> observation_;
    bool aiLinesEnabled_ = false;
    QString catName_;
    int generated_ = 0;
    int rejected_ = 0;
    int failed_ = 0;
    LineTone lineTone_ = LineTone::calm;
    int tasksStarted_ = 0;
    std::optional<QString> firstName_;
    // Tells queued tasks that the service is going; made with the queue, on the first task.
    std::stop_source stopping_;
    std::unique_ptr<SerialQueue> queue_;
};

}  // namespace whiskerly
