/*
 * Picks the presenter that stands between the application and the desktop by looking at the bus
 * once, and turns authorization states and occurrence ids into text.
 */
#include "Reminders/NotificationPresenting.h"

#include "Platform/FreedesktopNotificationCenter.h"
#include "Reminders/UnavailableNotificationPresenter.h"
#include "Reminders/UserNotificationPresenter.h"

#include <QDBusConnection>

namespace whiskerly {

QString toString(NotificationAuthorization authorization) {
    switch (authorization) {
    case NotificationAuthorization::unavailable: return QStringLiteral("unavailable");
    case NotificationAuthorization::notDetermined: return QStringLiteral("notDetermined");
    case NotificationAuthorization::denied: return QStringLiteral("denied");
    case NotificationAuthorization::authorized: return QStringLiteral("authorized");
    }
    // Reached only by a value outside the enumerators, such as one made by a cast; the answer is
    // then a null string.
    return {};
}

QString notificationIdentifier(const QUuid& occurrenceID) {
    return occurrenceID.toString(QUuid::WithoutBraces).toUpper();
}

std::unique_ptr<NotificationPresenting> makeNotificationPresenter(QDBusConnection bus, std::function<QString()> catName,
                                                                  QObject* parent) {
    // The choice holds for the life of the presenter: a bus that connects or drops afterwards does
    // not swap it.
    if (!bus.isConnected()) return std::make_unique<UnavailableNotificationPresenter>(parent);
    return std::make_unique<UserNotificationPresenter>(new FreedesktopNotificationCenter(bus),
                                                       NotificationTitle{std::move(catName)}, parent);
}

}  // namespace whiskerly
