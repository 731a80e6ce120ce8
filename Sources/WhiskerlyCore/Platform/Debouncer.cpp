/*
 * Builds a debouncer on single-shot Qt timers. A replaced call's timer still fires, but finds its
 * flag set and skips the work.
 */
#include "Platform/Debouncer.h"

#include <QCoreApplication>
#include <QTimer>
#include <cmath>

namespace whiskerly {

Debouncer<MainQueueWorkItem> makeMainQueueDebouncer(double delaySeconds) {
    const int delayMs = int(std::lround(std::max(0.0, delaySeconds) * 1000.0));
    return Debouncer<MainQueueWorkItem>(
        [delayMs](std::function<void()> work) {
            MainQueueWorkItem item;
            // The closure shares the flag with the returned item, so cancelling through the item
            // reaches it.
            QTimer::singleShot(delayMs, Qt::PreciseTimer, QCoreApplication::instance(),
                               [cancelled = item.cancelled, work = std::move(work)] {
                                   if (!*cancelled) work();
                               });
            return item;
        },
        [](const MainQueueWorkItem& item) { *item.cancelled = true; });
}

}  // namespace whiskerly
