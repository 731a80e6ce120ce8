#include "App/CommandLine.h"

#include "App/SingleInstance.h"
#include "Intents/ActionsClient.h"
#include "Intents/SiriCommand.h"

#include <QCommandLineParser>
#include <QDBusConnection>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace whiskerly {

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

const QString notifyOption = QStringLiteral("notify");

// "  log-break stand|stretch|water  Log a break done now", aligned.
QString commandList() {
    QStringList usages;
    qsizetype width = 0;
    for (const auto& name : SiriCommand::names) {
        QString usage = QLatin1String(name.command);
        if (*name.arguments) usage += QLatin1Char(' ') + QLatin1String(name.arguments);
        width = std::max(width, usage.size());
        usages.append(usage);
    }
    QString text;
    for (std::size_t i = 0; i < SiriCommand::names.size(); ++i)
        text += QStringLiteral("\n  ") + usages.at(qsizetype(i)).leftJustified(width + 2) +
                QLatin1String(SiriCommand::names[i].summary);
    return text;
}

int ask(const SiriAction& action, bool notify) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    const auto answer = ActionsClient::ask(bus, SingleInstance::serviceName, action);
    if (!answer) {
        if (answer.error().failure == ActionsClient::Failure::notRunning) {
            print(stderr, QStringLiteral("Mewtide isn't running.\n"));
            return CommandLine::notRunningExitCode;
        }
        print(stderr, answer.error().message + QLatin1Char('\n'));
        return CommandLine::busErrorExitCode;
    }
    print(stdout, answer->reply + QLatin1Char('\n'));
    // For runs from a keyboard shortcut, which have no terminal; without a notification
    // service the printed reply is all there is.
    if (notify) ActionsClient::notify(bus, answer->reply);
    return answer->done ? CommandLine::actionDoneExitCode : CommandLine::actionNotDoneExitCode;
}

}  // namespace

void CommandLine::describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("A desktop cat that reminds you to stand, stretch and drink water.\n\n"
                       "Commands, answered by the running Mewtide:") +
        commandList());
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption(
        QCommandLineOption(notifyOption, QStringLiteral("Also show a command's reply as a notification.")));
    parser.addPositionalArgument(QStringLiteral("command"), QStringLiteral("One of the commands above."),
                                 QStringLiteral("[command [argument]]"));
}

CommandLineParse CommandLine::parse(QCommandLineParser& parser, const QStringList& arguments) {
    if (!parser.parse(arguments)) return {CommandLineRequest::usageError, parser.errorText(), {}, false};
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        return {CommandLineRequest::help, {}, {}, false};
    if (parser.isSet(QStringLiteral("version"))) return {CommandLineRequest::version, {}, {}, false};
    const QStringList words = parser.positionalArguments();
    const bool notify = parser.isSet(notifyOption);
    if (words.isEmpty()) {
        if (notify) return {CommandLineRequest::usageError, QStringLiteral("--notify needs a command."), {}, false};
        return {};
    }
    // Checked here, before any call: a bad kind or length never reaches the running Mewtide.
    const auto action = SiriCommand::parse(words);
    if (!action) return {CommandLineRequest::usageError, action.error().message(), {}, false};
    return {CommandLineRequest::action, {}, *action, notify};
}

std::optional<QString> CommandLine::missingDisplay(const QProcessEnvironment& environment) {
    // Platforms such as offscreen draw without a display server.
    const QString platforms = environment.value(QStringLiteral("QT_QPA_PLATFORM"));
    bool needsDisplay = platforms.isEmpty();
    for (const QString& platform : platforms.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        needsDisplay = needsDisplay || platform.startsWith(QLatin1String("xcb")) ||
                       platform.startsWith(QLatin1String("wayland"));
    if (!needsDisplay || !environment.value(QStringLiteral("DISPLAY")).isEmpty() ||
        !environment.value(QStringLiteral("WAYLAND_DISPLAY")).isEmpty())
        return std::nullopt;
    return QStringLiteral("Mewtide needs a graphical session: neither DISPLAY nor WAYLAND_DISPLAY is set.");
}

std::optional<int> CommandLine::answer(int argc, char* argv[]) {
    QStringList arguments;
    for (int i = 0; i < argc; ++i) arguments.append(QString::fromLocal8Bit(argv[i]));
    QCommandLineParser parser;
    describe(parser);
    const CommandLineParse parsed = parse(parser, arguments);
    if (parsed.request == CommandLineRequest::run) {
        if (const auto complaint = missingDisplay(QProcessEnvironment::systemEnvironment())) {
            print(stderr, *complaint + QLatin1Char('\n'));
            return noDisplayExitCode;
        }
        return std::nullopt;
    }

    // The help text names the program as it was started; a core application has no display.
    QCoreApplication core(argc, argv);
    switch (parsed.request) {
    case CommandLineRequest::action: {
        const int exitCode = ask(*parsed.action, parsed.notify);
        // The reply is out; the process ends here without static destructors. Qt's D-Bus thread
        // may still be reading a late message from the bus while they tear down the type
        // registry, and would then print "Trying to construct an instance of an invalid type".
        std::fflush(nullptr);
        std::_Exit(exitCode);
    }
    case CommandLineRequest::help:
        print(stdout, parser.helpText());
        return 0;
    case CommandLineRequest::version:
        print(stdout, QCoreApplication::applicationName() + QLatin1Char(' ') +
                          QCoreApplication::applicationVersion() + QLatin1Char('\n'));
        return 0;
    case CommandLineRequest::usageError:
    case CommandLineRequest::run:
        break;
    }
    print(stderr, QCoreApplication::applicationName() + QStringLiteral(": ") + parsed.error +
                      QStringLiteral("\n\n") + parser.helpText());
    return usageErrorExitCode;
}

}  // namespace whiskerly
