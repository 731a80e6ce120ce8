// Plays every sound choice through the real audio output, one after another with a pause
// between them, or measures a recording of that run sound by sound, or (--stalls) asks for
// every sound at once and reports how long the main thread was kept from its events.
#include "Platform/Log.h"
#include "Platform/QtAudioOutput.h"
#include "Platform/ResourceBundle.h"
#include "Sounds/CatSounds.h"
#include "Sounds/SoundFileReader.h"
#include "Sounds/SoundLevel.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>

using whiskerly::CatSounds;
using whiskerly::SoundChoice;

namespace {

// Splits a recording at pauses of at least `pause` seconds and prints each part's level.
int soundcheckMeasureRecording(const QString& path, double pause) {
    const auto read = whiskerly::SoundFileReader::read(path);
    if (!read) {
        std::fprintf(stderr, "soundcheck: %s: %s\n", qPrintable(path), qPrintable(whiskerly::toString(read.error())));
        return 1;
    }
    const std::vector<float> mono = read->channelMean();
    const auto rate = whiskerly::SoundBuffer::sampleRate;
    const std::size_t gap = std::size_t(pause * rate);
    const float silent = std::pow(10.0f, -60.0f / 20);
    std::size_t start = 0, quiet = 0, n = 0;
    bool inSound = false;
    for (std::size_t i = 0; i <= mono.size(); ++i) {
        const bool loud = i < mono.size() && std::fabs(mono[i]) > silent;
        if (loud && !inSound) {
            inSound = true;
            start = i;
        }
        quiet = loud ? 0 : quiet + 1;
        if (inSound && (quiet >= gap || i == mono.size())) {
            inSound = false;
            const std::size_t end = i + 1 - quiet;
            const std::span<const float> part(mono.data() + start, end - start);
            const auto loudness = whiskerly::SoundLevel::loudDBFS(part, rate);
            const auto peak = whiskerly::SoundLevel::peakDBFS(part);
            std::printf("%2zu  at %7.3f s  %5.3f s  loud %6.2f dBFS  peak %6.2f dBFS\n", ++n, double(start) / rate,
                        double(part.size()) / rate, loudness.value_or(-999), peak.value_or(-999));
        }
    }
    return 0;
}

// Runs the event loop with a 1 ms timer until `done` holds and reports the longest gap between
// its ticks: how long the main thread was busy with something else.
struct SoundcheckStall {
    double longestMs = 0;
    double seconds = 0;
};

SoundcheckStall soundcheckLongestStall(QCoreApplication& app, const std::function<void()>& begin,
                                       const std::function<bool()>& done) {
    SoundcheckStall stall;
    QElapsedTimer clock;
    QTimer tick;
    tick.setTimerType(Qt::PreciseTimer);
    tick.setInterval(1);
    qint64 last = 0;
    QObject::connect(&tick, &QTimer::timeout, &app, [&] {
        const qint64 now = clock.nsecsElapsed();
        stall.longestMs = std::max(stall.longestMs, double(now - last) / 1e6);
        last = now;
        if (done()) {
            tick.stop();
            app.quit();
        }
    });
    clock.start();
    tick.start();
    begin();
    // The time spent inside `begin` counts as a stall of its own.
    const qint64 afterBegin = clock.nsecsElapsed();
    stall.longestMs = std::max(stall.longestMs, double(afterBegin) / 1e6);
    last = afterBegin;
    app.exec();
    stall.seconds = double(clock.nsecsElapsed()) / 1e9;
    return stall;
}

int soundcheckStalls(QCoreApplication& app, CatSounds& sounds) {
    // The first sound opens the stream, which is the audio service's cost, not loading's.
    int maxPlaying = 0;
    const auto first = soundcheckLongestStall(
        app, [&] { sounds.play(SoundChoice::pop); },
        [&] { return !sounds.isLoading() && sounds.playing() == 0; });
    std::printf("first sound (loads Pop, opens the stream): longest stall %.1f ms over %.2f s\n", first.longestMs,
                first.seconds);
    // Every other sound at once, on the open stream. Sounds that come in later than the player
    // waits for stay silent; the rise of `playing` counts those that started.
    int asked = 0;
    int started = 0;
    int lastPlaying = 0;
    const auto all = soundcheckLongestStall(
        app,
        [&] {
            for (auto choice : whiskerly::SoundChoiceCases::allCases) {
                if (choice == SoundChoice::pop || choice == SoundChoice::randomMeow) continue;
                sounds.play(choice);
                ++asked;
            }
        },
        [&] {
            const int playing = sounds.playing();
            started += std::max(0, playing - lastPlaying);
            lastPlaying = playing;
            maxPlaying = std::max(maxPlaying, playing);
            return !sounds.isLoading() && playing == 0;
        });
    std::printf("all other sounds loading at once: longest stall %.1f ms over %.2f s; %d of %d started, "
                "%d playing together at most\n",
                all.longestMs, all.seconds, started, asked, maxPlaying);
    std::fflush(stdout);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Plays every sound choice through the audio output."));
    parser.addHelpOption();
    const QCommandLineOption gap(QStringLiteral("gap"), QStringLiteral("Seconds of quiet between sounds."),
                                 QStringLiteral("seconds"), QStringLiteral("1"));
    const QCommandLineOption volume(QStringLiteral("volume"), QStringLiteral("Volume, 0 to 1."), QStringLiteral("level"),
                                    QStringLiteral("1"));
    const QCommandLineOption before(QStringLiteral("before"), QStringLiteral("Seconds to wait before the first sound."),
                                    QStringLiteral("seconds"), QStringLiteral("0"));
    const QCommandLineOption after(QStringLiteral("after"), QStringLiteral("Seconds to stay after the last sound."),
                                   QStringLiteral("seconds"), QStringLiteral("2"));
    const QCommandLineOption measure(QStringLiteral("measure"),
                                     QStringLiteral("Measure each sound in a recording instead of playing."),
                                     QStringLiteral("file"));
    const QCommandLineOption stalls(QStringLiteral("stalls"),
                                    QStringLiteral("Ask for every sound at once and report the main thread's stalls."));
    parser.addOptions({gap, volume, before, after, measure, stalls});
    parser.process(app);
    if (parser.isSet(measure)) return soundcheckMeasureRecording(parser.value(measure), 0.5);

    whiskerly::Log::install({});
    auto bundle = whiskerly::ResourceBundle::locate();
    if (!bundle) {
        std::fprintf(stderr, "soundcheck: no resource folder\n");
        return 1;
    }
    CatSounds sounds(std::make_unique<whiskerly::QtAudioOutput>(), *bundle);
    sounds.setVolume(parser.value(volume).toFloat());
    if (parser.isSet(stalls)) return soundcheckStalls(app, sounds);

    const double pause = parser.value(gap).toDouble();
    std::size_t next = 0;
    QElapsedTimer clock;
    clock.start();
    // Each sound starts `pause` seconds after the one before has ended.
    QTimer step;
    step.setInterval(50);
    qint64 quietSince = -1;
    QObject::connect(&step, &QTimer::timeout, &app, [&] {
        if (sounds.playing() > 0) {
            quietSince = -1;
            return;
        }
        if (quietSince < 0) quietSince = clock.elapsed();
        if (next > 0 && clock.elapsed() - quietSince < qint64(pause * 1000)) return;
        if (next == whiskerly::SoundChoiceCases::allCases.size()) {
            step.stop();
            std::printf("%8.3f done\n", double(clock.elapsed()) / 1000);
            std::fflush(stdout);
            QTimer::singleShot(int(parser.value(after).toDouble() * 1000), &app, &QCoreApplication::quit);
            return;
        }
        const SoundChoice choice = whiskerly::SoundChoiceCases::allCases[next++];
        sounds.play(choice);
        std::printf("%8.3f %s\n", double(clock.elapsed()) / 1000, qPrintable(whiskerly::toString(choice)));
        std::fflush(stdout);
        quietSince = -1;
    });
    QTimer::singleShot(int(parser.value(before).toDouble() * 1000), &step, qOverload<>(&QTimer::start));
    return app.exec();
}
