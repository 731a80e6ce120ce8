#pragma once

#include <QObject>
#include <csignal>
#include <initializer_list>

class QSocketNotifier;

namespace whiskerly {

// Turns Unix signals into a Qt signal on the main thread (the self-pipe pattern: the handler
// only writes a byte; all work happens in the event loop).
class UnixSignalWatcher : public QObject {
    Q_OBJECT
public:
    explicit UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent = nullptr);
    ~UnixSignalWatcher() override;

Q_SIGNALS:
    void received(int signalNumber);

private:
    static void handle(int signalNumber);
    void readPending();

    QSocketNotifier* notifier_ = nullptr;
};

}  // namespace whiskerly
