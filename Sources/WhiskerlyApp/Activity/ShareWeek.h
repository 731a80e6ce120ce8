#pragma once

#include "Activity/ShareFolder.h"
#include "Activity/SocialShareWindow.h"

#include <QElapsedTimer>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <optional>

class QMenu;

namespace whiskerly {

// The one sharing object of the process, owned by the composition root: how many pictures
// were made, the picture presented last, the post text, the private folder the pictures go
// to, and the share window and its More Options menu. Main thread only.
class ShareWeek final : public QObject {
    Q_OBJECT
public:
    struct Services {
        std::function<void()> beep;
        // The path to save a copy at ("Save Image…"); none when cancelled.
        std::function<std::optional<QString>(const QString& suggestedName, QWidget* parent)> askSavePath;
        // A failed save: the system's reason.
        std::function<void(const QString& reason)> saveFailed;
        SocialShareWindow::Services window;
    };

    explicit ShareWeek(Services services, QObject* parent = nullptr);
    ~ShareWeek() override;

    int shares() const { return shares_; }
    // Adds one and answers the new count, the pick of the next picture.
    int addShare() { return ++shares_; }
    const std::optional<QString>& file() const { return file_; }
    const QString& postText() const { return postText_; }
    void setPostText(const QString& text) { postText_ = text; }
    ShareFolder& folder() { return folder_; }

    // No file: a beep, and what was presented before stays. Otherwise makes a fresh share
    // window for it, closing the one before, and shows it on the next turn of the event loop.
    // `pressed`: when the user asked, for the log's "Share window shown in N ms".
    void present(const std::optional<QString>& file, std::optional<QElapsedTimer> pressed = std::nullopt);
    // The picture of `file` as it was drawn, for the next present of that file, so the window
    // need not decode it; forgotten at the end of this turn of the event loop if none comes.
    void handOver(const QString& file, const QImage& drawn);
    // "More Options…": Save Image…, Copy Image, the six sites, Show in Folder.
    QMenu* makeMenu(QWidget* parent);
    void showMenu(QWidget* anchor);
    // "Save Image…": a copy where the user picks.
    void save();
    void copyImage();

    SocialShareWindow* window() const { return window_; }

private:
    Services services_;
    int shares_ = 0;
    std::optional<QString> file_;
    QString postText_;
    ShareFolder folder_;
    QPointer<SocialShareWindow> window_;
    QString handedFile_;
    QImage handed_;
};

}  // namespace whiskerly
