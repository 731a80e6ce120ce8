#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QThread;

namespace whiskerly {

// One worker thread, named, that runs submitted work in order. Results go back to the main
// thread with QMetaObject::invokeMethod(context, fn, Qt::QueuedConnection).
//
// Going away never waits for queued work: the job running at that moment may finish, the rest
// is dropped, so quitting costs at most one job whatever was queued.
class SerialQueue {
public:
    explicit SerialQueue(const QString& name);
    // Drops the queued work (running each one's `dropped`, on this thread), waits for the job
    // in progress, then stops the thread.
    ~SerialQueue();
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    // `dropped` stands in for `work` when the queue goes first: a caller promised an answer
    // can still give one.
    void async(std::function<void()> work, std::function<void()> dropped = {});
    // Runs `work` on the queue and waits for it (tests and shutdown only).
    void sync(const std::function<void()>& work);
    QString name() const { return name_; }
    bool isCurrent() const;

private:
    struct Jobs;

    QString name_;
    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;
    std::shared_ptr<Jobs> jobs_;
};

}  // namespace whiskerly
