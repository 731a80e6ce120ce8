#pragma once

#include "CatPacks/AppearStyle.h"
#include "Dashboard/HomeScene.h"
#include "Reminders/ReminderKind.h"
#include "Settings/ClockFormat.h"

#include <QString>
#include <QtGlobal>
#include <array>
#include <optional>
#include <variant>

namespace whiskerly {

// The scripted commands a QA tool may send to drive the application, one per line of text.
// Plain values; no executor exists in the application, a tool that carries them out decides
// their effects. Numbers are carried as written: no range is checked.
namespace QACommands {

// Opens the main window on one of `pages`.
struct Page {
    QString name;
    bool operator==(const Page&) const = default;
};
struct Window {
    qint64 width = 0;
    qint64 height = 0;
    bool operator==(const Window&) const = default;
};
struct Appearance {
    AppAppearance appearance = AppAppearance::system;
    bool operator==(const Appearance&) const = default;
};
struct TimeFormat {
    ClockFormat format = ClockFormat::system;
    bool operator==(const TimeFormat&) const = default;
};
struct ReminderGoal {
    ReminderKind kind = ReminderKind::stand;
    qint64 goal = 0;
    bool operator==(const ReminderGoal&) const = default;
};
struct FocusGoal {
    qint64 goal = 0;
    bool operator==(const FocusGoal&) const = default;
};
struct ReduceMotion {
    bool on = false;
    bool operator==(const ReduceMotion&) const = default;
};
struct AppearStyle {
    whiskerly::AppearStyle style = whiskerly::AppearStyle::jump;
    bool operator==(const AppearStyle&) const = default;
};
struct CatLook {
    QString id;
    bool operator==(const CatLook&) const = default;
};
struct HomeScene {
    whiskerly::HomeScene scene = whiskerly::HomeScene::noon;
    bool operator==(const HomeScene&) const = default;
};
struct PauseHours {
    qint64 hours = 0;
    bool operator==(const PauseHours&) const = default;
};
struct CatName {
    QString name;
    bool operator==(const CatName&) const = default;
};
// The three free-text commands: their text has no fixed grammar.
struct Behavior {
    QString text;
    bool operator==(const Behavior&) const = default;
};
struct Clock {
    QString text;
    bool operator==(const Clock&) const = default;
};
struct Simulate {
    QString text;
    bool operator==(const Simulate&) const = default;
};
struct HideCat {
    bool operator==(const HideCat&) const = default;
};
struct ShowCat {
    bool operator==(const ShowCat&) const = default;
};
struct OpenPanel {
    bool operator==(const OpenPanel&) const = default;
};
struct ClosePanel {
    bool operator==(const ClosePanel&) const = default;
};
struct OpenCatMenu {
    bool operator==(const OpenCatMenu&) const = default;
};
struct CloseMenus {
    bool operator==(const CloseMenus&) const = default;
};
// A dump of the application's state.
struct Dump {
    bool operator==(const Dump&) const = default;
};

// The main window's pages in sidebar order, under names of their own: the cat page is "my-cat"
// here, "myCat" as a page identifier.
inline constexpr std::array<const char*, 9> pages{"home",     "my-cat",   "focus",    "reminders", "schedule",
                                                  "desktop",  "activity", "settings", "about"};

}  // namespace QACommands

using QACommand =
    std::variant<QACommands::Page, QACommands::Window, QACommands::Appearance, QACommands::TimeFormat,
                 QACommands::ReminderGoal, QACommands::FocusGoal, QACommands::ReduceMotion, QACommands::AppearStyle,
                 QACommands::CatLook, QACommands::HomeScene, QACommands::PauseHours, QACommands::CatName,
                 QACommands::Behavior, QACommands::Clock, QACommands::Simulate, QACommands::HideCat,
                 QACommands::ShowCat, QACommands::OpenPanel, QACommands::ClosePanel, QACommands::OpenCatMenu,
                 QACommands::CloseMenus, QACommands::Dump>;

namespace QACommands {

// One line: a verb, then after the first space the argument, kept exactly as written (further
// spaces included). Only the space separates; verbs and keywords match exactly, case included.
// Nothing when the line is not a command.
std::optional<QACommand> parse(const QString& line);

}  // namespace QACommands
}  // namespace whiskerly
