/*
 * Builds labels whose text colour is resolved from the widget's place in the window and written
 * into the label's own palette. Construction, colour or lift changes and the events that can alter
 * the surroundings all lead to refreshColor(), which compares before writing. The heading, caption
 * and note classes only choose a font, colour, size policy and accessibility mark on top of that.
 */
#include "Theme/ThemeText.h"

#include "Theme/ThemeAccessibility.h"
#include "Theme/ThemeEnvironment.h"

#include <QEvent>
#include <QGraphicsDropShadowEffect>

namespace whiskerly {

ThemeLabel::ThemeLabel(const QString& text, TextStyle style, ThemeColor color, QWidget* parent)
    : ThemeLabel(text, TextStyles::font(style), color, parent) {}

ThemeLabel::ThemeLabel(const QString& text, const QFont& font, ThemeColor color, QWidget* parent)
    : QLabel(parent), color_(color) {
    // The colour lives in WindowText; inside a button a label would take ButtonText otherwise.
    setForegroundRole(QPalette::WindowText);
    setTextFormat(Qt::PlainText);
    setText(text);
    setFont(font);
    refreshColor();
}

void ThemeLabel::setColor(ThemeColor color) {
    color_ = color;
    refreshColor();
}

bool ThemeLabel::event(QEvent* event) {
    // The environment is complete only once the label sits in its window: look again then.
    const auto type = event->type();
    if (type == ThemeEnvironment::changedEventType() || type == QEvent::ParentChange || type == QEvent::Polish ||
        type == QEvent::Show)
        refreshColor();
    return QLabel::event(event);
}

void ThemeLabel::setLifted(bool lifted) {
    lifted_ = lifted;
    // Removing the effect also deletes it. Turning the lift on needs no step here, because
    // refreshColor() creates the shadow when it finds none.
    if (!lifted) setGraphicsEffect(nullptr);
    refreshColor();
}

void legibleTint(ThemeLabel* label) {
    label->setColor(Theme::accentText);
    label->setLifted(true);
}

// Brings shadow and text in line with the current environment, and may be called any number of
// times. The shadow comes first because the text part can return early, while the lift colour may
// have changed on its own.
void ThemeLabel::refreshColor() {
    if (lifted_) {
        auto* shadow = qobject_cast<QGraphicsDropShadowEffect*>(graphicsEffect());
        if (!shadow) {
            shadow = new QGraphicsDropShadowEffect(this);
            shadow->setBlurRadius(1);
            shadow->setOffset(0, 0.5);
            // The label takes ownership of the shadow and deletes whatever other effect it had.
            setGraphicsEffect(shadow);
        }
        shadow->setColor(Theme::textLift.resolve(this));
    }
    const QColor color = color_.resolve(this);
    // Skips the write only when the label itself set this role. An equal colour that was merely
    // inherited could still change with a parent's palette, so it has to be pinned. Skipping also
    // spares a palette change each time the label is shown or told of a change that doesn't affect
    // it.
    if (palette().isBrushSet(QPalette::Active, QPalette::WindowText) && palette().color(QPalette::WindowText) == color)
        return;
    QPalette p = palette();
    // Without a colour group this sets all of them, so a disabled label keeps the same colour
    // instead of turning grey.
    p.setColor(QPalette::WindowText, color);
    setPalette(p);
}

PageHeader::PageHeader(const QString& title, QWidget* parent)
    : ThemeLabel(title, TextStyles::font(TextStyle::largeTitle, QFont::Bold), Theme::textPrimary, parent) {
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::heading);
}

CardTitle::CardTitle(const QString& text, QWidget* parent)
    : ThemeLabel(text, TextStyle::headline, Theme::textPrimary, parent) {
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    ThemeAccessibility::mark(this, ThemeAccessibility::Kind::heading);
}

CardCaption::CardCaption(const QString& text, QWidget* parent)
    : ThemeLabel(text, TextStyle::caption, Theme::textSecondary, parent) {
    setWordWrap(true);
    // A new policy drops the height-for-width mark word wrap set; without it layouts size the
    // caption from a guessed width: a line too tall when wider, cut when narrower.
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Minimum);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
}

ChartEmptyNote::ChartEmptyNote(const QString& text, QWidget* parent)
    : ThemeLabel(text, TextStyle::subheadline, Theme::textSecondary, parent) {
    setWordWrap(true);
    setAlignment(Qt::AlignCenter);
    setContentsMargins(16, 0, 16, 0);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void setLabelText(QLabel* label, const QString& text) {
    if (label->text() != text) label->setText(text);
}

void setShownIfChanged(QWidget* widget, bool shown) {
    // isHidden() reports the widget's own state, whereas isVisible() is also false when just an
    // ancestor is hidden. Equal values here mean a mismatch: hidden while it should be shown, or
    // the reverse.
    if (widget->isHidden() == shown) widget->setHidden(!shown);
}

}  // namespace whiskerly
