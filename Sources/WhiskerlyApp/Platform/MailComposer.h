#pragma once

#include <QObject>
#include <QString>
#include <functional>

namespace whiskerly {

struct Mail {
    QString to;
    QString subject;
    QString body;
    QString attachment;  // a file path; empty for none
};

enum class MailOutcome { handedOver, failed };

// Starts a new mail in the user's mail program. Main thread only.
class MailComposer {
public:
    virtual ~MailComposer() = default;
    virtual void compose(const Mail& mail, std::function<void(MailOutcome)> done) = 0;
};

// xdg-email with an argument list (never a shell line). Exit 0: handed over; a non-zero exit or
// no start (a missing tool, an argument list too long): failed. Still running after 10 s (a mail
// client it started in the foreground): handed over, and left running.
class XdgEmailComposer final : public QObject, public MailComposer {
    Q_OBJECT
public:
    static constexpr int defaultPatienceMs = 10000;
    explicit XdgEmailComposer(QString program = QStringLiteral("xdg-email"), int patienceMs = defaultPatienceMs,
                              QObject* parent = nullptr);
    void compose(const Mail& mail, std::function<void(MailOutcome)> done) override;
    static QStringList arguments(const Mail& mail);

private:
    QString program_;
    int patienceMs_;
};

}  // namespace whiskerly
