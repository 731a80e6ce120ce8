#pragma once

class QWidget;

namespace whiskerly {

struct MainWindowModels;

// The Reminders page, or null while a model it needs is missing.
QWidget* makeReminderSettingsPage(const MainWindowModels& models);

}  // namespace whiskerly
