/*
 * Gives marked widgets their own accessible interfaces. Marking stores the kind as a dynamic
 * property and installs one factory; when Qt later asks for a widget's interface, the factory
 * reads that property and builds the matching class. The words of a value are a second property,
 * read afresh at each query, so they can change while the interface lives on.
 */
#include "Theme/ThemeAccessibility.h"

#include <QAbstractSlider>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>
#include <QVariant>
#include <QWidget>

namespace whiskerly::ThemeAccessibility {

namespace {

// The property names are the only link between the public functions and the interfaces, so both
// sides must use these constants.
constexpr char themeAccessibleKind[] = "themeAccessibleKind";
constexpr char themeAccessibleValue[] = "themeAccessibleValue";

class ThemeHeadingAccessible final : public QAccessibleWidget {
public:
    explicit ThemeHeadingAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Heading) {}
    QString text(QAccessible::Text t) const override {
        // An accessible name set on the widget wins; only without one does a label's own text
        // serve as the heading's name.
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            if (const auto* label = qobject_cast<const QLabel*>(widget())) return label->text();
        return QAccessibleWidget::text(t);
    }
};

class ThemeDecorativeAccessible final : public QAccessibleWidget {
public:
    explicit ThemeDecorativeAccessible(QWidget* widget) : QAccessibleWidget(widget, QAccessible::Graphic) {}
    QAccessible::State state() const override {
        QAccessible::State s = QAccessibleWidget::state();
        // Reported as invisible so assistive technologies pass over it, though the widget still
        // shows on screen.
        s.invisible = true;
        return s;
    }
};

// A slider (or other control) that reads its value as words; the number stays reachable
// through the value interface.
class ThemeValueTextAccessible final : public QAccessibleWidget, public QAccessibleValueInterface {
public:
    // A slider keeps its role; every other control marked valueText is announced as a button with
    // a menu.
    explicit ThemeValueTextAccessible(QWidget* widget)
        : QAccessibleWidget(widget, qobject_cast<QAbstractSlider*>(widget) ? QAccessible::Slider
                                                                           : QAccessible::ButtonMenu) {
        // Objects connected to the widget's clicked signal are then reported as controlled by it.
        if (!slider()) addControllingSignal(QStringLiteral("clicked()"));
    }
    QString text(QAccessible::Text t) const override {
        // Empty until setValueText has been called.
        if (t == QAccessible::Value) return widget()->property(themeAccessibleValue).toString();
        return QAccessibleWidget::text(t);
    }
    void* interface_cast(QAccessible::InterfaceType type) override {
        // Only a slider offers the numeric interface. Other controls have no number to give, so
        // they are left with their words.
        if (type == QAccessible::ValueInterface && slider()) return static_cast<QAccessibleValueInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }
    QVariant currentValue() const override { return slider() ? slider()->value() : QVariant(); }
    void setCurrentValue(const QVariant& value) override {
        if (auto* s = slider()) s->setValue(value.toInt());
    }
    QVariant maximumValue() const override { return slider() ? slider()->maximum() : QVariant(); }
    QVariant minimumValue() const override { return slider() ? slider()->minimum() : QVariant(); }
    QVariant minimumStepSize() const override { return slider() ? slider()->singleStep() : QVariant(); }

private:
    QAbstractSlider* slider() const { return qobject_cast<QAbstractSlider*>(widget()); }
};

QAccessibleInterface* themeAccessibleFactory(const QString&, QObject* object) {
    // Qt may ask about objects that are not widgets. A null answer, here and for an unmarked
    // widget, lets Qt go on to its other factories and defaults.
    if (!object || !object->isWidgetType()) return nullptr;
    const QVariant kind = object->property(themeAccessibleKind);
    if (!kind.isValid()) return nullptr;
    auto* widget = static_cast<QWidget*>(object);
    switch (Kind(kind.toInt())) {
    case Kind::heading: return new ThemeHeadingAccessible(widget);
    case Kind::decorative: return new ThemeDecorativeAccessible(widget);
    case Kind::valueText: return new ThemeValueTextAccessible(widget);
    }
    return nullptr;
}

void ensureThemeAccessibleFactory() {
    // The static's initialiser runs at the first call only, so marking many widgets installs the
    // factory once.
    static const bool installed = [] {
        QAccessible::installFactory(themeAccessibleFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace

void mark(QWidget* widget, Kind kind) {
    ensureThemeAccessibleFactory();
    // The factory reads the kind when it creates the interface; an interface that already exists
    // keeps its class.
    widget->setProperty(themeAccessibleKind, int(kind));
}

void setValueText(QWidget* widget, const QString& text) {
    // Unchanged words send no event, so a screen reader does not repeat itself.
    if (widget->property(themeAccessibleValue).toString() == text) return;
    // Stored before the event goes out, because a listener may read the value back while handling
    // it.
    widget->setProperty(themeAccessibleValue, text);
    if (QAccessible::isActive()) {
        QAccessibleValueChangeEvent event(widget, text);
        QAccessible::updateAccessibility(&event);
    }
}

}  // namespace whiskerly::ThemeAccessibility
