#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace whiskerly {

struct NotificationAction {
    QString identifier;
    QString title;
    bool operator==(const NotificationAction&) const = default;
};

// A named set of buttons; a notification names its category to get them.
struct NotificationCategory {
    QString identifier;
    std::vector<NotificationAction> actions;
    bool operator==(const NotificationCategory&) const = default;
};

struct NotificationContent {
    QString title;
    // Plain text; the layer escapes it for servers that read markup.
    QString body;
    bool playsSound = false;
    // Empty: no buttons.
    QString categoryIdentifier;
    // Stays up until removed (or closed by the user) instead of expiring after a while.
    bool staysUntilRemoved = false;
    bool operator==(const NotificationContent&) const = default;
};

enum class NotificationServiceState { unavailable, available };

// The desktop's notification service. Notifications are known by our own text identifiers;
// posting again under an identifier replaces that notification. Every answer arrives on the
// main thread, and every call with a completion gets exactly one answer while the layer exists.
class NotificationCenter : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~NotificationCenter() override = default;

    virtual void setCategories(std::vector<NotificationCategory> categories) = 0;
    // Whether a notification service answers now.
    virtual void checkAvailability(std::function<void(NotificationServiceState)> done) = 0;
    // `done` gets nothing on success, or the reason of the failure.
    virtual void add(const QString& identifier, const NotificationContent& content,
                     std::function<void(std::optional<QString> error)> done) = 0;
    virtual void remove(const QStringList& identifiers) = 0;
    // Every notification this process posted.
    virtual void removeAll() = 0;

    // The user chose an action on one of our notifications: (identifier, action identifier).
    std::function<void(const QString&, const QString&)> onResponse;
};

}  // namespace whiskerly
