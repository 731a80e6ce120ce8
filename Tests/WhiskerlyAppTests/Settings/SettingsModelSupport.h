#pragma once

#include "Platform/AccessibilityProbe.h"
#include "Platform/UserDefaults.h"
#include "Settings/UserDefaultsPreferencesRepository.h"

#include <QMetaMethod>
#include <QObject>
#include <QSignalSpy>
#include <map>
#include <memory>
#include <vector>

namespace whiskerly::testing {

// A settings store that counts every update passed on to `target`, and those that began while
// another was still running (a write from inside an observer round).
class CountingSettingsStore final : public SettingsStore {
public:
    explicit CountingSettingsStore(SettingsStore& target) : inner(target) {}

    SettingsStore& inner;
    int writes = 0;
    int nestedWrites = 0;

    AppPreferences preferences() const override { return inner.preferences(); }
    void update(const Change& change) override {
        ++writes;
        if (depth_ > 0) ++nestedWrites;
        ++depth_;
        inner.update(change);
        --depth_;
    }
    std::unique_ptr<SettingsObservation> addObserver(Observer observer) override {
        return inner.addObserver(std::move(observer));
    }
    void resetCounts() { writes = nestedWrites = 0; }

private:
    int depth_ = 0;
};

// The application's settings store in memory, counted.
struct CountedStore {
    InMemoryUserDefaults defaults;
    UserDefaultsPreferencesRepository repository{defaults};
    CountingSettingsStore store{repository};
};

// A spy on every signal an object declares itself, by name.
class SignalSpies {
public:
    explicit SignalSpies(QObject* object) {
        const QMetaObject* meta = object->metaObject();
        for (int i = meta->methodOffset(); i < meta->methodCount(); ++i) {
            const QMetaMethod method = meta->method(i);
            if (method.methodType() != QMetaMethod::Signal) continue;
            spies_.emplace(QString::fromLatin1(method.name()), std::make_unique<QSignalSpy>(object, method));
        }
    }
    // Names of the signals emitted since the last clear, with their counts.
    std::map<QString, int> emitted() const {
        std::map<QString, int> counts;
        for (const auto& [name, spy] : spies_)
            if (spy->count() > 0) counts[name] = int(spy->count());
        return counts;
    }
    int count(const QString& name) const {
        const auto found = spies_.find(name);
        return found == spies_.end() ? -1 : int(found->second->count());
    }
    void clear() {
        for (auto& [name, spy] : spies_) spy->clear();
    }

private:
    std::map<QString, std::unique_ptr<QSignalSpy>> spies_;
};

// Accessibility trust as the test sets it.
class SettingsTrustProbe final : public AccessibilityProbe {
public:
    bool trusted = false;
    void start() override {}
    void stop() override {}
    bool isTrusted() const override { return trusted; }
    void readFocused(std::function<void(FocusedText)> done) override { done({}); }
    void controlsAt(std::vector<QPointF>, qint64, std::function<void(std::vector<QRectF>)> done) override { done({}); }
};

}  // namespace whiskerly::testing
