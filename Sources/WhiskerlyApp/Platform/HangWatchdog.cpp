/*
 * Detects stalls of a thread's event loop by timing how long it stays away from its wait. awake()
 * and aboutToBlock() run on the watched thread, called from a GLib source or the dispatcher's
 * signals, and share their times with the watchdog thread through atomics and a timerfd. run()
 * sleeps on that timer, measures the stall once it fires and passes it to record(), which moves
 * the callback or file writing to a serial queue. The descriptors and the queue must exist before
 * the thread starts, and must outlive it.
 */
#include "Platform/HangWatchdog.h"

#include "Diagnostics/CrashPayloads.h"
#include "Platform/IsoDate.h"
#include "Platform/Log.h"
#include "Platform/SerialQueue.h"

#include <QAbstractEventDispatcher>
#include <QCoreApplication>
#include <QDateTime>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QThread>
#include <cmath>
#include <glib.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/timerfd.h>
#include <time.h>
#include <unistd.h>

namespace whiskerly {

namespace {

// A source of the highest priority that is never ready: GLib calls its prepare before every wait
// and its check right after, the two moments Qt's own signals do not mark exactly.
struct LoopSource {
    // Must stay the first member: GLib hands back a GSource pointer, which the callbacks cast to
    // LoopSource.
    GSource source;
    HangWatchdog* watchdog;
};

// The same clock as the timerfd, so setting the wall clock neither fakes nor hides a stall.
// Seconds are widened to 64 bits before multiplying.
qint64 monotonicNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return qint64(t.tv_sec) * 1000000000 + t.tv_nsec;
}

}  // namespace

HangWatchdog::HangWatchdog(QString folder, QString appVersion, QObject* parent)
    : QObject(parent), folder_(std::move(folder)), version_(std::move(appVersion)) {}

HangWatchdog::~HangWatchdog() {
    // Detached first, so that the loop can no longer call into an object being destroyed; the
    // unref gives back the reference from g_source_new.
    if (source_) {
        g_source_destroy(source_);
        g_source_unref(source_);
    }
    // The eventfd is never read, so it stays readable and ends whichever of run()'s two polls
    // comes next. The queue and the descriptors go after the join because the thread uses them
    // until then.
    if (stop_ >= 0) {
        const quint64 one = 1;
        [[maybe_unused]] const ssize_t n = ::write(stop_, &one, sizeof one);
    }
    if (thread_.joinable()) thread_.join();
    queue_.reset();
    if (timer_ >= 0) ::close(timer_);
    if (stop_ >= 0) ::close(stop_);
}

bool HangWatchdog::start() {
    // Call this on the object's own thread: the dispatcher is that of the object's thread, but the
    // GLib context below is looked up for the calling one.
    auto* dispatcher = QAbstractEventDispatcher::instance(thread());
    if (!dispatcher || timer_ >= 0) return false;
    timer_ = timerfd_create(CLOCK_MONOTONIC, TFD_CLOEXEC);
    stop_ = eventfd(0, EFD_CLOEXEC);
    if (timer_ < 0 || stop_ < 0) {
        qCWarning(Log::diagnostics) << "Hang watchdog unavailable:" << strerror(errno);
        return false;
    }
    queue_ = std::make_unique<SerialQueue>(QStringLiteral("Whiskerly.crashes"));
    if (GMainContext* context = g_main_context_get_thread_default() ? g_main_context_get_thread_default()
                                                                    : g_main_context_default();
        dispatcher->inherits("QEventDispatcherGlib") && context) {
        // Static because GLib keeps a pointer to this table for as long as the source lives.
        static GSourceFuncs funcs{};
        funcs.prepare = [](GSource* s, gint* timeout) -> gboolean {
            *timeout = -1;
            reinterpret_cast<LoopSource*>(s)->watchdog->aboutToBlock();
            return FALSE;
        };
        funcs.check = [](GSource* s) -> gboolean {
            reinterpret_cast<LoopSource*>(s)->watchdog->awake();
            return FALSE;
        };
        funcs.dispatch = [](GSource*, GSourceFunc, gpointer) -> gboolean { return TRUE; };
        source_ = g_source_new(&funcs, sizeof(LoopSource));
        reinterpret_cast<LoopSource*>(source_)->watchdog = this;
        // GLib may skip less urgent sources in a turn where a more urgent one is ready; the lowest
        // number keeps this one visited.
        g_source_set_priority(source_, G_MININT);
        g_source_set_name(source_, "Whiskerly.hangs");
        g_source_attach(source_, context);
    } else {
        // Other dispatchers: their own signals, which miss the work done right after a wait.
        connect(dispatcher, &QAbstractEventDispatcher::awake, this, &HangWatchdog::awake, Qt::DirectConnection);
        connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, &HangWatchdog::aboutToBlock,
                Qt::DirectConnection);
    }
    // Quitting tears down without a running loop: that is no hang.
    if (QCoreApplication::instance())
        connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, this, [this] {
            // Set before disarming, so that a later wake returns early and cannot arm the timer
            // again.
            stopped_.store(true);
            const itimerspec off{};
            timerfd_settime(timer_, 0, &off, nullptr);
        });
    // Counts the present turn as a wake, since none was seen for it: a loop not waiting within 2 s
    // of here is already a stall.
    awake();
    thread_ = std::thread([this] { run(); });
    return true;
}

