#pragma once

#include "Intents/MewtideActions.h"

#include <QDBusConnection>
#include <QDBusContext>
#include <QObject>
#include <QString>
#include <optional>

namespace whiskerly {

// org.mewtide.Mewtide.Actions at /org/mewtide/Mewtide/Actions: answers each request from the
// bus through the installed bridge, in turn on the main thread, and logs it. Until the bridge
// is installed every request is answered as not ready. Arguments outside the interface's
// values are refused with InvalidArgs before anything is performed.
class IntentsService final : public QObject, protected QDBusContext {
    Q_OBJECT
public:
    static inline const QString objectPath = QStringLiteral("/org/mewtide/Mewtide/Actions");

    explicit IntentsService(QObject* parent = nullptr);
    ~IntentsService() override;

    // Exports the object on `bus`; the name it is reached by is the single instance's. False
    // when the bus refused it (another object is at the path, or no bus).
    bool publishOn(QDBusConnection bus);
    // Set once at launch, kept for the life of the process.
    void install(MewtideActions actions);
    bool isInstalled() const { return actions_.has_value(); }

    // The interface's methods; the adaptor forwards each call here.
    bool StartFocus(QString& reply);
    bool StopFocus(QString& reply);
    bool PauseReminders(uint hours, QString& reply);
    bool ResumeReminders(QString& reply);
    bool LogBreak(const QString& kind, QString& reply);
    bool HowsMyDay(QString& reply);
    bool ShowCat(QString& reply);
    bool HideCat(QString& reply);

private:
    bool answer(const QString& method, const SiriAction& action, QString& reply);
    bool refuse(const QString& method, const QString& message);

    std::optional<MewtideActions> actions_;
    std::optional<QDBusConnection> bus_;
};

}  // namespace whiskerly
