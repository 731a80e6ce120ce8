/*
 * Command line tool that writes the bubble art, draws contact sheets of it, or does both in that
 * order. The art goes first, and a failed write or check ends the run with 1 before a sheet is
 * drawn. Calling it with neither option shows the help and exits with 2.
 */
#include "BubbleArtWriter.h"
#include "ContactSheet.h"

#include <QCommandLineParser>
#include <QDir>
#include <QElapsedTimer>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

using namespace whiskerly;

int main(int argc, char** argv) {
    // Raster images only; text (on the contact sheets) needs the GUI application.
    bool wantsText = false;
    // The parser needs an application object, yet the kind of application depends on this option,
    // so the raw arguments are searched first. The prefix test also accepts
    // "--contact-sheet=folder".
    for (int i = 1; i < argc; ++i) wantsText = wantsText || QByteArray(argv[i]).startsWith("--contact-sheet");
    // Must be set before the application is built, which reads it then; a platform chosen by the
    // caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    std::unique_ptr<QCoreApplication> holder(wantsText ? new QGuiApplication(argc, argv) : new QCoreApplication(argc, argv));
    QCoreApplication& app = *holder;
    QCoreApplication::setApplicationName(QStringLiteral("bubbleart"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Draws the speech bubble art and checks it."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Resource folder to write Bubbles/ into."),
                                 QStringLiteral("folder"));
    const QCommandLineOption sheets(QStringLiteral("contact-sheet"),
                                    QStringLiteral("Folder for contact sheets of every clip and of sample bubbles."),
                                    QStringLiteral("folder"));
    parser.addOptions({out, sheets});
    parser.process(app);
    if (!parser.isSet(out) && !parser.isSet(sheets)) parser.showHelp(2);

    if (parser.isSet(out)) {
        QElapsedTimer timer;
        timer.start();
        if (!BubbleArtWriter(parser.value(out)).write()) return 1;
        std::printf("bubbleart: %d themes in %lld ms\n", int(BubbleArt::palettes().size()), timer.elapsed());
    }
    if (parser.isSet(sheets)) {
        const QDir dir(parser.value(sheets));
        // Saving an image does not create missing folders.
        QDir().mkpath(dir.path());
        for (const BubblePalette& palette : BubbleArt::palettes()) {
            // The theme "dark" gives bubble-dark.png, bubble-samples-dark.png and, counted from 1,
            // bubble-sample-dark-1.png and so on.
            BubbleContactSheet::clips(palette).save(dir.filePath(QStringLiteral("bubble-") + palette.theme + QStringLiteral(".png")));
            std::vector<QImage> each;
            BubbleContactSheet::samples(palette, &each)
                .save(dir.filePath(QStringLiteral("bubble-samples-") + palette.theme + QStringLiteral(".png")));
            for (size_t i = 0; i < each.size(); ++i)
                each[i].save(dir.filePath(QStringLiteral("bubble-sample-%1-%2.png").arg(palette.theme).arg(i + 1)));
        }
    }
    return 0;
}
