#pragma once

#include <QEvent>
#include <QString>
#include <QVariant>
#include <optional>

class QObject;
class QWidget;

namespace whiskerly {

// Values a widget inherits from where it sits: dynamic properties looked up on the widget, its
// ancestors, then the application. Setting one tells the widget and all its descendants
// through a `ThemeEnvironment::changedEventType()` event and repaints them.
namespace ThemeEnvironment {

// "dark" or "light"; anything else reads as light.
inline constexpr char appearance[] = "appearance";
inline constexpr char reduceMotion[] = "reduceMotion";
inline constexpr char reduceTransparency[] = "reduceTransparency";
inline constexpr char cardOverArt[] = "cardOverArt";
// Points; 1000 when nothing sets it.
inline constexpr char pageContentWidth[] = "pageContentWidth";
// The identifier the window points at; absent when none.
inline constexpr char spotlight[] = "spotlight";
// True outside any adaptive stack.
inline constexpr char adaptiveStackIsWide[] = "adaptiveStackIsWide";

inline const QString dark = QStringLiteral("dark");
inline const QString light = QStringLiteral("light");

// The value for `widget`: its own, an ancestor's, the application's, or invalid.
QVariant value(const QWidget* widget, const char* key);
// Sets (or, with an invalid value, clears) `key` on `widget` and tells its subtree.
void set(QWidget* widget, const char* key, const QVariant& value);
// Sets `key` on the application and tells every widget.
void setForApplication(const char* key, const QVariant& value);

QEvent::Type changedEventType();

bool flag(const QWidget* widget, const char* key, bool fallback);
bool isDark(const QWidget* widget);
bool reducesMotion(const QWidget* widget);
bool reducesTransparency(const QWidget* widget);
bool isCardOverArt(const QWidget* widget);
double pageWidth(const QWidget* widget);
std::optional<QString> spotlightOf(const QWidget* widget);
bool isAdaptiveStackWide(const QWidget* widget);

}  // namespace ThemeEnvironment

}  // namespace whiskerly
