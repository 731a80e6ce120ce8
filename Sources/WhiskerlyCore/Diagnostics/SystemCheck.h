#pragma once

#include "Lines/AILineAvailability.h"

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

namespace whiskerly::SystemCheck {

inline const QString requirementsLine =
    QStringLiteral("Needs an X11 or XWayland session and a compositing manager.");
inline constexpr int voiceCommandsTotal = 7;

enum class Permission { allowed, notAsked, off, unavailable };
enum class ShortcutsState { installed, missing, unknown };
enum class LoginItem { on, off, needsApproval, unavailable };
// `welcome`: later steps ask for the permissions; `settings`: everywhere else.
enum class Context { welcome, settings };
enum class Status { ready, limited, later, unsupported };
enum class Fix {
    accessibilitySettings,
    notificationSettings,
    focusPage,
    appleIntelligenceSettings,
    loginItemSettings,
    voiceCommands,
    siriSettings
};
enum class RowID { macOS, chip, accessibility, notifications, doNotDisturb, aiLines, loginItem, voiceCommands };

inline constexpr std::array<RowID, 8> allRowIDs{RowID::macOS,        RowID::chip,          RowID::accessibility,
                                                RowID::notifications, RowID::doNotDisturb, RowID::aiLines,
                                                RowID::loginItem,    RowID::voiceCommands};

QString toString(RowID id);
QString toString(Status status);
QString buttonTitle(Fix fix);

struct Row {
    RowID id = RowID::macOS;
    QString title;
    bool required = false;
    Status status = Status::ready;
    QString detail;
    std::optional<Fix> fix;

    bool operator==(const Row&) const = default;
};

// What the running desktop offers. The two required rows are the session the overlay cat needs
// (X11, or XWayland on a Wayland desktop) and a compositing manager for its see-through window.
struct Facts {
    QString session;             // "X11", "XWayland", or Qt's platform name
    bool sessionUsable = false;  // the xcb platform is in use
    bool compositing = false;
    bool accessibility = false;
    Permission notifications = Permission::unavailable;
    ShortcutsState dndShortcuts = ShortcutsState::unknown;
    AILineAvailability aiLines = AILineAvailability::unknown;
    LoginItem loginItem = LoginItem::unavailable;
    std::optional<int> voiceCommandsAdded;
    // Linux has no assistant switch; kept so a desktop that has one can report it.
    std::optional<bool> siriEnabled;

    bool operator==(const Facts&) const = default;
};

// Always eight rows, in allRowIDs order. `accessibilityPath` names where the desktop turns the
// assistive technologies on (AccessPermission::path()).
std::vector<Row> rows(const Facts& facts, Context context, const QString& accessibilityPath);
QString summary(const std::vector<Row>& rows);
// "<title>: <status>" per row.
QStringList diagnosticsLines(const std::vector<Row>& rows);

}  // namespace whiskerly::SystemCheck
