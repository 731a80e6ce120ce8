#pragma once

#include "Reminders/ReminderKind.h"

#include <QColor>
#include <QPalette>
#include <QtGlobal>

class QWidget;

namespace whiskerly {

enum class ThemeAppearanceMode { light, dark };

// One palette colour: an sRGB value with its opacity for each appearance. The top byte of the
// 32-bit values is ignored.
struct ThemeColor {
    quint32 dark = 0;
    double darkAlpha = 1;
    quint32 light = 0;
    double lightAlpha = 1;

    QColor resolve(ThemeAppearanceMode mode) const;
    // Against the widget's appearance (ThemeEnvironment); light when it is unknown.
    QColor resolve(const QWidget* widget) const;
    // The same pair at full opacity.
    ThemeColor opaque() const { return {dark, 1, light, 1}; }

    bool operator==(const ThemeColor&) const = default;
};

// The palette every window, card and chart draws with; resolved at drawing time.
namespace Theme {

inline constexpr ThemeColor backgroundTop{0x2A1E3A, 1, 0xFFF6EC, 1};
inline constexpr ThemeColor backgroundBottom{0x141B2E, 1, 0xF8E3CF, 1};
inline constexpr ThemeColor card{0xFFFFFF, 0.07, 0xFFFFFF, 0.72};
inline constexpr ThemeColor cardOverArt{0xFFFFFF, 0.07, 0xFFFFFF, 0.40};
inline constexpr ThemeColor cardSolid{0x2B2740, 1, 0xFFFFFF, 1};
inline constexpr ThemeColor cardBorder{0xFFFFFF, 0.10, 0xE8823C, 0.18};
inline constexpr ThemeColor accent{0xF2994A, 1, 0xE8823C, 1};
inline constexpr ThemeColor onAccent{0x2A1E3A, 1, 0x2A1E3A, 1};
inline constexpr ThemeColor accentText{0xF2994A, 1, 0xB55615, 1};
inline constexpr ThemeColor textLift{0x000000, 0.45, 0xFFFFFF, 0.70};
inline constexpr ThemeColor warning{0xFF8A80, 1, 0xB3261E, 1};
inline constexpr ThemeColor textPrimary{0xF6EEE6, 1, 0x3B302B, 1};
inline constexpr ThemeColor textSecondary{0xC9BFD6, 1, 0x6E5E54, 1};
inline constexpr ThemeColor success{0x7FD88A, 1, 0x2E7D32, 1};
inline constexpr ThemeColor pet{0xF07AA8, 1, 0xD1457E, 1};
// The heart of the About page's credit, the desktop's usual red.
inline constexpr ThemeColor heart{0xFF453A, 1, 0xFF3B30, 1};
inline constexpr ThemeColor quietIcon{0x9A93A6, 1, 0x7A726E, 1};
inline constexpr ThemeColor feelings{0x8FB3E8, 1, 0x4A72B8, 1};
inline constexpr ThemeColor level{0xA35BF0, 1, 0x8B3FD9, 1};

ThemeColor color(ReminderKind kind);

// The widget's appearance (ThemeEnvironment); light when it is unknown.
ThemeAppearanceMode appearance(const QWidget* widget);
inline QColor resolve(const ThemeColor& color, const QWidget* widget) { return color.resolve(widget); }
// `color` against the widget's appearance, its opacity scaled by `alpha` (0 to 1).
QColor faded(const ThemeColor& color, const QWidget* widget, double alpha);

// A Qt palette in the theme's colours, for the stock widgets and text views.
QPalette palette(ThemeAppearanceMode mode);

// The soft shadow under small text over gradients and pictures: radius 1, 0.5 down.
void drawLiftedText(class QPainter& painter, const QRectF& rect, int flags, const QString& text, const QColor& color,
                    const QColor& lift);

}  // namespace Theme

}  // namespace whiskerly
