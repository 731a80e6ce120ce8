/*
 * Hands a mail to an external program and reports one outcome through a callback: the program's
 * exit, its failure to start or the end of the waiting time, whichever comes first.
 */
#include "Platform/MailComposer.h"

#include "Platform/Log.h"

#include <QProcess>
#include <QTimer>
#include <memory>

namespace whiskerly {

XdgEmailComposer::XdgEmailComposer(QString program, int patienceMs, QObject* parent)
    : QObject(parent), program_(std::move(program)), patienceMs_(patienceMs) {}

QStringList XdgEmailComposer::arguments(const Mail& mail) {
    QStringList args{QStringLiteral("--subject"), mail.subject, QStringLiteral("--body"), mail.body};
    if (!mail.attachment.isEmpty()) args << QStringLiteral("--attach") << mail.attachment;
    // The address goes last, as the operand after the options.
    args << mail.to;
    return args;
}

void XdgEmailComposer::compose(const Mail& mail, std::function<void(MailOutcome)> done) {
    auto* process = new QProcess(this);
    // Shared by the three callbacks below, so that whichever comes later finds the answer given
    // and stays silent.
    auto answered = std::make_shared<bool>(false);
    const auto answer = [answered, done](MailOutcome outcome) {
        if (*answered) return;
        *answered = true;
        if (done) done(outcome);
    };
    connect(process, &QProcess::finished, this, [process, answer](int code, QProcess::ExitStatus status) {
        const bool ok = status == QProcess::NormalExit && code == 0;
        if (!ok) qCWarning(Log::diagnostics) << "xdg-email ended with" << code;
        answer(ok ? MailOutcome::handedOver : MailOutcome::failed);
        process->deleteLater();
    });
    connect(process, &QProcess::errorOccurred, this, [process, answer](QProcess::ProcessError error) {
        // Other errors are left to finished, which also follows a crash.
        if (error != QProcess::FailedToStart) return;
        qCWarning(Log::diagnostics) << "xdg-email could not start:" << process->errorString();
        answer(MailOutcome::failed);
        process->deleteLater();
    });
    // A program still running by then counts as success. With the process as context, the timer is
    // dropped once the process is deleted.
    QTimer::singleShot(patienceMs_, process, [answer] { answer(MailOutcome::handedOver); });
    process->setProcessChannelMode(QProcess::ForwardedChannels);
    process->start(program_, arguments(mail));
}

}  // namespace whiskerly
