#pragma once

#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <optional>

namespace whiskerly {

// The desktop settings panes the application sends the user to.
enum class SettingsPane { notifications, accessibility };

// Opens a pane of the desktop's own settings program: GNOME's, KDE's or Xfce's, the current
// desktop's first (XDG_CURRENT_DESKTOP), whichever is found on PATH first. Started detached
// with an argument list; no shell is involved. Main thread only.
class SystemSettings {
public:
    struct Launch {
        QString program;  // absolute path
        QStringList arguments;
        bool operator==(const Launch&) const = default;
    };

    // `environment` gives XDG_CURRENT_DESKTOP and PATH, and is the started program's.
    explicit SystemSettings(QProcessEnvironment environment = QProcessEnvironment::systemEnvironment());

    // What `open` would start; nothing when no settings program is installed.
    std::optional<Launch> launchFor(SettingsPane pane) const;
    // False, with a log line, when there is nothing to start or it could not be started.
    bool open(SettingsPane pane) const;

private:
    QProcessEnvironment environment_;
};

QString toString(SettingsPane pane);

}  // namespace whiskerly
