/*
 * Draws the built-in cat looks as resource files, as contact sheets, or both, depending on the
 * options given. The looks are narrowed by id and the clips fetched once, then both outputs work
 * from the same two lists. Resource files come first, and a failure there ends the run with status
 * 1 before a sheet is drawn. Status 2 means that no output or no known look was asked for.
 */
#include "CatArtWriter.h"
#include "CatClips.h"
#include "CatLook.h"
#include "ContactSheet.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <QThread>
#include <cstdio>
#include <memory>

using namespace whiskerly;

int main(int argc, char** argv) {
    // Only raster images are drawn; no display is needed. Text (on contact sheets) needs the
    // GUI application, the frames themselves do not.
    bool wantsText = false;
    // Scanned by hand because the kind of application object must be settled before the parser can
    // run on it. The prefix test also catches the joined form "--contact-sheet=folder".
    for (int i = 1; i < argc; ++i) wantsText = wantsText || QByteArray(argv[i]).startsWith("--contact-sheet");
    // Has to come before the application object, since Qt picks its platform plugin while
    // constructing it. A platform already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> holder(wantsText ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication& app = *holder;
    QCoreApplication::setApplicationName(QStringLiteral("catart"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the built-in cat looks and the puff cloud."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Resource folder to write Cats/ and Effects/ into."),
                                 QStringLiteral("folder"));
    const QCommandLineOption sheets(QStringLiteral("contact-sheet"),
                                    QStringLiteral("Folder for contact sheets of every look, the walk and the puff."),
                                    QStringLiteral("folder"));
    const QCommandLineOption only(QStringLiteral("look"), QStringLiteral("Only this look (may repeat)."), QStringLiteral("id"));
    const QCommandLineOption clipOnly(QStringLiteral("clip"), QStringLiteral("Contact sheets of these clips only (may repeat)."),
                                      QStringLiteral("name"));
    const QCommandLineOption cell(QStringLiteral("cell"), QStringLiteral("Contact sheet cell size in pixels."),
                                  QStringLiteral("pixels"), QStringLiteral("128"));
    // Defaults to one job per ideal thread but no more than four: 2 threads give 2 jobs, 16 give
    // 4.
    const QCommandLineOption jobs(QStringLiteral("jobs"), QStringLiteral("Frames drawn at once."), QStringLiteral("count"),
                                  QString::number(std::min(4, QThread::idealThreadCount())));
    parser.addOptions({out, sheets, only, clipOnly, cell, jobs});
    parser.process(app);
    // showHelp ends the process with status 2, so from here on at least one output folder is set.
    if (!parser.isSet(out) && !parser.isSet(sheets)) parser.showHelp(2);

    QVector<CatLook> looks;
    const QStringList wanted = parser.values(only);
    // The result follows the order of the built-in looks, not the order of the options, and
    // repeating an id adds no second copy.
    for (const CatLook& look : CatLook::builtIn())
        if (wanted.isEmpty() || wanted.contains(look.id)) looks.append(look);
    if (looks.isEmpty()) {
        std::fprintf(stderr, "catart: no such look\n");
        return 2;
    }
    const QVector<CatClip> clips = CatClips::all();

    if (parser.isSet(out)) {
        QElapsedTimer timer;
        timer.start();
        if (!CatArtWriter(parser.value(out), parser.value(jobs).toInt()).write(looks, clips)) return 1;
        // Summed over the clips only, so the figure is frames per look: two clips of 8 and 4
        // frames print 12, however many looks were drawn.
        int frames = 0;
        for (const CatClip& c : clips) frames += int(c.frames.size());
        std::printf("catart: %d looks, %d clips, %d frames each, in %lld ms\n", int(looks.size()), int(clips.size()), frames,
                    timer.elapsed());
    }

    if (parser.isSet(sheets)) {
        const QDir dir(parser.value(sheets));
        QDir().mkpath(dir.path());
        QVector<CatClip> shown;
        // The clip names narrow the contact sheets only; the resource files above were written
        // from the full list.
        const QStringList names = parser.values(clipOnly);
        for (const CatClip& c : clips)
            if (names.isEmpty() || names.contains(c.name)) shown.append(c);
        for (const CatLook& look : looks) {
            ContactSheet::clips(look, shown, parser.value(cell).toInt()).save(dir.filePath(look.id + QStringLiteral(".png")));
            // Searches the full clip list, so the walk strip is drawn even when the clip option
            // leaves the walk out.
            for (const CatClip& c : clips)
                if (c.name == QLatin1String("walk"))
                    ContactSheet::walkStrip(look, c).save(dir.filePath(QStringLiteral("walk-") + look.id + QStringLiteral(".png")));
        }
        // The cloud does not depend on a look, so one sheet outside the loop is enough.
        ContactSheet::puff().save(dir.filePath(QStringLiteral("puff.png")));
    }
    return 0;
}
