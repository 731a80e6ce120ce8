#include "App/CommandLine.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QProcessEnvironment>
#include <cstdio>

namespace whiskerly {

namespace {

void print(std::FILE* stream, const QString& text) {
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fflush(stream);
}

}  // namespace

void CommandLine::describe(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("A desktop cat that reminds you to stand, stretch and drink water."));
    parser.addHelpOption();
    parser.addVersionOption();
}

CommandLineParse CommandLine::parse(QCommandLineParser& parser, const QStringList& arguments) {
    if (!parser.parse(arguments)) return {CommandLineRequest::usageError, parser.errorText()};
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        return {CommandLineRequest::help, {}};
    if (parser.isSet(QStringLiteral("version"))) return {CommandLineRequest::version, {}};
    if (!parser.positionalArguments().isEmpty())
        return {CommandLineRequest::usageError,
                QStringLiteral("Unexpected argument '%1'.").arg(parser.positionalArguments().constFirst())};
    return {};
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
