#pragma once

#include "Focus/FocusHistoryStore.h"
#include "Reminders/HistoryStore.h"

#include <QApplication>
#include <QByteArray>
#include <algorithm>
#include <vector>

namespace whiskerly::bench {

// The widgets need an application object; one offscreen one serves every benchmark of a program.
inline QApplication& offscreenApplication(const char* programName) {
    static QByteArray name(programName);
    static int argc = 1;
    static char* argv[] = {name.data(), nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication app(argc, argv);
    return app;
}

// Focus sessions held in memory, in the order appended.
class MemoryFocusSessions final : public FocusHistoryStore {
public:
    std::vector<FocusSession> all;
    bool append(const FocusSession& s) override {
        all.push_back(s);
        return true;
    }
    std::vector<FocusSession> sessions(Date since) const override {
        std::vector<FocusSession> found;
        for (const auto& s : all)
            if (s.end >= since) found.push_back(s);
        return found;
    }
    bool clear() override {
        all.clear();
        return true;
    }
    bool prune(Date) override { return true; }
};

// Reminder events held in memory, newest first, as the history gives them.
class MemoryReminderEvents final : public HistoryStore {
public:
    std::vector<ReminderEvent> newestFirst;
    bool append(const ReminderEvent& e) override {
        newestFirst.insert(newestFirst.begin(), e);
        return true;
    }
    std::vector<ReminderEvent> recent(int limit) const override {
        return {newestFirst.begin(), newestFirst.begin() + std::min<std::ptrdiff_t>(limit, std::ssize(newestFirst))};
    }
    bool clear() override {
        newestFirst.clear();
        return true;
    }
    void prune(Date) override {}
};

}  // namespace whiskerly::bench
