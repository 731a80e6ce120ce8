/*
 * Renders the art into a resource folder from the command line and reports what it cost. Control
 * runs straight through: the options are parsed, AppArtWriter draws and fills a list of what it
 * wrote, and that list feeds the optional contact sheet and the final file count. The exit code is
 * 0 on success, 1 when writing or saving fails and 2 when a required option is absent.
 */
#include "AppArtSheet.h"
#include "AppArtWriter.h"

#include <QCommandLineParser>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <cstdio>
#include <sys/resource.h>

using namespace whiskerly;

int main(int argc, char** argv) {
    // Only raster images are drawn; the contact sheet's names need the GUI application's fonts.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    // The constructor loads the platform plugin, so the variable has to be set before this line.
    QGuiApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("appart"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the application's art: the cat's stills and frames, the scenes, the icons."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Resource folder to write AppArt/ and icons/ into."),
                                 QStringLiteral("folder"));
    const QCommandLineOption icon(QStringLiteral("icon"), QStringLiteral("The application icon's SVG."), QStringLiteral("file"));
    const QCommandLineOption sheet(QStringLiteral("contact-sheet"), QStringLiteral("Where to save a picture of every file."),
                                   QStringLiteral("file"));
    const QCommandLineOption only(QStringLiteral("only"), QStringLiteral("Only this art (may repeat)."), QStringLiteral("name"));
    const QCommandLineOption jobs(QStringLiteral("jobs"), QStringLiteral("Pictures drawn at once."), QStringLiteral("count"),
                                  QString::number(std::min(4, QThread::idealThreadCount())));
    parser.addOptions({out, icon, sheet, only, jobs});
    parser.process(app);
    // Both options are required; showHelp ends the process with code 2, so nothing below runs
    // without them.
    if (!parser.isSet(out) || !parser.isSet(icon)) parser.showHelp(2);

    QElapsedTimer timer;
    timer.start();
    AppArtWriter writer(parser.value(out), parser.value(icon), parser.value(jobs).toInt());
    writer.setOnly(parser.values(only));
    QVector<AppArtWriter::Written> written;
    if (!writer.write(written)) return 1;
    if (parser.isSet(sheet) && !AppArtSheet::draw(written).save(parser.value(sheet))) {
        std::fprintf(stderr, "appart: cannot save the contact sheet %s\n", qPrintable(parser.value(sheet)));
        return 1;
    }
    // The build's cost of the art: all threads' processor time.
    rusage usage{};
    // Processor time adds up over threads and may exceed the elapsed time: four threads busy for
    // one second count as about 4 s.
    getrusage(RUSAGE_SELF, &usage);
    std::printf("appart: %d files in %lld ms, CPU %.2f s user + %.2f s system\n", int(written.size()), timer.elapsed(),
                double(usage.ru_utime.tv_sec) + usage.ru_utime.tv_usec / 1e6, double(usage.ru_stime.tv_sec) + usage.ru_stime.tv_usec / 1e6);
    return 0;
}
