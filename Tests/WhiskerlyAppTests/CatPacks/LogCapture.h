#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>

namespace whiskerly::testing {

// Collects log lines of the running test; restores the previous handler when it goes.
class LogCapture {
public:
    LogCapture() {
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        qInstallMessageHandler(previous_);
        current() = nullptr;
    }
    QStringList lines() const {
        QMutexLocker guard(&mutex_);
        return lines_;
    }
    bool contains(const QString& text) const {
        for (const auto& line : lines())
            if (line.contains(text)) return true;
        return false;
    }

private:
    static LogCapture*& current() {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext&, const QString& message) {
        if (LogCapture* capture = current()) {
            QMutexLocker guard(&capture->mutex_);
            capture->lines_.append(message);
        }
    }
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
};

}  // namespace whiskerly::testing
