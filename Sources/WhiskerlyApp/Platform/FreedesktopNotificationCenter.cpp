/*
 * Posts, replaces and closes desktop notifications over D-Bus and passes the user's clicks back to
 * the program. A post first waits for the server's capabilities, which decide how the body is
 * written, and then calls Notify; the id in the reply goes into serverIDs_ and identifiers_, which
 * mirror each other and must change together. Since replies arrive later, each post carries a
 * ticket in pending_ that shows whether it was removed or superseded meanwhile. Signals are
 * accepted from the current owner of the service name only, and all is forgotten when that owner
 * changes.
 */
#include "Platform/FreedesktopNotificationCenter.h"

#include "Platform/DBusCall.h"
#include "Platform/DBusNameOwner.h"
#include "Platform/Log.h"
#include "dbus_notifications.h"

#include <QCoreApplication>
#include <QDBusMessage>
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QIcon>
#include <QTimer>

namespace whiskerly {

namespace {

const QString interfaceName = QStringLiteral("org.freedesktop.Notifications");

// The message is optional in a D-Bus error; the name alone then has to do.
QString errorText(const QDBusError& error) {
    return error.message().isEmpty() ? error.name() : error.name() + QStringLiteral(": ") + error.message();
}

// The theme's "mewtide" when the icon theme has it; else the absolute path of the program's own
// icon file, installed or in the source tree (a run from the build folder), which servers show
// without a theme; else the name all the same.
QString applicationIcon() {
    const QString name = QStringLiteral("mewtide");
    if (QIcon::hasThemeIcon(name)) return name;
    const QString relative = QStringLiteral("icons/hicolor/scalable/apps/mewtide.svg");
    const QStringList candidates{
        QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("../share/") + relative),
        QStringLiteral(WHISKERLY_INSTALLED_DATA) + QLatin1Char('/') + relative,
        QStringLiteral(WHISKERLY_SOURCE_ICON)};
    for (const QString& candidate : candidates) {
        const QFileInfo file(candidate);
        // The canonical path removes the ".." of the first candidate and resolves links.
        if (file.isFile()) return file.canonicalFilePath();
    }
    return name;
}

QString desktopEntry() {
    const QString name = QGuiApplication::desktopFileName();
    return name.isEmpty() ? QStringLiteral("mewtide") : name;
}

}  // namespace

FreedesktopNotificationCenter::FreedesktopNotificationCenter(QDBusConnection connection, int callTimeoutMs,
                                                             QObject* parent)
    : NotificationCenter(parent), connection_(std::move(connection)) {
    proxy_ = new OrgFreedesktopNotificationsInterface(serviceName, objectPath, connection_, this);
    proxy_->setTimeout(callTimeoutMs);
    owner_ = new DBusNameOwner(connection_, serviceName, this);
    // With the capabilities cleared, the next post asks the new server before it writes a body.
    connect(owner_, &DBusNameOwner::ownerChanged, this, [this] {
        // A new server knows none of the old ids, and may read markup differently.
        serverIDs_.clear();
        identifiers_.clear();
        capabilities_.reset();
    });
    // No sender filter here: the sender is checked against the name's owner in the slots.
    connection_.connect(QString(), objectPath, interfaceName, QStringLiteral("ActionInvoked"), this,
                        SLOT(actionInvoked(QDBusMessage)));
    connection_.connect(QString(), objectPath, interfaceName, QStringLiteral("NotificationClosed"), this,
                        SLOT(notificationClosed(QDBusMessage)));
}

FreedesktopNotificationCenter::~FreedesktopNotificationCenter() {
    connection_.disconnect(QString(), objectPath, interfaceName, QStringLiteral("ActionInvoked"), this,
                           SLOT(actionInvoked(QDBusMessage)));
    connection_.disconnect(QString(), objectPath, interfaceName, QStringLiteral("NotificationClosed"), this,
                           SLOT(notificationClosed(QDBusMessage)));
}

void FreedesktopNotificationCenter::setCategories(std::vector<NotificationCategory> categories) {
    categories_.clear();
    for (auto& category : categories) {
        // Copied before the category that holds it is moved away. When two categories share an
        // identifier, the later one wins.
        const QString id = category.identifier;
        categories_.insert_or_assign(id, std::move(category));
    }
}

