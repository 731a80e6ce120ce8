#pragma once

#include <QWidget>

namespace whiskerly {

class AppSettingsViewModel;
class LoginItemSection;

// The last step: three tips, opening at login (switched at once, not through the draft) and
// where to report a problem.
class WelcomeDoneStep final : public QWidget {
    Q_OBJECT
public:
    explicit WelcomeDoneStep(AppSettingsViewModel& appModel, QWidget* parent = nullptr);

    LoginItemSection* login() const { return login_; }

    static inline const QString reportText = QStringLiteral(
        "Something not right? Use Report a Problem in Settings. Nothing is sent until you press Send.");

private:
    LoginItemSection* login_;
};

}  // namespace whiskerly
