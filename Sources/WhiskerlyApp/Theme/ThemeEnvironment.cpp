/*
 * Resolves inherited settings by walking from a widget up its parents and then to the application,
 * stopping at the first that holds the key. The typed readers all go through value() and add their
 * own fallback. The two setters store first and notify afterwards, so a handler that looks a value
 * up during the event already sees the new one.
 */
#include "Theme/ThemeEnvironment.h"

#include <QApplication>
#include <QWidget>
#include <algorithm>

namespace whiskerly::ThemeEnvironment {

namespace {

// sendEvent() runs handlers at once, parent before children. A widget's own handler runs before
// its children are listed, but a child's handler must not add or remove siblings during the loop.
void themeTellSubtree(QWidget* widget) {
    QEvent event(changedEventType());
    QCoreApplication::sendEvent(widget, &event);
    widget->update();
    for (QObject* child : widget->children())
        if (child->isWidgetType()) themeTellSubtree(static_cast<QWidget*>(child));
}

}  // namespace

QEvent::Type changedEventType() {
    static const auto type = QEvent::Type(QEvent::registerEventType());
    return type;
}

QVariant value(const QWidget* widget, const char* key) {
    // The keys are only ever dynamic properties. `property()` first searches the class's
    // declared ones by name, which for every ancestor of every widget painted was most of what
    // a theme lookup cost; the dynamic names are a short list, empty on most widgets.
    const auto own = [key](const QObject* object) {
        const QList<QByteArray> names = object->dynamicPropertyNames();
        return std::any_of(names.cbegin(), names.cend(), [key](const QByteArray& name) { return name == key; });
    };
    for (const QWidget* w = widget; w; w = w->parentWidget())
        if (own(w)) return w->property(key);
    const QObject* application = QCoreApplication::instance();
    return application && own(application) ? application->property(key) : QVariant();
}

void set(QWidget* widget, const char* key, const QVariant& value) {
    if (!widget) return;
    // An invalid value removes the dynamic property, so later lookups fall through to the
    // ancestors again.
    widget->setProperty(key, value);
    themeTellSubtree(widget);
}

void setForApplication(const char* key, const QVariant& value) {
    if (!QCoreApplication::instance()) return;
    QCoreApplication::instance()->setProperty(key, value);
    // A dialog with a parent is also a top-level widget, so it can be told twice; handlers must
    // tolerate repeats.
    for (QWidget* top : QApplication::topLevelWidgets()) themeTellSubtree(top);
}

bool flag(const QWidget* widget, const char* key, bool fallback) {
    const QVariant found = value(widget, key);
    // Testing validity keeps an explicit false: false on a widget beats true on the application.
    return found.isValid() ? found.toBool() : fallback;
}

bool isDark(const QWidget* widget) { return value(widget, appearance).toString() == dark; }
bool reducesMotion(const QWidget* widget) { return flag(widget, reduceMotion, false); }
bool reducesTransparency(const QWidget* widget) { return flag(widget, reduceTransparency, false); }
bool isCardOverArt(const QWidget* widget) { return flag(widget, cardOverArt, false); }

double pageWidth(const QWidget* widget) {
    const QVariant found = value(widget, pageContentWidth);
    bool ok = false;
    const double width = found.toDouble(&ok);
    // A value that doesn't convert to a number gives 1000, but a stored 0 is returned as 0.
    return found.isValid() && ok ? width : 1000.0;
}

std::optional<QString> spotlightOf(const QWidget* widget) {
    const QVariant found = value(widget, spotlight);
    if (!found.isValid() || found.isNull()) return std::nullopt;
    return found.toString();
}

bool isAdaptiveStackWide(const QWidget* widget) { return flag(widget, adaptiveStackIsWide, true); }

}  // namespace whiskerly::ThemeEnvironment
