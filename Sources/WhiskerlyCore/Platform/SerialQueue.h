#pragma once

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

class QThread;

namespace whiskerly {

// One worker thread, named, that runs submitted work in order. Results go back to the main
// thread with QMetaObject::invokeMethod(context, fn, Qt::QueuedConnection).
class SerialQueue {
public:
    explicit SerialQueue(const QString& name);
    ~SerialQueue();  // finishes the work already queued, then stops the thread
    SerialQueue(const SerialQueue&) = delete;
    SerialQueue& operator=(const SerialQueue&) = delete;

    void async(std::function<void()> work);
    // Runs `work` on the queue and waits for it (tests and shutdown only).
    void sync(const std::function<void()>& work);
    QString name() const { return name_; }
    bool isCurrent() const;

private:
    QString name_;
    QThread* thread_ = nullptr;
    QObject* worker_ = nullptr;
};

}  // namespace whiskerly
