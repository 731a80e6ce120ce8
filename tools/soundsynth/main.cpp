// Generates the cat's sounds: eight cat calls, a puff and fourteen alert-sound stand-ins, all
// brought to the player's loudness. The same build writes the same files.
#include "SoundSet.h"
#include "SoundSheet.h"

#include <QCommandLineParser>
#include <QGuiApplication>
#include <cstdio>
#include <memory>

int main(int argc, char** argv) {
    // Text on the contact sheet needs fonts, so a GUI application only then.
    bool wantsSheet = false;
    for (int i = 1; i < argc; ++i) wantsSheet = wantsSheet || QByteArray(argv[i]).startsWith("--contact-sheet");
    std::unique_ptr<QCoreApplication> holder(wantsSheet ? new QGuiApplication(argc, argv)
                                                        : new QCoreApplication(argc, argv));
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Generates the cat's sound files."));
    parser.addHelpOption();
    const QCommandLineOption out(QStringLiteral("out"), QStringLiteral("Resources folder to write Sounds/ into."),
                                 QStringLiteral("folder"));
    const QCommandLineOption sheet(QStringLiteral("contact-sheet"),
                                   QStringLiteral("PNG file picturing every sound."), QStringLiteral("file"));
    parser.addOptions({out, sheet});
    parser.process(*holder);
    if (!parser.isSet(out) && !parser.isSet(sheet)) parser.showHelp(2);

    const auto sounds = whiskerly::synth::generateSoundSet();
    if (parser.isSet(out) && !whiskerly::synth::writeSoundSet(sounds, parser.value(out))) return 1;
    if (parser.isSet(sheet) && !whiskerly::synth::soundSheet(sounds).save(parser.value(sheet))) {
        std::fprintf(stderr, "soundsynth: cannot write %s\n", qPrintable(parser.value(sheet)));
        return 1;
    }
    return 0;
}
