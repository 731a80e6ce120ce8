/*
 * Hands spoken text to Qt's accessibility layer by two routes. With a window, a property marks the
 * widget so that the factory gives it a notification interface, and the texts become its name and
 * description. Without one, the text goes out as an event of its own.
 */
#include "Platform/AccessibilityAnnouncer.h"

#include "Platform/Log.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QWidget>

namespace whiskerly {

namespace {

constexpr char announcedWindowProperty[] = "whiskerlyAnnouncedWindow";

class AnnouncedWindowAccessible final : public QAccessibleWidget {
public:
    explicit AnnouncedWindowAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Notification) {}
};

// Null lets Qt try its other factories, so unmarked widgets keep their usual interface. The widget
// test makes the cast below valid.
QAccessibleInterface* announcedWindowFactory(const QString&, QObject* object) {
    if (!object || !object->isWidgetType() || !object->property(announcedWindowProperty).toBool()) return nullptr;
    return new AnnouncedWindowAccessible(static_cast<QWidget*>(object));
}

void ensureAnnouncedWindowFactory() {
    // The static runs once, so later announcements do not install the factory again.
    static const bool installed = [] {
        QAccessible::installFactory(announcedWindowFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

void AccessibilityAnnouncer::announce(QWidget* window, const QString& label, const QString& text) {
    if (!window) return announce(text);
    qCDebug(Log::render).noquote() << "Announcing" << Log::priv(text);
    ensureAnnouncedWindowFactory();
    // Set before anything asks for the window's interface, which Qt then keeps.
    window->setProperty(announcedWindowProperty, true);
    window->setAccessibleName(label);
    window->setAccessibleDescription(text);
    // A window already on screen gets no new show of its own, so one is reported after the texts
    // are in place.
    if (window->isVisible()) {
        QAccessibleEvent shown(window, QAccessible::ObjectShow);
        QAccessible::updateAccessibility(&shown);
    }
}

void AccessibilityAnnouncer::announce(const QString& text) {
    qCDebug(Log::render).noquote() << "Announcing" << Log::priv(text);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QAccessibleAnnouncementEvent event(qApp, text);
    event.setPoliteness(QAccessible::AnnouncementPoliteness::Assertive);
    QAccessible::updateAccessibility(&event);
#endif
}

}  // namespace whiskerly
