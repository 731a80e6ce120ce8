/*
 * Creates the application's keyed commands and hands them to whichever windows ask for them. The
 * constructor builds five actions through make; attach adds the same five to a window, so a single
 * trigger connection per action serves all windows. Settings, hide and quit go out through the
 * caller's handlers, while close and minimize act directly on the active window.
 */
#include "App/MainMenuActions.h"

#include <QAction>
#include <QApplication>
#include <QWidget>

namespace whiskerly {

namespace {

// The window the key was pressed in.
QWidget* activeWindow() { return QApplication::activeWindow(); }

}  // namespace

MainMenuActions::MainMenuActions(Handlers handlers, QObject* parent) : QObject(parent), handlers_(std::move(handlers)) {
    settings_ = make(QStringLiteral("Settings…"), QKeySequence(Qt::CTRL | Qt::Key_Comma), [this] {
        // The handler is looked up when the key is pressed, and an unset one makes the command do
        // nothing.
        if (handlers_.openSettingsPage) handlers_.openSettingsPage();
    });
    hide_ = make(QStringLiteral("Hide Mewtide"), QKeySequence(Qt::CTRL | Qt::Key_H), [this] {
        if (handlers_.hideApplication) handlers_.hideApplication();
    });
    quit_ = make(QStringLiteral("Quit Mewtide"), QKeySequence(Qt::CTRL | Qt::Key_Q), [this] {
        if (handlers_.quit) handlers_.quit();
    });
    close_ = make(QStringLiteral("Close"), QKeySequence(Qt::CTRL | Qt::Key_W), [] {
        if (QWidget* window = activeWindow()) window->close();
    });
    minimize_ = make(QStringLiteral("Minimize"), QKeySequence(Qt::CTRL | Qt::Key_M), [] {
        if (QWidget* window = activeWindow()) window->showMinimized();
    });
}

MainMenuActions::~MainMenuActions() {
    // Windows may be destroyed first; their pointers are then null and are skipped.
    for (const QPointer<QWidget>& window : windows_)
        if (window)
            for (QAction* action : actions()) window->removeAction(action);
}

QAction* MainMenuActions::make(const QString& title, const QKeySequence& keys, std::function<void()> run) {
    auto* action = new QAction(title, this);
    action->setShortcut(keys);
    // The window's own, so that a key pressed in another program's window stays there.
    action->setShortcutContext(Qt::WindowShortcut);
    connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
    return action;
}

void MainMenuActions::attach(QWidget* window) {
    if (!window) return;
    // A destroyed window leaves a null entry, so a new window at the same address is not mistaken
    // for it.
    for (const QPointer<QWidget>& attached : windows_)
        if (attached == window) return;
    windows_.append(window);
    window->addActions(actions());
}

void MainMenuActions::openAboutPage() {
    if (handlers_.openAboutPage) handlers_.openAboutPage();
}

void MainMenuActions::checkForUpdates() {
    if (handlers_.checkForUpdates) handlers_.checkForUpdates();
}

}  // namespace whiskerly
