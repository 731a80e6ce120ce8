#pragma once

#include <QDBusContext>
#include <QObject>
#include <QString>

namespace whiskerly::testing {

// An actions object whose HowsMyDay fails with an error of its own, for the callers' error path.
class FailingActions final : public QObject, protected QDBusContext {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.mewtide.Mewtide.Actions")
public Q_SLOTS:
    bool HowsMyDay(QString& text) {
        text.clear();
        sendErrorReply(QStringLiteral("org.mewtide.Error.Broken"), QStringLiteral("broken on purpose"));
        return false;
    }
};

}  // namespace whiskerly::testing
