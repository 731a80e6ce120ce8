#pragma once

#include "App/ExitBeforeQuit.h"

#include <QObject>
#include <QString>
#include <functional>

namespace whiskerly {

class AppDelegate;
class UnixSignalWatcher;

// Every request to quit passes here: the menus, SIGTERM, SIGINT and SIGHUP, the end of the
// desktop session (the session manager's Die), the system's shutdown. Each is put to the should-terminate answer; once the
// answer lets the program end, the will-terminate steps run once and the event loop ends with
// exit code 0. Main thread.
class TerminationGate final : public QObject {
    Q_OBJECT
public:
    explicit TerminationGate(QObject* parent = nullptr);
    ~TerminationGate() override;

    // Asked on every request; `terminate` ends the program when the answer is `later`.
    std::function<TerminateReply(std::function<void()> terminate)> shouldTerminate;
    // Runs once, right before the event loop ends.
    std::function<void()> willTerminate;
    // Ends the event loop.
    std::function<void()> exitLoop;

    // The delegate's answers, and its way to ask for a quit.
    void connectTo(AppDelegate& delegate);
    // Both of the below.
    void listenForSystemRequests();
    // SIGTERM, SIGINT and SIGHUP.
    void watchSignals();
    // Any quit event of the Qt application (a `MewtideApplication`), the session manager's Die
    // among them; and the session manager is told not to restart us.
    void watchApplication();

    void requestTermination(const QString& why);
    bool hasTerminated() const { return terminated_; }

private:
    void terminate();

    UnixSignalWatcher* unixSignals_ = nullptr;
    bool terminated_ = false;
};

}  // namespace whiskerly
