#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>
#include <functional>

namespace whiskerly {

// One Mewtide per session: the first start owns a well-known name on the session bus; a later
// start asks the owner to reopen and leaves. Reopen takes no arguments, so a caller can do
// nothing but ask for it. Main thread only.
class SingleInstance final : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mewtide.Mewtide")
public:
    static inline const QString serviceName = QStringLiteral("org.mewtide.Mewtide");
    static inline const QString objectPath = QStringLiteral("/org/mewtide/Mewtide");

    enum class Claim {
        // This process owns the name and answers Reopen.
        claimed,
        // Another process owns it and has been asked to reopen: this one should exit.
        runningElsewhere,
        // No session bus (or it refused us): run alone.
        alone,
    };

    explicit SingleInstance(QDBusConnection bus, int callTimeoutMs = 2000, QObject* parent = nullptr);
    ~SingleInstance() override;

    // Takes the name without queueing for it; logs what came of it.
    Claim claim();
    // Asks the process that owns the name to reopen, without claiming it and without a word in
    // the log; true when it answered.
    bool reopenRunning();

    // A Reopen from the bus, while this process owns the name.
    std::function<void()> onReopen;

public Q_SLOTS:
    Q_SCRIPTABLE void Reopen();

private:
    enum class Ask { asked, ownerGone, failed };
    struct Answer {
        Ask ask;
        QString error;  // the bus's error name when not asked
    };
    // Says nothing in the log: a start turned away by the file lock has not begun its launch.
    Answer askOwnerToReopen();

    QDBusConnection bus_;
    int callTimeoutMs_;
    bool registered_ = false;
};

}  // namespace whiskerly
