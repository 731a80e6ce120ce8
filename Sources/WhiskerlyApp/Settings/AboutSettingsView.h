#pragma once

#include "Theme/ArrowPopover.h"

#include <QPointer>
#include <QString>
#include <QUrl>
#include <QWidget>
#include <functional>
#include <optional>

class QAbstractButton;

namespace whiskerly {

class AppSettingsViewModel;

// The About page: who the application is, its version and copyright, the reading windows,
// a manual update check, the help link, the privacy note and the system requirement.
class AboutSettingsView final : public QWidget {
    Q_OBJECT
public:
    static inline const QString requirement =
        QStringLiteral("Requires an X11 or XWayland session with a compositing manager.");

    struct Environment {
        std::function<void()> showWhatsNew;
        std::function<void()> showAcknowledgments;
        // "WKSupportURL" as configured.
        std::optional<QString> supportURL;
        // Whether this build downloads cats from a configured catalogue.
        bool catDownloads = false;
        std::function<bool(const QUrl&)> openUrl;
        std::function<int()> currentYear;
    };

    // `model` may be null: then no update check is offered.
    AboutSettingsView(AppSettingsViewModel* model, Environment environment, QWidget* parent = nullptr);
    ~AboutSettingsView() override;

    QAbstractButton* updateButton() const { return update_; }
    QAbstractButton* supportButton() const { return support_; }
    QAbstractButton* privacyButton() const { return privacy_; }
    QAbstractButton* creditButton() const { return credit_; }
    // The story popover while `showingInspiration`, the privacy popover while `showingPrivacy`.
    ArrowPopover* inspirationPopover() const { return inspiration_; }
    ArrowPopover* privacyPopover() const { return privacyPopover_; }
    bool showingInspiration() const { return inspiration_ != nullptr; }
    bool showingPrivacy() const { return privacyPopover_ != nullptr; }
    QString copyrightText() const;
    QString versionText() const;

private:
    void togglePrivacy();
    void toggleInspiration();
    void toggle(QPointer<ArrowPopover>& popover, QAbstractButton* anchor, const std::function<QWidget*()>& content);

    AppSettingsViewModel* model_;
    Environment environment_;
    QAbstractButton* update_ = nullptr;
    QAbstractButton* support_ = nullptr;
    QAbstractButton* privacy_ = nullptr;
    QAbstractButton* credit_ = nullptr;
    QPointer<ArrowPopover> inspiration_;
    QPointer<ArrowPopover> privacyPopover_;
};

}  // namespace whiskerly
