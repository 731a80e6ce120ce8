#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QAction;
class QWidget;

namespace whiskerly {

// The application's commands with their keys. Linux desktops have no global menu bar, so the
// keys are shortcuts of our own windows: each window they are attached to answers them while
// it is active. The editing keys stay with the text fields, which handle them themselves.
// Made once at launch. Main thread only.
class MainMenuActions final : public QObject {
    Q_OBJECT
public:
    struct Handlers {
        std::function<void()> openAboutPage;
        std::function<void()> openSettingsPage;
        // Closes our titled windows; the cat stays.
        std::function<void()> hideApplication;
        std::function<void()> quit;
        // None while update checks are not configured.
        std::function<void()> checkForUpdates;
    };

    explicit MainMenuActions(Handlers handlers, QObject* parent = nullptr);
    ~MainMenuActions() override;

    // The keys work in `window` from now on; attaching twice adds nothing.
    void attach(QWidget* window);

    // "Settings…" Ctrl+,  "Hide Mewtide" Ctrl+H  "Quit Mewtide" Ctrl+Q  "Close" Ctrl+W
    // "Minimize" Ctrl+M
    QAction* settings() const { return settings_; }
    QAction* hide() const { return hide_; }
    QAction* quit() const { return quit_; }
    QAction* close() const { return close_; }
    QAction* minimize() const { return minimize_; }
    QList<QAction*> actions() const { return {settings_, hide_, quit_, close_, minimize_}; }

    // Without keys: the about page's and the panel's buttons call these.
    void openAboutPage();
    bool canCheckForUpdates() const { return bool(handlers_.checkForUpdates); }
    void checkForUpdates();

private:
    QAction* make(const QString& title, const QKeySequence& keys, std::function<void()> run);

    Handlers handlers_;
    QAction* settings_;
    QAction* hide_;
    QAction* quit_;
    QAction* close_;
    QAction* minimize_;
    QList<QPointer<QWidget>> windows_;
};

}  // namespace whiskerly
