#pragma once

#include "Platform/FailureLatch.h"
#include "Platform/ResourceBundle.h"
#include "Sounds/PlayableSound.h"
#include "Sounds/SoundChoices.h"
#include "Sounds/SoundVoice.h"

#include <QObject>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <stop_token>

namespace whiskerly {

class AudioOutput;
class SerialQueue;
class SoundMixer;

// Plays every sound of the cat through one output stream and one mixer: each sound decoded and
// loudness-matched once, played at the user's volume, a sound asked for again while it plays
// restarts, and the stream is closed a second after the last sound ends so an idle cat costs
// no audio work; the next sound opens a fresh one. Nothing touches the audio service before
// the first sound. Main thread only; files are decoded on a queue of their own, so the first
// play of a sound starts once it is loaded, if that is within `firstPlayWait`, else not at all.
class CatSounds final : public QObject {
    Q_OBJECT
public:
    // A single-shot main-thread timer; tests fire it by hand.
    class Timer {
    public:
        virtual ~Timer() = default;
        virtual void start(double seconds, std::function<void()> action) = 0;
        virtual void stop() = 0;
        virtual bool isActive() const = 0;
    };
    using TimerFactory = std::function<std::unique_ptr<Timer>()>;

    static constexpr float defaultVolume = 0.5f;
    // How long the stream stays open after the last sound ended.
    static constexpr double restAfter = 1.0;
    // The longest a sound may start after its play: a later one would not belong to its event.
    static constexpr double firstPlayWait = 0.05;

    CatSounds(std::unique_ptr<AudioOutput> output, ResourceBundle bundle, QObject* parent = nullptr);
    ~CatSounds() override;

    // Plays the sound now at the volume and returns at once; nothing at volume 0. A sound not
    // yet loaded starts when its load is in, if that is within `firstPlayWait`.
    void play(SoundChoice choice);
    // Plays one sound at `level` (the settings' slider), whatever the volume; the volume stays.
    void preview(SoundChoice choice, float level);
    // Plays a synthesised tone on its own voice (0 ... ToneVoice::count - 1), cutting what that
    // voice still played, at the volume; nothing at volume 0, for a voice out of range or an
    // empty sound.
    void playTone(int voice, std::shared_ptr<const PlayableSound> sound);

    // A share of the system output, clamped to 0 ... 1; 0 is silent.
    void setVolume(float volume);
    float volume() const { return volume_; }
    // Which sound each event plays; callers pick from these.
    void setChoices(const SoundChoices& choices) { choices_ = choices; }
    const SoundChoices& choices() const { return choices_; }

    // Sounds started and not yet ended.
    int playing() const { return playing_; }
    // Sounds being decoded.
    bool isLoading() const { return !loading_.empty(); }
    // From the first sound of a run until a second after its last.
    bool hasStream() const;
    std::optional<SoundChoice> lastRandom() const { return lastRandom_; }

    // --- seams: the rest timer (set before the first sound) and a monotonic clock in seconds ---
    TimerFactory makeTimer;
    std::function<double()> steadySeconds;

private:
    // A file's sound as the queue hands it back: the sound, or why there is none.
    struct Loaded;
    struct Waiting {
        std::optional<float> level;
        double deadline = 0;
    };

    void start(SoundChoice choice, std::optional<float> level);
    void startVoice(SoundVoice voice, std::shared_ptr<const PlayableSound> sound, std::optional<float> level);
    void load(SoundChoice choice);
    // Decodes and loudness-matches one file, on the queue.
    static Loaded decode(const QString& path, const std::stop_token& stop);
    void arrived(SoundChoice choice, const Loaded& loaded);
    QString filePath(SoundChoice choice) const;
    QString soundFile(const QString& name) const;
    bool ensureRunning();
    void engineFailed(const QString& error);
    void finished();
    void restIfQuiet();
    void outputFailed(const QString& error);
    void outputsChanged();
    void dropStream();

    std::unique_ptr<AudioOutput> output_;
    ResourceBundle bundle_;
    float volume_ = defaultVolume;
    SoundChoices choices_;
    std::unique_ptr<SoundMixer> mixer_;
    std::unique_ptr<Timer> restTimer_;
    std::map<SoundChoice, std::shared_ptr<const PlayableSound>> sounds_;
    // Why each unreadable sound could not be read.
    std::map<SoundChoice, QString> unreadable_;
    std::set<SoundChoice> loading_;
    // Plays asked for while their sound loads.
    std::map<SoundChoice, Waiting> waiting_;
    std::optional<SoundChoice> lastRandom_;
    int playing_ = 0;
    // Holds back the repeats of an engine that keeps failing to start.
    FailureLatch engineFailures_;
    // Made on the first load; goes first, dropping loads not yet begun and stopping the one
    // in progress.
    std::unique_ptr<SerialQueue> queue_;
    std::stop_source stopping_;
};

}  // namespace whiskerly
