#include "MainWindow/MainWindowReminderPage.h"

#include "MainWindow/MainWindowModels.h"
#include "Settings/ReminderSettingsView.h"

#include <QImage>

namespace whiskerly {

QWidget* makeReminderSettingsPage(const MainWindowModels& models) {
    if (!models.reminderModel || !models.healthy || !models.clock || !models.calendar) return nullptr;
    ReminderSettingsView::Services services;
    services.model = models.reminderModel;
    services.healthy = models.healthy;
    services.appClock = models.appClock;
    services.clock = models.clock;
    services.calendar = models.calendar;
    services.bubbleArt = models.bubbleArt;
    services.appearance = models.appearance;
    // The user's own cat pictures come with the cat settings model; until then the art files alone.
    services.art = [](ReminderKind) { return QImage(); };
    return new ReminderSettingsView(std::move(services));
}

}  // namespace whiskerly
