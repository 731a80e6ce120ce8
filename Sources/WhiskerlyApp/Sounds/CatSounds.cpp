#include "Sounds/CatSounds.h"

#include "Platform/AudioOutput.h"
#include "Platform/Log.h"
#include "Platform/SerialQueue.h"
#include "Sounds/SoundFileReader.h"
#include "Sounds/SoundLevel.h"
#include "Sounds/SoundMixer.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cmath>
#include <span>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace whiskerly {

namespace {

class CatSoundsQtTimer final : public CatSounds::Timer {
public:
    CatSoundsQtTimer() {
        timer_.setSingleShot(true);
        timer_.setTimerType(Qt::CoarseTimer);
        QObject::connect(&timer_, &QTimer::timeout, &timer_, [this] {
            if (auto action = action_) action();
        });
    }
    void start(double seconds, std::function<void()> action) override {
        action_ = std::move(action);
        timer_.start(int(std::ceil(seconds * 1000)));
    }
    void stop() override {
        timer_.stop();
        action_ = nullptr;
    }
    bool isActive() const override { return timer_.isActive(); }

private:
    QTimer timer_;
    std::function<void()> action_;
};

// The decoded floats are freed in the middle of the heap, where glibc keeps their pages; hand
// them back, so that what stays is the 16-bit sounds. Trims every arena, the queue's included.
void catSoundsReleaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int catSoundsSystemRoll(int count) { return int(QRandomGenerator::global()->bounded(quint32(count))); }

}  // namespace

// A file's sound, or a few words on why there is none; without `gainDB` it was too quiet to level.
struct CatSounds::Loaded {
    std::shared_ptr<const PlayableSound> sound;
    QString failure;
    std::optional<double> gainDB;
};

CatSounds::CatSounds(std::unique_ptr<AudioOutput> output, ResourceBundle bundle, QObject* parent)
    : QObject(parent), output_(std::move(output)), bundle_(std::move(bundle)) {
    makeTimer = [] { return std::make_unique<CatSoundsQtTimer>(); };
    steadySeconds = [] {
        return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
    };
    connect(output_.get(), &AudioOutput::failed, this, &CatSounds::outputFailed);
    connect(output_.get(), &AudioOutput::outputsChanged, this, &CatSounds::outputsChanged);
}

CatSounds::~CatSounds() {
    // Loads not yet begun are dropped and one in progress stops within milliseconds, before
    // anything it posts back to could go: quitting never waits for a sound.
    stopping_.request_stop();
    queue_.reset();
    // The stream stops reading before the mixer goes.
    output_->close();
}

void CatSounds::setVolume(float volume) {
    volume_ = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (mixer_) mixer_->setVolume(volume_);
}

void CatSounds::play(SoundChoice choice) { start(choice, std::nullopt); }

void CatSounds::preview(SoundChoice choice, float level) {
    start(choice, std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 0.0f);
}

void CatSounds::playTone(int voice, std::shared_ptr<const PlayableSound> sound) {
    if (voice < 0 || voice >= ToneVoice::count || !sound || sound->frames() == 0) return;
    if (!(volume_ > 0)) return;
    startVoice(ToneVoice{voice}, std::move(sound), std::nullopt);
}

void CatSounds::start(SoundChoice choice, std::optional<float> level) {
    if (choice == SoundChoice::randomMeow) {
        choice = randomPick(lastRandom_, catSoundsSystemRoll);
        lastRandom_ = choice;
    }
    if (!(level.value_or(volume_) > 0)) return;
    if (auto it = sounds_.find(choice); it != sounds_.end()) {
        startVoice(choice, it->second, level);
        return;
    }
    if (auto it = unreadable_.find(choice); it != unreadable_.end()) {
        qCCritical(Log::sound).noquote() << QStringLiteral("Sound not readable: %1 (%2)").arg(toString(choice), it->second);
        return;
    }
    waiting_[choice] = Waiting{level, steadySeconds() + firstPlayWait};
    load(choice);
}

void CatSounds::startVoice(SoundVoice voice, std::shared_ptr<const PlayableSound> sound, std::optional<float> level) {
    if (restTimer_) restTimer_->stop();
    if (!ensureRunning()) return;
    mixer_->setVolume(volume_);
    ++playing_;
    mixer_->start(voice, std::move(sound), level);
}

void CatSounds::load(SoundChoice choice) {
    if (!loading_.insert(choice).second) return;
    if (!queue_) queue_ = std::make_unique<SerialQueue>(QStringLiteral("Whiskerly.sounds"));
    // `this` outlives the job (the queue goes first) and the post (dropped with this object).
    queue_->async([this, choice, path = filePath(choice), stop = stopping_.get_token()] {
        Loaded loaded = decode(path, stop);
        catSoundsReleaseFreedMemory();
        QMetaObject::invokeMethod(
            this, [this, choice, loaded = std::move(loaded)] { arrived(choice, loaded); }, Qt::QueuedConnection);
    });
}

