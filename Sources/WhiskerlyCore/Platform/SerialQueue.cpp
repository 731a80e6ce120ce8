#include "Platform/SerialQueue.h"

#include <QThread>

namespace whiskerly {

SerialQueue::SerialQueue(const QString& name) : name_(name) {
    thread_ = new QThread;
    thread_->setObjectName(name);
    worker_ = new QObject;
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

SerialQueue::~SerialQueue() {
    // Queued behind the work already submitted, so that work still runs.
    QThread* thread = thread_;
    QMetaObject::invokeMethod(worker_, [thread] { thread->quit(); }, Qt::QueuedConnection);
    thread_->wait();
    delete thread_;
}

void SerialQueue::async(std::function<void()> work) {
    QMetaObject::invokeMethod(worker_, std::move(work), Qt::QueuedConnection);
}

void SerialQueue::sync(const std::function<void()>& work) {
    if (isCurrent()) {
        work();
        return;
    }
    QMetaObject::invokeMethod(worker_, work, Qt::BlockingQueuedConnection);
}

bool SerialQueue::isCurrent() const { return QThread::currentThread() == thread_; }

}  // namespace whiskerly
