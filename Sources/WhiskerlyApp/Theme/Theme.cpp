/*
 * Turns palette entries into concrete colours and builds from them the Qt palette that stock
 * widgets use. A colour asked for against a widget first gets light or dark from that widget's
 * environment, then picks the matching half of the pair. Nothing is cached, so each call reflects
 * the appearance at that moment.
 */
#include "Theme/Theme.h"

#include "Theme/ThemeEnvironment.h"

#include <QPainter>

namespace whiskerly {

namespace {

// Splits 0xRRGGBB into its bytes: 0x37A872 gives 55, 168, 114. The alpha is held between 0 and 1.
QColor themeSRGB(quint32 value, double alpha) {
    QColor color((value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
    color.setAlphaF(float(qBound(0.0, alpha, 1.0)));
    return color;
}

}  // namespace

QColor ThemeColor::resolve(ThemeAppearanceMode mode) const {
    return mode == ThemeAppearanceMode::dark ? themeSRGB(dark, darkAlpha) : themeSRGB(light, lightAlpha);
}

QColor ThemeColor::resolve(const QWidget* widget) const { return resolve(Theme::appearance(widget)); }

namespace Theme {

ThemeColor color(ReminderKind kind) {
    switch (kind) {
    // The order is dark value, dark alpha, light value, light alpha.
    case ReminderKind::stand: return {0x37A872, 1, 0x2E9E68, 1};
    case ReminderKind::stretch: return {0xC25AB4, 1, 0xB0479E, 1};
    case ReminderKind::water: return {0x3A8FE6, 1, 0x2A7FD0, 1};
    }
    return textSecondary;
}

ThemeAppearanceMode appearance(const QWidget* widget) {
    return ThemeEnvironment::isDark(widget) ? ThemeAppearanceMode::dark : ThemeAppearanceMode::light;
}

QColor faded(const ThemeColor& color, const QWidget* widget, double alpha) {
    QColor c = color.resolve(widget);
    // Scales the colour's own alpha instead of replacing it: the light card border at 0.18, faded
    // by 0.5, ends at 0.09.
    c.setAlphaF(static_cast<float>(c.alphaF() * alpha));
    return c;
}

QPalette palette(ThemeAppearanceMode mode) {
    const QColor window = backgroundBottom.resolve(mode);
    const QColor base = cardSolid.resolve(mode);
    const QColor text = textPrimary.opaque().resolve(mode);
    const QColor secondary = textSecondary.opaque().resolve(mode);
    const QColor accentColor = accent.resolve(mode);
    // Built from one colour, the palette derives the roles not set below, such as the light and
    // dark bevel shades, from the window colour.
    QPalette p(window);
    // Both groups get the same colours, so a window looks no different when it loses focus.
    for (auto group : {QPalette::Active, QPalette::Inactive}) {
        p.setColor(group, QPalette::Window, window);
        p.setColor(group, QPalette::WindowText, text);
        p.setColor(group, QPalette::Base, base);
        p.setColor(group, QPalette::AlternateBase, backgroundTop.resolve(mode));
        p.setColor(group, QPalette::Text, text);
        p.setColor(group, QPalette::Button, base);
        p.setColor(group, QPalette::ButtonText, text);
        p.setColor(group, QPalette::ToolTipBase, base);
        p.setColor(group, QPalette::ToolTipText, text);
        p.setColor(group, QPalette::PlaceholderText, secondary);
        p.setColor(group, QPalette::Highlight, accentColor);
        p.setColor(group, QPalette::HighlightedText, onAccent.resolve(mode));
        p.setColor(group, QPalette::Link, accentText.opaque().resolve(mode));
        p.setColor(group, QPalette::LinkVisited, accentText.opaque().resolve(mode));
        p.setColor(group, QPalette::BrightText, warning.resolve(mode));
    }
    // Only the text roles are set for disabled widgets; their other roles keep what the
    // constructor derived.
    p.setColor(QPalette::Disabled, QPalette::WindowText, secondary);
    p.setColor(QPalette::Disabled, QPalette::Text, secondary);
    p.setColor(QPalette::Disabled, QPalette::ButtonText, secondary);
    return p;
}

void drawLiftedText(QPainter& painter, const QRectF& rect, int flags, const QString& text, const QColor& color,
                    const QColor& lift) {
    // A one-point blur approximated by the lift colour spread thinly around the offset copy.
    QColor soft = lift;
    // Each copy is faint because the copies add up: a lift alpha of 0.70 gives about 0.245 a copy,
    // and roughly 0.68 where all four overlap.
    soft.setAlphaF(lift.alphaF() * 0.35f);
    painter.setPen(soft);
    // The four offsets average to half a point straight down, which is the shadow's offset.
    for (const QPointF d : {QPointF(-0.5, 0.5), QPointF(0.5, 0.5), QPointF(0, 0), QPointF(0, 1.0)})
        painter.drawText(rect.translated(d), flags, text);
    // The real text goes last, so it lies crisp over the soft copies.
    painter.setPen(color);
    painter.drawText(rect, flags, text);
}

}  // namespace Theme

}  // namespace whiskerly
