#pragma once

#include <QString>
#include <QStringList>
#include <expected>
#include <optional>

namespace whiskerly {

// Whether the application starts when the user logs in. `requiresApproval` never occurs on
// Linux (an autostart entry needs nobody's approval); it stays so that callers can name it.
enum class LoginItemStatus { unavailable, enabled, disabled, requiresApproval };

// The case name, as the diagnostics report shows it.
QString toString(LoginItemStatus status);

// Launch at login through an XDG autostart entry, "<config home>/autostart/mewtide.desktop".
// The choice lives in the autostart folders only; nothing is cached, so an entry changed by
// another program shows at the next call. Main thread only.
class LoginItemController {
public:
    // Where the entries are and what they start. Tests pass folders of their own.
    struct Folders {
        // $XDG_CONFIG_HOME (or ~/.config); empty when there is none.
        QString configHome;
        // $XDG_CONFIG_DIRS (or /etc/xdg), most important first.
        QStringList configDirs;
        // The absolute path of the program the entry starts; empty when unknown.
        QString programPath;
    };

    // The session's folders and this process's executable.
    static Folders standardFolders();

    static inline const QString entryName = QStringLiteral("mewtide.desktop");

    // The resources' Autostart/mewtide.desktop, the template of the entry; empty when there is
    // none, and the entry then has its built-in text.
    static QByteArray installedEntryTemplate();

    explicit LoginItemController(Folders folders = standardFolders(),
                                 QByteArray entryTemplate = installedEntryTemplate());

    // `unavailable` without a program path, with a control character in it, or without a config
    // folder; else `enabled` when the user's entry (or, without one, the first system entry)
    // parses and is neither hidden nor switched off; else `disabled`.
    LoginItemStatus status() const;
    // On: writes the user's entry atomically. Off: removes the user's entry, or hides a system
    // entry with one of the user's own. Unavailable: nothing, and no error. A failure keeps the
    // old file and says why, in words for the user.
    std::expected<void, QString> setEnabled(bool enabled);

    // "<config home>/autostart", the folder that "open Login Items settings" opens; empty
    // without a config folder.
    QString autostartFolder() const;
    QString userEntryPath() const;

private:
    // The first system entry that exists, if any.
    std::optional<QString> systemEntryPath() const;

    Folders folders_;
    QByteArray entryTemplate_;
};

}  // namespace whiskerly
