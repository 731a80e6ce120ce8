/*
 * Keeps the last reading of a power source and reports only differences: the source's signal and
 * the start both lead to refresh, which compares before it calls back.
 */
#include "Desktop/PowerMonitor.h"

#include <QCoreApplication>
#include <QPointer>
#include <QThread>

namespace whiskerly {

PowerMonitor::PowerMonitor(PowerSource* source, QObject* parent) : QObject(parent), source_(source) {
    source_->setParent(this);
    connect(source_, &PowerSource::changed, this, &PowerMonitor::refresh);
}

PowerMonitor::~PowerMonitor() { stop(); }

void PowerMonitor::start() {
    if (started_) return;
    started_ = true;
    source_->start();
    refresh();
}

void PowerMonitor::stop() {
    if (!started_) return;
    started_ = false;
    source_->stop();
}

void PowerMonitor::refresh() {
    if (QThread::currentThread() != thread()) {
        // Queued, so the caller does not wait; the guarded pointer covers a monitor destroyed
        // meanwhile.
        QMetaObject::invokeMethod(this, [self = QPointer<PowerMonitor>(this)] {
            if (self) self->refresh();
        }, Qt::QueuedConnection);
        return;
    }
    const PowerReading next = source_->reading();
    if (next == reading_) return;
    // Stored first, so the callback sees the new values.
    reading_ = next;
    if (onChange) onChange();
}

}  // namespace whiskerly
