/*
 * Turns Qt's log output into lists that a test can search while the capture object lives. The
 * constructor publishes the object and installs a static handler, which finds it through that
 * shared pointer and files each message both as a plain line and under its category. Readers take
 * the same mutex as the handler and return copies.
 */
#pragma once

#include <QMutex>
#include <QStringList>
#include <QtGlobal>
#include <utility>
#include <vector>

namespace whiskerly::testing {

// Collects log lines of the running test; restores the previous handler when it goes.
class LogCapture {
public:
    LogCapture() {
        // Published before the handler is installed, so the first message already finds its
        // capture.
        current() = this;
        previous_ = qInstallMessageHandler(&LogCapture::handle);
    }
    ~LogCapture() {
        // The handler goes first, so the pointer is cleared only after messages are routed
        // elsewhere.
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
    // The lines logged under one category, e.g. "Whiskerly.render".
    QStringList linesIn(const QString& category) const {
        QMutexLocker guard(&mutex_);
        QStringList found;
        for (const auto& [lineCategory, line] : categorized_)
            if (lineCategory == category) found.append(line);
        return found;
    }

private:
    static LogCapture*& current() {
        static LogCapture* capture = nullptr;
        return capture;
    }
    static void handle(QtMsgType, const QMessageLogContext& context, const QString& message) {
        if (LogCapture* capture = current()) {
            QMutexLocker guard(&capture->mutex_);
            capture->lines_.append(message);
            capture->categorized_.emplace_back(QString::fromUtf8(context.category ? context.category : ""), message);
        }
    }
    QtMessageHandler previous_ = nullptr;
    mutable QMutex mutex_;
    QStringList lines_;
    std::vector<std::pair<QString, QString>> categorized_;
};

}  // namespace whiskerly::testing
