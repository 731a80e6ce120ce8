/*
 * Gives tests a D-Bus object tree that answers from tables, along with the structured types its
 * replies can carry. A test fills the tables, publishes one or more paths on a connection, and
 * each incoming call is then looked up by path, interface and member. registerFakeAtspiTypes has
 * to run before a reference or a box goes over the bus, because QtDBus finds the stream operators
 * through that registration.
 */
#pragma once

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QStringList>
#include <functional>
#include <map>
#include <optional>

namespace whiskerly::testing {

// An accessible's reference, (so) on the bus.
struct FakeAtspiRef {
    QString service;
    QDBusObjectPath path;
};
// An element's extents, (iiii) on the bus.
struct FakeAtspiBox {
    int x = 0, y = 0, w = 0, h = 0;
};

// The begin and end calls make the two values one struct. Without them they would be written as
// two separate values and the signature would no longer be (so).
inline QDBusArgument& operator<<(QDBusArgument& argument, const FakeAtspiRef& ref) {
    argument.beginStructure();
    argument << ref.service << ref.path;
    argument.endStructure();
    return argument;
}
inline const QDBusArgument& operator>>(const QDBusArgument& argument, FakeAtspiRef& ref) {
    argument.beginStructure();
    argument >> ref.service >> ref.path;
    argument.endStructure();
    return argument;
}
inline QDBusArgument& operator<<(QDBusArgument& argument, const FakeAtspiBox& box) {
    argument.beginStructure();
    argument << box.x << box.y << box.w << box.h;
    argument.endStructure();
    return argument;
}
// Has to read the fields in the order the writer above puts them. All four are ints, so a swapped
// pair would go unnoticed by the type system.
inline const QDBusArgument& operator>>(const QDBusArgument& argument, FakeAtspiBox& box) {
    argument.beginStructure();
    argument >> box.x >> box.y >> box.w >> box.h;
    argument.endStructure();
    return argument;
}

}  // namespace whiskerly::testing

// The macro specialises a Qt template and must stand at global scope, which is why the namespace
// is closed before it and opened again after it.
Q_DECLARE_METATYPE(whiskerly::testing::FakeAtspiRef)
Q_DECLARE_METATYPE(whiskerly::testing::FakeAtspiBox)

namespace whiskerly::testing {

inline void registerFakeAtspiTypes() {
    qDBusRegisterMetaType<FakeAtspiRef>();
    // A list needs its own registration to travel as an array of structs; registering the element
    // type alone does not cover it.
    qDBusRegisterMetaType<QList<FakeAtspiRef>>();
    qDBusRegisterMetaType<FakeAtspiBox>();
}

// Objects answering by hand: a handler per "path interface.member", and property values per
// "path interface.property" for Properties.Get. A handler that returns nothing sends no reply,
// as a hung program would. Every call is recorded.
class FakeDBusTree : public QDBusVirtualObject {
public:
    using Handler = std::function<std::optional<QVariantList>(const QDBusMessage&)>;
    // Keys join the path and the full member name with one space: path /a with x.Y.Z gives "/a
    // x.Y.Z". The member handed to method() must therefore include its interface, and a second
    // entry under the same key replaces the first.
    std::map<QString, Handler> methods;
    std::map<QString, QVariant> properties;
    // Filled before any lookup, so it also holds calls that were answered with an error or not at
    // all.
    QStringList calls;

    void method(const QString& path, const QString& member, Handler handler) { methods[path + u' ' + member] = std::move(handler); }
    void property(const QString& path, const QString& name, QVariant value) { properties[path + u' ' + name] = std::move(value); }

    // Stops at the first path that cannot be registered and leaves the earlier ones in place. Each
    // path is registered for itself only, so child objects have to be listed too.
    bool publish(QDBusConnection connection, const QStringList& paths) {
        connection_ = connection;
        for (const QString& path : paths)
            if (!connection.registerVirtualObject(path, this)) return false;
        return true;
    }
    QDBusConnection& connection() { return connection_; }

    QString introspect(const QString&) const override { return {}; }
    // Returns true on every path, even when no reply was sent. Returning false would make QtDBus
    // answer with an error of its own, and a call meant to hang would end at once.
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
        const QString member = message.interface() + u'.' + message.member();
        calls << message.path() + u' ' + member;
        // A Get with two arguments is served from the properties table alone, so a handler stored
        // for that member would not be reached by it.
        if (member == QLatin1String("org.freedesktop.DBus.Properties.Get") && message.arguments().size() == 2) {
            const QString key = message.path() + u' ' + message.arguments().at(0).toString() + u'.' +
                                message.arguments().at(1).toString();
            const auto found = properties.find(key);
            if (found == properties.end()) {
                connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                                         QStringLiteral("no such property")));
                return true;
            }
            // Get is declared to return a variant. The QDBusVariant wrapper keeps that signature;
            // without it the bare value type would be sent.
            connection.send(message.createReply(QVariant::fromValue(QDBusVariant(found->second))));
            return true;
        }
        const auto found = methods.find(message.path() + u' ' + member);
        if (found == methods.end()) {
            connection.send(message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.UnknownMethod"),
                                                     QStringLiteral("no such method")));
            return true;
        }
        // An empty list still sends a reply, one without values; only nullopt leaves the caller
        // waiting.
        if (const auto reply = found->second(message)) connection.send(message.createReply(*reply));
        return true;
    }

private:
    QDBusConnection connection_{QStringLiteral("unset")};
};

inline QVariant fakeAtspiRef(const QString& service, const QString& path) {
    return QVariant::fromValue(FakeAtspiRef{service, QDBusObjectPath(path)});
}
inline QVariant fakeAtspiRefs(const QList<FakeAtspiRef>& refs) { return QVariant::fromValue(refs); }
inline QVariant fakeAtspiBox(int x, int y, int w, int h) { return QVariant::fromValue(FakeAtspiBox{x, y, w, h}); }

}  // namespace whiskerly::testing
