#pragma once

#include "Activity/SocialSite.h"

#include <QDialog>
#include <QImage>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QLabel;
class QPushButton;
class QVBoxLayout;

namespace whiskerly {

class ThemeLabel;
class UserDefaults;

// The small window that sends the week's picture on: Save Image (into a folder the user can
// change, the picture also on the clipboard), the six sites' new-post pages, a hint that
// follows the choices, More Options… and Done. Main thread only.
class SocialShareWindow final : public QDialog {
    Q_OBJECT
public:
    enum class SaveState { notYet, saved, failed };

    struct Services {
        UserDefaults* defaults = nullptr;
        // Puts the picture on the clipboard; false when there was none to put there.
        std::function<bool(const QImage&)> copyImage;
        std::function<void(const QUrl&)> openUrl;
        // Shows the file selected in the file manager, else opens its folder.
        std::function<void(const QString& file)> reveal;
        std::function<void(const QString& folder)> openFolder;
        // A folder picked in the directories-only dialog starting at `start`; none when cancelled.
        std::function<std::optional<QString>(const QString& start, QWidget* parent)> pickFolder;
        std::function<QString()> downloads;
    };

    static inline const QString saveFolderKey = QStringLiteral("shareSaveFolder");

    // `moreOptions` gets the More Options… button; without it there is no such button. `drawn`,
    // the picture as it was drawn for `file`, spares reading the file back; it counts only while
    // the file is there.
    SocialShareWindow(const QString& file, const QString& postText, std::function<void(QWidget*)> moreOptions,
                      Services services, QImage drawn = {}, QWidget* parent = nullptr);
    ~SocialShareWindow() override;

    // "shareSaveFolder" when it names a directory, else Downloads when it exists, else none.
    static std::optional<QString> saveFolder(const UserDefaults* defaults, const QString& downloads);
    // Copies `source` over `destination` through a temporary in the destination's folder; the
    // same file (by path or link) is a success with nothing done.
    static bool saveCopy(const QString& source, const QString& destination);
    // The folder's own name, "Downloads" with none.
    static QString folderName(const std::optional<QString>& folder);

    // What the window knows, for its tests.
    bool hasCard() const { return !card_.isNull(); }
    SaveState saveState() const { return saveState_; }
    std::optional<SocialSite> chosen() const { return chosen_; }
    std::optional<QString> folder() const { return folder_; }
    QString fileName() const { return fileName_; }
    // The hint of step 3 as plain text.
    QString hint() const;

    // Once, when the window has first been painted.
    std::function<void()> onFirstPaint;

    // The buttons' actions.
    void saveImage();
    void changeFolder();
    void openSite(SocialSite site);
    void showInFolder();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString hintHtml() const;
    void refresh();
    QWidget* step(int number, const QString& title, QWidget* content);

    QString file_;
    QString fileName_;
    QString postText_;
    QImage card_;
    Services services_;
    std::function<void(QWidget*)> moreOptions_;
    std::optional<QString> folder_;
    std::optional<SocialSite> chosen_;
    SaveState saveState_ = SaveState::notYet;
    bool copied_ = false;

    QWidget* saveRow_ = nullptr;
    ThemeLabel* saveStatus_ = nullptr;
    QLabel* saveTo_ = nullptr;
    QPushButton* saveButton_ = nullptr;
    QPushButton* changeButton_ = nullptr;
    QLabel* alreadySaved_ = nullptr;
    QLabel* hint_ = nullptr;
};

}  // namespace whiskerly