void CatSounds::arrived(SoundChoice choice, const Loaded& loaded) {
    loading_.erase(choice);
    const auto waiting = waiting_.extract(choice);
    const QString name = toString(choice);
    if (!loaded.sound) {
        unreadable_[choice] = loaded.failure;
        qCCritical(Log::sound).noquote() << QStringLiteral("Sound not readable: %1 (%2)").arg(name, loaded.failure);
        return;
    }
    if (loaded.gainDB)
        qCInfo(Log::sound).noquote() << QStringLiteral("Sound %1 gain %2 dB").arg(name, QString::number(*loaded.gainDB, 'f', 1));
    else
        qCWarning(Log::sound).noquote() << QStringLiteral("Sound %1 too quiet to level").arg(name);
    sounds_.emplace(choice, loaded.sound);

    if (waiting.empty()) return;
    const Waiting& asked = waiting.mapped();
    if (steadySeconds() > asked.deadline) {
        qCDebug(Log::sound).noquote() << QStringLiteral("Sound %1 loaded too late for its play").arg(name);
        return;
    }
    // Muted while it loaded.
    if (!(asked.level.value_or(volume_) > 0)) return;
    startVoice(choice, loaded.sound, asked.level);
}

CatSounds::Loaded CatSounds::decode(const QString& path, const std::stop_token& stop) {
    if (path.isEmpty()) return {nullptr, QStringLiteral("missing"), std::nullopt};
    auto read = SoundFileReader::read(path, stop);
    if (!read) return {nullptr, toString(read.error()), std::nullopt};
    // A mono sound is measured as it is; only more channels need their mean.
    std::vector<float> mean;
    if (read->channels > 1) mean = read->channelMean();
    const std::span<const float> mono =
        read->channels > 1 ? std::span<const float>(mean) : std::span<const float>(read->samples);
    const auto loud = SoundLevel::loudDBFS(mono, SoundBuffer::sampleRate);
    const float gain = SoundLevel::gain(loud, SoundLevel::peakDBFS(mono));
    std::optional<double> gainDB;
    if (SoundLevel::canLevel(loud)) {
        gainDB = 20.0 * std::log10(double(gain));
        if (std::fabs(*gainDB) < 0.05) gainDB = 0;  // no "-0.0"
    }
    return {std::make_shared<const PlayableSound>(PlayableSound::scaled(*read, gain)), QString(), gainDB};
}

bool CatSounds::hasStream() const { return output_->isOpen(); }

bool CatSounds::ensureRunning() {
    if (output_->isOpen()) return true;
    const auto format = output_->open();
    if (!format) {
        engineFailed(format.error());
        return false;
    }
    if (!mixer_) {
        mixer_ = std::make_unique<SoundMixer>(*format);
        mixer_->onFinished = [this](const SoundVoice&) { finished(); };
    } else {
        mixer_->setFormat(*format);
    }
    mixer_->setVolume(volume_);
    if (const auto error = output_->start(*mixer_)) {
        engineFailed(*error);
        output_->close();
        return false;
    }
    engineFailures_.succeeded();
    return true;
}

void CatSounds::engineFailed(const QString& error) {
    // Logged once per run of failures: a machine without a device would log every sound.
    if (engineFailures_.failed())
        qCCritical(Log::sound).noquote() << QStringLiteral("Audio engine didn't start: %1").arg(error);
}

void CatSounds::finished() {
    playing_ = std::max(0, playing_ - 1);
    if (playing_ > 0) return;
    if (!restTimer_) restTimer_ = makeTimer();
    restTimer_->start(restAfter, [this] { restIfQuiet(); });
}

void CatSounds::restIfQuiet() {
    // Closed, not paused: a paused stream still wakes the process (see QtAudioOutput).
    if (playing_ == 0) output_->close();
}

void CatSounds::outputFailed(const QString& error) {
    engineFailed(error);
    dropStream();
}

void CatSounds::outputsChanged() {
    // A device came or went: the next failure is news again.
    engineFailures_.succeeded();
    // A playing sound keeps its device; a quiet stream is dropped so the next sound goes to
    // whatever is now the default.
    if (playing_ == 0 && output_->isOpen()) dropStream();
}

void CatSounds::dropStream() {
    if (restTimer_) restTimer_->stop();
    output_->close();
    // The voices that were cut report their ends, which brings `playing` back to 0.
    if (mixer_) mixer_->stopAll();
}

QString CatSounds::soundFile(const QString& name) const {
    const QString inResources = bundle_.path(QStringLiteral("Resources/Sounds/") + name);
    return inResources.isEmpty() ? bundle_.path(QStringLiteral("Sounds/") + name) : inResources;
}

QString CatSounds::filePath(SoundChoice choice) const {
    if (choice == SoundChoice::poof) {
        const QString poof = soundFile(QStringLiteral("poof.wav"));
        return poof.isEmpty() ? filePath(SoundChoice::pop) : poof;
    }
    if (const auto file = bundledFile(choice))
        return soundFile(QFileInfo(*file).completeBaseName() + QStringLiteral(".wav"));
    if (const auto system = systemSoundName(choice))
        return soundFile(QStringLiteral("System/") + *system + QStringLiteral(".wav"));
    return {};
}

}  // namespace whiskerly
