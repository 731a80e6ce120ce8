/*
 * Builds the Reminders page from the shared models and gives it a function that fetches a picture
 * for a kind of break. The function looks the cat up when called, so a change of look needs no new
 * page.
 */
#include "MainWindow/MainWindowReminderPage.h"

#include "MainWindow/MainWindowModels.h"
#include "Settings/CatSettingsViewModel.h"
#include "Settings/ReminderSettingsView.h"

#include <QImage>
#include <QPointer>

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
    // The chosen look's own frame of each break's clip; the art files when it has none.
    QPointer<CatSettingsViewModel> cat(models.catModel);
    // Stand maps to "idle", stretch to "stretch" and the remaining kinds to "drink". A null image
    // is the answer when the cat's model is gone or has no such pose.
    services.art = [cat](ReminderKind kind) {
        if (!cat) return QImage();
        const QString clip = kind == ReminderKind::stand     ? QStringLiteral("idle")
                             : kind == ReminderKind::stretch ? QStringLiteral("stretch")
                                                             : QStringLiteral("drink");
        return cat->poseImage(cat->shownCatID().value_or(QString()), clip, 0.5).value_or(QImage());
    };
    return new ReminderSettingsView(std::move(services));
}

}  // namespace whiskerly
