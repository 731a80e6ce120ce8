#pragma once

#include "Platform/ShortcutsTool.h"

#include <QFile>
#include <QMutex>
#include <QThread>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace whiskerly::testing {

// A commands folder in memory. The test keeps `state()` to script answers and read what ran
// after the tool itself has been handed over; runs happen on the caller's queue thread.
class FakeShortcutsTool final : public ShortcutsTool {
public:
    struct Call {
        QStringList arguments;
        QString input;  // the first line of the --input-path file at the time of the run
        std::optional<QFile::Permissions> inputPermissions;
        QString inputPath;
    };

    struct State {
        QMutex lock;
        std::vector<QString> installed;
        // The answer to "list"; none lists `installed`.
        std::optional<std::optional<ToolRun>> listAnswer;
        // The answer to each "run"; unset answers (0, "", false).
        std::function<std::optional<ToolRun>(const QStringList&)> runAnswer;
        std::vector<Call> calls;
        // While set, a run blocks until it is cleared or the run is stopped.
        bool hang = false;
        int hanging = 0;
        // install() adds the name to `installed` unless this is set.
        bool installFails = false;
        std::vector<QString> installedFrom;

        std::vector<Call> snapshot() {
            QMutexLocker guard(&lock);
            return calls;
        }
        std::vector<QStringList> runs() {
            QMutexLocker guard(&lock);
            std::vector<QStringList> found;
            for (const Call& call : calls)
                if (call.arguments.value(0) == u"run") found.push_back(call.arguments);
            return found;
        }
        void setHang(bool value) {
            QMutexLocker guard(&lock);
            hang = value;
        }
        int hangingRuns() {
            QMutexLocker guard(&lock);
            return hanging;
        }
    };

    explicit FakeShortcutsTool(std::shared_ptr<State> state = std::make_shared<State>()) : state_(std::move(state)) {}
    std::shared_ptr<State> state() const { return state_; }

    std::optional<ToolRun> run(const QStringList& arguments, std::stop_token stop) override {
        Call call{arguments, {}, {}, {}};
        const qsizetype inputAt = arguments.indexOf(QStringLiteral("--input-path"));
        if (inputAt >= 0 && inputAt + 1 < arguments.size()) {
            call.inputPath = arguments[inputAt + 1];
            QFile file(call.inputPath);
            if (file.open(QIODevice::ReadOnly)) {
                call.input = QString::fromUtf8(file.readLine()).trimmed();
                call.inputPermissions = file.permissions();
            }
        }
        QMutexLocker guard(&state_->lock);
        state_->calls.push_back(call);
        if (state_->hang) {
            ++state_->hanging;
            while (state_->hang && !stop.stop_requested()) {
                guard.unlock();
                QThread::msleep(5);
                guard.relock();
            }
            --state_->hanging;
            if (stop.stop_requested()) return ToolRun{-1, {}, true};
        }
        if (arguments.value(0) == u"list") {
            if (state_->listAnswer) return *state_->listAnswer;
            return ToolRun{0, QStringList(state_->installed.begin(), state_->installed.end()).join(u'\n'), false};
        }
        if (state_->runAnswer) {
            auto answer = state_->runAnswer;
            guard.unlock();
            return answer(arguments);
        }
        return ToolRun{0, {}, false};
    }

    std::optional<QString> install(const QString& source, const QString& name) override {
        QMutexLocker guard(&state_->lock);
        state_->installedFrom.push_back(source);
        if (state_->installFails) return std::nullopt;
        state_->installed.push_back(name);
        return name;
    }

private:
    std::shared_ptr<State> state_;
};

}  // namespace whiskerly::testing
