/*
 * Builds the week-sharing objects on first use and keeps them, with services that wrap the file
 * dialogs, the clipboard and the desktop's opener. A request enters at shareWeekFile, goes to the
 * kept maker, and ends in the caller's done with a file or none. Makers built here share one
 * ShareWeek and one queue but take their own source for the cat model. Their other sources read
 * the delegate through a QPointer when asked, so they see its current state and fall back to a
 * default once it is gone.
 */
#include "Activity/ShareWeek.h"
#include "Activity/ShareWeekMaker.h"
#include "Activity/WeekSummaries.h"
#include "App/AppDelegate.h"
#include "Focus/FocusController.h"
#include "Platform/FileReveal.h"
#include "Platform/SerialQueue.h"
#include "Reminders/HealthyStatsModel.h"
#include "Settings/CatSettingsViewModel.h"
#include "Theme/ThemeAppearance.h"
#include "Theme/ThemedDialogWindow.h"

#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QDir>
#include <QFileDialog>
#include <QPointer>
#include <QStandardPaths>

namespace whiskerly {

ShareWeek* AppDelegate::shareWeek() {
    if (shareWeek_) return shareWeek_.get();
    ShareWeek::Services services;
    services.askSavePath = [](const QString& name, QWidget* parent) -> std::optional<QString> {
        QFileDialog dialog(parent);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilter(QStringLiteral("PNG image (*.png)"));
        // A name typed without an extension gets this one, so "week" comes back as "week.png".
        dialog.setDefaultSuffix(QStringLiteral("png"));
        dialog.selectFile(name);
        // Cancelling and accepting without a file both answer none, which also keeps constFirst
        // off an empty list.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().constFirst();
    };
    services.saveFailed = [](const QString& reason) {
        ThemedDialogWindow::show({QStringLiteral("empty-state"),
                                  QStringLiteral("Couldn't save the picture"),
                                  reason,
                                  {},
                                  {ThemedDialog::Action(QStringLiteral("Got It"), ThemedDialog::Role::primary)}});
    };
    SocialShareWindow::Services& w = services.window;
    w.defaults = &standardDefaults_;
    w.copyImage = [](const QImage& image) {
        // Refused before the clipboard is touched, so a picture that could not be drawn does not
        // replace what the user copied earlier.
        if (image.isNull()) return false;
        QApplication::clipboard()->setImage(image);
        return true;
    };
    w.openUrl = [](const QUrl& url) { QDesktopServices::openUrl(url); };
    // A path needs fromLocalFile: parsed as a plain URL, a "#" in a folder name would start a
    // fragment.
    w.openFolder = [](const QString& folder) { QDesktopServices::openUrl(QUrl::fromLocalFile(folder)); };
    w.reveal = [](const QString& file) { FileReveal().reveal(file); };
    w.pickFolder = [](const QString& start, QWidget* parent) -> std::optional<QString> {
        QFileDialog dialog(parent, QStringLiteral("Pick where Save Image puts your share card."), start);
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly);
        dialog.setLabelText(QFileDialog::Accept, QStringLiteral("Save Here"));
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return std::nullopt;
        return dialog.selectedFiles().constFirst();
    };
    w.downloads = [] { return QStandardPaths::writableLocation(QStandardPaths::DownloadLocation); };
    // w refers into services, so every hook has to be set through it before this move.
    shareWeek_ = std::make_unique<ShareWeek>(std::move(services));
    return shareWeek_.get();
}

std::unique_ptr<ShareWeekMaker> AppDelegate::makeShareWeekMaker(std::function<CatSettingsViewModel*()> catModel) {
    if (!shareQueue_) shareQueue_ = std::make_unique<SerialQueue>(QStringLiteral("share"));
    QPointer<AppDelegate> self(this);
    ShareWeekMaker::Sources sources;
    sources.ready = [self] { return self && self->focusController_ && self->weekSummaries_; };
    // Repeats the test made by ready, since either object may have gone in between. A missing
    // healthyStats_ does not stop the card; it only counts as a streak of 0.
    sources.content = [self](int pick) -> std::optional<ShareCard::Content> {
        if (!self || !self->focusController_ || !self->weekSummaries_) return std::nullopt;
        const int streak = self->healthyStats_ ? int(self->healthyStats_->streak()) : 0;
        return self->weekSummaries_->shareCard(streak, pick);
    };
    // An empty function and a null model both end as no cat picture, so callers may pass a source
    // that has nothing to offer yet.
    sources.cat = [catModel = std::move(catModel)]() -> std::optional<QImage> {
        CatSettingsViewModel* model = catModel ? catModel() : nullptr;
        return model ? model->shareImage() : std::nullopt;
    };
    sources.dark = [self] {
        return self && self->themeAppearance_ && self->themeAppearance_->effective() == ThemeAppearanceMode::dark;
    };
    sources.now = [self] { return self ? self->clock_.now() : Date{}; };
    sources.calendar = [self] { return self ? self->calendar_ : Calendar::current(); };
    return std::make_unique<ShareWeekMaker>(*shareWeek(), *shareQueue_, std::move(sources));
}

void AppDelegate::shareWeekFile(std::function<void(const std::optional<QString>& file)> done) {
    // The maker is built for the first request only. Its cat source calls catModel() each time, so
    // it uses the same model as the windows and creates it if none exists.
    if (!shareMaker_) {
        QPointer<AppDelegate> self(this);
        shareMaker_ = makeShareWeekMaker([self]() -> CatSettingsViewModel* {
            return self ? self->catModel() : nullptr;
        });
    }
    shareMaker_->make(std::move(done));
}

}  // namespace whiskerly