// Arms a one-shot expiry that replaces the one pending. The times are stored before the counter is
// raised with release order, so whoever sees the new count with acquire order also sees times at
// least that new.
void HangWatchdog::awake() {
    if (stopped_.load(std::memory_order_relaxed)) return;
    const qint64 now = monotonicNs();
    awakeAt_.store(now, std::memory_order_relaxed);
    beatAt_.store(now, std::memory_order_relaxed);
    beats_.fetch_add(1, std::memory_order_release);
    itimerspec spec{};
    spec.it_value.tv_sec = static_cast<time_t>(threshold);
    timerfd_settime(timer_, 0, &spec, nullptr);
}

void HangWatchdog::aboutToBlock() {
    const qint64 now = monotonicNs();
    if (busyReportMs > 0 && !stopped_.load(std::memory_order_relaxed)) {
        // Nanoseconds to milliseconds: a wake at 100 ms and a wait at 130 ms give 30, reported if
        // busyReportMs is 16.
        const double busy = double(now - awakeAt_.load(std::memory_order_relaxed)) / 1e6;
        if (busy > busyReportMs) {
            if (onBusy) onBusy(busy);
            else qCInfo(Log::performance).noquote() << QStringLiteral("Main thread busy for %1 ms").arg(busy, 0, 'f', 1);
        }
    }
    // awakeAt_ is left alone, so the difference between the two is the length of the turn that
    // just ended.
    beatAt_.store(now, std::memory_order_relaxed);
    beats_.fetch_add(1, std::memory_order_release);
    const itimerspec off{};
    timerfd_settime(timer_, 0, &off, nullptr);
}

void HangWatchdog::run() {
    // Linux allows thread names of 15 characters, which this one uses up; a longer name would be
    // refused.
    pthread_setname_np(pthread_self(), "Whiskerly.hangs");
    for (;;) {
        pollfd fds[2] = {{timer_, POLLIN, 0}, {stop_, POLLIN, 0}};
        if (::poll(fds, 2, -1) < 0) {
            if (errno == EINTR) continue;
            return;
        }
        if (fds[1].revents) return;
        if (!(fds[0].revents & POLLIN)) continue;
        quint64 expirations = 0;
        if (::read(timer_, &expirations, sizeof expirations) != sizeof expirations) continue;

        // The count that stands for the stuck turn; any later beat changes it and so shows that
        // the loop moved.
        const quint64 stuckAt = beats_.load(std::memory_order_acquire);
        const qint64 startedAt = awakeAt_.load(std::memory_order_relaxed);
        bool recorded = false;
        for (;;) {
            pollfd stop{stop_, POLLIN, 0};
            // Doubles as the one-second pause between looks, cut short when the destructor writes
            // to the eventfd.
            if (::poll(&stop, 1, 1000) > 0) return;
            const bool moved = beats_.load(std::memory_order_acquire) != stuckAt;
            // With a wake at 0 s, the timer fires at 2 s. If the loop's next beat comes at 2.4 s,
            // the look at 3 s records 2.4. If it stays stuck, the look at about 10 s records that
            // length, and the looks go on without a second record until it moves.
            const double seconds = double((moved ? beatAt_.load(std::memory_order_relaxed) : monotonicNs()) -
                                          startedAt) / 1e9;
            // A wake that raced the expiry is no hang: only a stall past the threshold counts.
            if (!recorded && seconds >= threshold && (moved || seconds >= longest)) {
                record(seconds);
                recorded = true;
            }
            if (moved) break;
        }
    }
}

void HangWatchdog::record(double seconds) {
    // Taken here, not on the queue, so that waiting work there does not shift the end time.
    const double endUnix = double(QDateTime::currentSecsSinceEpoch());
    queue_->async([this, seconds, endUnix] {
        if (onHang) {
            onHang(seconds);
            return;
        }
        CrashPayloads::save(folder_, {{Date::fromUnixSeconds(endUnix), payload(endUnix, seconds, version_)}});
    });
}

// Rounds to a tenth: 2.36 becomes 23.6, then 24, then "2.4 s".
QString HangWatchdog::durationText(double seconds) {
    return QString::number(std::round(seconds * 10) / 10, 'f', 1) + QStringLiteral(" s");
}

QByteArray HangWatchdog::payload(double endUnixSeconds, double seconds, const QString& appVersion) {
    const QJsonObject meta{{QStringLiteral("hangDuration"), durationText(seconds)},
                           {QStringLiteral("appVersion"), appVersion}};
    const QJsonObject hang{{QStringLiteral("diagnosticMetaData"), meta}};
    const QJsonObject root{{QStringLiteral("timeStampEnd"), IsoDate::write(Date::fromUnixSeconds(endUnixSeconds))},
                           {QStringLiteral("hangDiagnostics"), QJsonArray{hang}}};
    return QJsonDocument(root).toJson(QJsonDocument::Indented);
}

}  // namespace whiskerly
