/*
 * Carries a Unix signal from its handler into the Qt event loop. The handler writes the signal
 * number as one byte into one end of a socket pair, and a notifier on the other end reads it and
 * emits it as a Qt signal.
 */
#include "App/UnixSignalWatcher.h"

#include <QSocketNotifier>
#include <sys/socket.h>
#include <unistd.h>

namespace whiskerly {

namespace {
// Process-wide because a signal handler receives no object pointer; -1 means the pair does not
// exist yet.
int pipeFds[2] = {-1, -1};
}

UnixSignalWatcher::UnixSignalWatcher(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent) {
    // Without a socket pair no handler is installed, so the signals keep their previous behaviour.
    if (pipeFds[0] < 0 && ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, pipeFds) != 0) return;
    notifier_ = new QSocketNotifier(pipeFds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &UnixSignalWatcher::readPending);
    for (int number : signalNumbers) {
        struct sigaction action {};
        action.sa_handler = &UnixSignalWatcher::handle;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(number, &action, nullptr);
    }
}

UnixSignalWatcher::~UnixSignalWatcher() = default;

void UnixSignalWatcher::handle(int signalNumber) {
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    [[maybe_unused]] auto written = ::write(pipeFds[0], &byte, 1);
}

void UnixSignalWatcher::readPending() {
    unsigned char byte = 0;
    if (::read(pipeFds[1], &byte, 1) == 1) Q_EMIT received(int(byte));
}

}  // namespace whiskerly
