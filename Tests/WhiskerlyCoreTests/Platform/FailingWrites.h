#pragma once

#include <QFile>
#include <QString>
#include <QStringList>
#include <QtGlobal>
#include <csignal>
#include <functional>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace whiskerly::testing {

// Lowers (or restores) how large this process may make a file. With SIGXFSZ ignored, a write(2)
// past the limit is cut short and the next one fails with EFBIG, as on a full disk.
inline bool setFileSizeLimit(rlim_t bytes) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) != 0) return false;
    limit.rlim_cur = bytes == RLIM_INFINITY ? limit.rlim_max : bytes;
    return ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

// Runs `body` in a forked child whose files may not grow past `limitBytes` and returns the
// child's answer; the limit never reaches the test process. The body may change the limit.
inline std::string inChildWithFileSizeLimit(rlim_t limitBytes, const std::function<std::string()>& body) {
    int channel[2];
    if (::pipe(channel) != 0) return "<no pipe>";
    const pid_t pid = ::fork();
    if (pid < 0) return "<no fork>";
    if (pid == 0) {
        ::close(channel[0]);
        ::signal(SIGXFSZ, SIG_IGN);
        const std::string answer = setFileSizeLimit(limitBytes) ? body() : "<no limit>";
        ssize_t written = 0;
        while (written < ssize_t(answer.size())) {
            const ssize_t n = ::write(channel[1], answer.data() + written, answer.size() - size_t(written));
            if (n <= 0) break;
            written += n;
        }
        ::_exit(0);  // no test teardown and no atexit handlers in the child
    }
    ::close(channel[1]);
    std::string answer;
    char buffer[512];
    ssize_t n = 0;
    while ((n = ::read(channel[0], buffer, sizeof buffer)) > 0 || (n < 0 && errno == EINTR))
        if (n > 0) answer.append(buffer, size_t(n));
    ::close(channel[0]);
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0 && errno == EINTR) {
    }
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return "<child died> " + answer;
    return answer;
}

inline QByteArray fileBytes(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

// Counts the log messages that contain a text; restores the previous handler when it goes.
// Single-threaded tests only.
class MessageCount {
public:
    explicit MessageCount(QString text) : text_(std::move(text)) {
        current() = this;
        previous_ = qInstallMessageHandler(&MessageCount::handle);
    }
    ~MessageCount() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    MessageCount(const MessageCount&) = delete;
    MessageCount& operator=(const MessageCount&) = delete;

    int count() const { return count_; }

private:
    static MessageCount*& current() {
        static MessageCount* instance = nullptr;
        return instance;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (MessageCount* counter = current(); counter && message.contains(counter->text_)) ++counter->count_;
    }

    QString text_;
    QtMessageHandler previous_ = nullptr;
    int count_ = 0;
};

}  // namespace whiskerly::testing