// Runs `then` at once when the capabilities are known, otherwise when the query ends. Calls made
// meanwhile join the waiting list, so one query serves them all. After a failure `then` gets false
// and nothing is cached, so the next call asks again.
void FreedesktopNotificationCenter::withCapabilities(std::function<void(bool answered)> then) {
    if (capabilities_) {
        then(true);
        return;
    }
    waitingForCapabilities_.push_back(std::move(then));
    if (waitingForCapabilities_.size() > 1) return;  // a query is already on its way
    DBusCall::whenFinished(proxy_->GetCapabilities(), this, [this](const QDBusPendingReply<QStringList>& reply) {
        if (reply.isValid()) {
            capabilities_ = reply.value();
            // The sender of the reply is the server that owns the name, which is what fromOwner()
            // compares signals with.
            owner_->learnFromReply(reply.reply().service());
        } else {
            qCDebug(Log::notifications) << "no notification service:" << errorText(reply.error());
        }
        // The list is emptied before the callbacks run: one of them may call withCapabilities()
        // again, which would otherwise change the vector during the loop and, finding it not
        // empty, send no query.
        auto waiting = std::exchange(waitingForCapabilities_, {});
        for (auto& then : waiting) then(reply.isValid());
    });
}

void FreedesktopNotificationCenter::checkAvailability(std::function<void(NotificationServiceState)> done) {
    // Asked afresh every time: a service can start or stop at any moment.
    capabilities_.reset();
    // Joins a query that is already on its way instead of sending a second one.
    withCapabilities([done = std::move(done)](bool answered) {
        done(answered ? NotificationServiceState::available : NotificationServiceState::unavailable);
    });
}

void FreedesktopNotificationCenter::add(const QString& identifier, const NotificationContent& content,
                                        std::function<void(std::optional<QString>)> done) {
    // The newest ticket replaces an older one for the same identifier, which makes the reply to
    // the earlier post stale.
    const quint64 ticket = nextTicket_++;
    pending_[identifier] = ticket;
    // Goes on even when the query failed: the Notify call then brings its own error to `done`.
    withCapabilities([this, identifier, content, ticket, done = std::move(done)](bool) mutable {
        notify(identifier, content, ticket, std::move(done));
    });
}

void FreedesktopNotificationCenter::notify(const QString& identifier, const NotificationContent& content,
                                           quint64 ticket, std::function<void(std::optional<QString>)> done) {
    // Without a known answer the body is escaped: showing "&amp;" is better than running markup.
    const bool readsMarkup = !capabilities_ || capabilities_->contains(QStringLiteral("body-markup"));
    // With markup, "a < b" is sent as "a &lt; b", which the server shows as written.
    const QString body = readsMarkup ? content.body.toHtmlEscaped() : content.body;

    QStringList actions;
    if (const auto category = categories_.find(content.categoryIdentifier);
        !content.categoryIdentifier.isEmpty() && category != categories_.end()) {
        // The protocol wants one flat list, with each action's key followed by its label.
        for (const auto& action : category->second.actions) actions << action.identifier << action.title;
    }
    // Urgency must travel as a byte, hence the uchar; a plain int would be sent with another D-Bus
    // type.
    QVariantMap hints{{QStringLiteral("desktop-entry"), desktopEntry()},
                      {QStringLiteral("urgency"), QVariant::fromValue(uchar(1))}};
    const QString icon = applicationIcon();
    // A theme name is no path and goes only into the icon argument of Notify.
    if (icon.startsWith(QLatin1Char('/'))) hints.insert(QStringLiteral("image-path"), icon);
    if (content.playsSound)
        hints.insert(QStringLiteral("sound-name"), QStringLiteral("message-new-instant"));
    else
        hints.insert(QStringLiteral("suppress-sound"), true);

    const auto known = serverIDs_.find(identifier);
    // An id of 0 asks for a new notification; any other replaces the one with that id in place.
    const uint replaces = known == serverIDs_.end() ? 0 : known->second;
    // As the last argument, 0 means that the notification does not expire and -1 leaves the time
    // to the server.
    const auto call = proxy_->Notify(QCoreApplication::applicationName(), replaces, icon,
                                     content.title, body, actions, hints, content.staysUntilRemoved ? 0 : -1);
    DBusCall::whenFinished(call, this, [this, identifier, ticket, done = std::move(done)](
                                           const QDBusPendingReply<uint>& reply) {
        const auto pending = pending_.find(identifier);
        // If "a" is posted with ticket 1 and again with ticket 2, the first reply finds 2 here and
        // is not current. After remove() it finds no entry at all.
        const bool current = pending != pending_.end() && pending->second == ticket;
        if (current) pending_.erase(pending);
        // An earlier notification under this identifier keeps its ids, since the failed post did
        // not replace it.
        if (!reply.isValid()) {
            done(errorText(reply.error()));
            return;
        }
        owner_->learnFromReply(reply.reply().service());
        const uint id = reply.value();
        // A stale reply may name an id still in use: when two posts both replace id 7, both
        // replies say 7, and closing it for the first would take down the notification the second
        // updates. Hence only an id that is not in identifiers_ is closed.
        if (!current) {
            // Removed or posted again while this post was on its way.
            if (identifiers_.find(id) == identifiers_.end()) close(id);
        } else {
            // The server gave a new id instead of replacing, so the old notification is closed to
            // leave one per identifier. forget() must come before the new id is stored, because it
            // erases the entry of this identifier.
            if (const auto old = serverIDs_.find(identifier); old != serverIDs_.end() && old->second != id) {
                close(old->second);
                forget(old->second);
            }
            serverIDs_[identifier] = id;
            identifiers_[id] = identifier;
        }
        // Reports that the server took the post, even if it has been superseded or removed since.
        done(std::nullopt);
    });
}

