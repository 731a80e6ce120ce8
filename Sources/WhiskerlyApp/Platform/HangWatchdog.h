#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

typedef struct _GSource GSource;

namespace whiskerly {

class SerialQueue;

// Watches the event loop of the thread that starts it. Each wake of the loop arms a timerfd 2 s
// ahead and each return to waiting disarms it (GLib's check and prepare of a source of ours), so an idle loop costs nothing and no timer runs
// on the watched thread. When the timer fires the loop is stuck: the watchdog looks once a
// second until the loop moves again (or 10 s pass) and then records one hang on the queue
// "Whiskerly.crashes".
class HangWatchdog : public QObject {
    Q_OBJECT
public:
    static constexpr double threshold = 2.0;
    static constexpr double longest = 10.0;

    // `onHang` receives the hang's length in seconds on the queue; the default writes a payload
    // file into `folder`.
    HangWatchdog(QString folder, QString appVersion, QObject* parent = nullptr);
    ~HangWatchdog() override;

    bool start();
    std::function<void(double seconds)> onHang;

    // Every loop turn that keeps the thread from its next wait for longer than `busyReportMs`
    // (off at 0) is passed to `onBusy` on the watched thread, in milliseconds; the default logs
    // "Main thread busy for N ms". For measuring runs: a turn that long is a visible stall.
    double busyReportMs = 0;
    std::function<void(double ms)> onBusy;

    // "2.4 s".
    static QString durationText(double seconds);
    static QByteArray payload(double endUnixSeconds, double seconds, const QString& appVersion);

private:
    void awake();
    void aboutToBlock();
    void run();
    void record(double seconds);

    QString folder_;
    QString version_;
    GSource* source_ = nullptr;
    int timer_ = -1;
    int stop_ = -1;
    std::atomic<bool> stopped_{false};
    std::atomic<quint64> beats_{0};
    std::atomic<qint64> awakeAt_{0};  // monotonic ns of the last wake
    std::atomic<qint64> beatAt_{0};   // monotonic ns of the last wake or wait
    std::unique_ptr<SerialQueue> queue_;
    std::thread thread_;
};

}  // namespace whiskerly
