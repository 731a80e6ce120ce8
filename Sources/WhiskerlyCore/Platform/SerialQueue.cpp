#include "Platform/SerialQueue.h"

#include <QMutex>
#include <QSemaphore>
#include <QThread>
#include <deque>
#include <utility>

namespace whiskerly {

// The work itself is kept here, not in the thread's event queue, so that it can be dropped;
// each posted event only takes the next job.
struct SerialQueue::Jobs {
    struct Job {
        std::function<void()> work;
        std::function<void()> dropped;
    };
    QMutex mutex;
    std::deque<Job> waiting;
    bool closed = false;

    void runNext() {
        Job job;
        {
            QMutexLocker guard(&mutex);
            if (waiting.empty()) return;
            job = std::move(waiting.front());
            waiting.pop_front();
        }
        if (job.work) job.work();
    }
};

SerialQueue::SerialQueue(const QString& name) : name_(name), jobs_(std::make_shared<Jobs>()) {
    thread_ = new QThread;
    thread_->setObjectName(name);
    worker_ = new QObject;
    worker_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::finished, worker_, &QObject::deleteLater);
    thread_->start();
}

SerialQueue::~SerialQueue() {
    std::deque<Jobs::Job> dropped;
    {
        QMutexLocker guard(&jobs_->mutex);
        jobs_->closed = true;
        dropped.swap(jobs_->waiting);
    }
    // The loop ends after the job in progress; the events still posted find nothing to run.
    thread_->quit();
    thread_->wait();
    delete thread_;
    for (auto& job : dropped)
        if (job.dropped) job.dropped();
}

void SerialQueue::async(std::function<void()> work, std::function<void()> dropped) {
    {
        QMutexLocker guard(&jobs_->mutex);
        if (!jobs_->closed) {
            jobs_->waiting.push_back({std::move(work), std::move(dropped)});
            guard.unlock();
            QMetaObject::invokeMethod(worker_, [jobs = jobs_] { jobs->runNext(); }, Qt::QueuedConnection);
            return;
        }
    }
    // Work handed in while the queue goes away (by its own last job) is dropped at once.
    if (dropped) dropped();
}

void SerialQueue::sync(const std::function<void()>& work) {
    if (isCurrent()) {
        work();
        return;
    }
    QSemaphore done;
    async(
        [&work, &done] {
            work();
            done.release();
        },
        [&done] { done.release(); });
    done.acquire();
}

bool SerialQueue::isCurrent() const { return QThread::currentThread() == thread_; }

}  // namespace whiskerly