void FreedesktopNotificationCenter::remove(const QStringList& identifiers) {
    for (const QString& identifier : identifiers) {
        // Makes the reply to a post still on its way stale, so that its notification is closed on
        // arrival.
        pending_.erase(identifier);
        const auto known = serverIDs_.find(identifier);
        if (known == serverIDs_.end()) continue;
        // Copied because forget() erases the entry that `known` points to.
        const uint id = known->second;
        forget(id);
        close(id);
    }
}

void FreedesktopNotificationCenter::removeAll() {
    pending_.clear();
    // Both maps are empty before the first close call goes out, so later signals about these ids
    // find nothing.
    const auto ids = std::exchange(identifiers_, {});
    serverIDs_.clear();
    for (const auto& [id, identifier] : ids) close(id);
}

std::optional<uint> FreedesktopNotificationCenter::serverID(const QString& identifier) const {
    const auto known = serverIDs_.find(identifier);
    if (known == serverIDs_.end()) return std::nullopt;
    return known->second;
}

// Does not wait for the answer. A failure is only logged, as our maps no longer depend on it.
void FreedesktopNotificationCenter::close(uint serverID) {
    DBusCall::whenFinished(QDBusPendingCall(proxy_->CloseNotification(serverID)), this,
                           [serverID](const QDBusPendingCall& call) {
                               if (call.isError())
                                   qCDebug(Log::notifications) << "closing notification" << serverID
                                                               << "failed:" << errorText(call.error());
                           });
}

// Drops an id from both maps and ignores one that is not known. The identifier is read from
// `known`, so that entry has to be erased last.
void FreedesktopNotificationCenter::forget(uint serverID) {
    const auto known = identifiers_.find(serverID);
    if (known == identifiers_.end()) return;
    serverIDs_.erase(known->second);
    identifiers_.erase(known);
}

bool FreedesktopNotificationCenter::fromOwner(const QDBusMessage& message) const {
    if (owner_->isOwner(message.service())) return true;
    qCInfo(Log::notifications) << "ignoring" << message.member() << "from" << message.service()
                               << "which does not own" << serviceName;
    return false;
}

void FreedesktopNotificationCenter::actionInvoked(const QDBusMessage& message) {
    // The signature is checked first, which guarantees that both arguments exist with the expected
    // types.
    if (message.signature() != QLatin1String("us") || !fromOwner(message)) return;
    const QVariantList args = message.arguments();
    const auto known = identifiers_.find(args.at(0).toUInt());
    if (known == identifiers_.end()) return;  // not one of ours
    // A copy, since the response handler may remove the notification and with it the map entry.
    const QString identifier = known->second;
    const QString action = args.at(1).toString();
    // Calls a copy, so a handler may replace onResponse while it runs. The ids stay known until
    // the server reports the notification closed.
    if (auto respond = onResponse) respond(identifier, action);
}

// Only the id is used, not the reason that follows it. A later post under the same identifier then
// starts a new notification.
void FreedesktopNotificationCenter::notificationClosed(const QDBusMessage& message) {
    if (message.signature() != QLatin1String("uu") || !fromOwner(message)) return;
    forget(message.arguments().at(0).toUInt());
}

}  // namespace whiskerly
