#pragma once

#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QObject>
#include <functional>

namespace whiskerly::DBusCall {

// Runs `done` on the main thread once the call has an answer: a reply, an error or a time-out
// (every call ends in one of them). Nothing runs when `context` is gone by then.
template <typename... Types>
void whenFinished(const QDBusPendingReply<Types...>& call, QObject* context,
                  std::function<void(const QDBusPendingReply<Types...>&)> done) {
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         done(QDBusPendingReply<Types...>(*watcher));
                     });
}

inline void whenFinished(const QDBusPendingCall& call, QObject* context,
                         std::function<void(const QDBusPendingCall&)> done) {
    auto* watcher = new QDBusPendingCallWatcher(call, context);
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, context,
                     [watcher, done = std::move(done)] {
                         watcher->deleteLater();
                         done(*watcher);
                     });
}

}  // namespace whiskerly::DBusCall
