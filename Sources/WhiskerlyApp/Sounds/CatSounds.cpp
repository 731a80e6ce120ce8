#include "Sounds/CatSounds.h"

#include "Platform/AudioOutput.h"
#include "Platform/Log.h"
#include "Sounds/SoundFileReader.h"
#include "Sounds/SoundLevel.h"
#include "Sounds/SoundMixer.h"

#include <QFileInfo>
#include <QRandomGenerator>
#include <QTimer>
#include <algorithm>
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
// them back, so that what stays is the 16-bit sounds.
void catSoundsReleaseFreedMemory() {
#if defined(__GLIBC__)
    malloc_trim(0);
#endif
}

int catSoundsSystemRoll(int count) { return int(QRandomGenerator::global()->bounded(quint32(count))); }

}  // namespace

CatSounds::CatSounds(std::unique_ptr<AudioOutput> output, ResourceBundle bundle, QObject* parent)
    : QObject(parent), output_(std::move(output)), bundle_(std::move(bundle)) {
    makeTimer = [] { return std::make_unique<CatSoundsQtTimer>(); };
    connect(output_.get(), &AudioOutput::failed, this, &CatSounds::outputFailed);
    connect(output_.get(), &AudioOutput::outputsChanged, this, &CatSounds::outputsChanged);
}

CatSounds::~CatSounds() {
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

void CatSounds::start(SoundChoice choice, std::optional<float> level) {
    if (choice == SoundChoice::randomMeow) {
        choice = randomPick(lastRandom_, catSoundsSystemRoll);
        lastRandom_ = choice;
    }
    if (!(level.value_or(volume_) > 0)) return;
    auto loaded = sound(choice);
    if (!loaded) return;
    if (restTimer_) restTimer_->stop();
    if (!ensureRunning()) return;
    mixer_->setVolume(volume_);
    ++playing_;
    mixer_->start(choice, std::move(loaded), level);
}

bool CatSounds::hasStream() const { return output_->isOpen(); }

bool CatSounds::ensureRunning() {
    if (output_->isOpen()) return true;
    const auto format = output_->open();
    if (!format) {
        qCCritical(Log::sound).noquote() << QStringLiteral("Audio engine didn't start: %1").arg(format.error());
        return false;
    }
    if (!mixer_) {
        mixer_ = std::make_unique<SoundMixer>(*format);
        mixer_->onFinished = [this](SoundChoice) { finished(); };
    } else {
        mixer_->setFormat(*format);
    }
    mixer_->setVolume(volume_);
    if (const auto error = output_->start(*mixer_)) {
        qCCritical(Log::sound).noquote() << QStringLiteral("Audio engine didn't start: %1").arg(*error);
        output_->close();
        return false;
    }
    return true;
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
    qCCritical(Log::sound).noquote() << QStringLiteral("Audio engine didn't start: %1").arg(error);
    dropStream();
}

void CatSounds::outputsChanged() {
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

std::shared_ptr<const PlayableSound> CatSounds::sound(SoundChoice choice) {
    if (auto it = sounds_.find(choice); it != sounds_.end()) return it->second;
    const QString name = toString(choice);
    if (unreadable_.contains(choice)) {
        qCCritical(Log::sound).noquote() << QStringLiteral("Sound not readable: %1").arg(name);
        return nullptr;
    }
    auto loaded = load(choice);
    catSoundsReleaseFreedMemory();
    if (!loaded) {
        unreadable_.insert(choice);
        qCCritical(Log::sound).noquote() << QStringLiteral("Sound not readable: %1").arg(name);
        return nullptr;
    }
    sounds_.emplace(choice, loaded);
    return loaded;
}

std::shared_ptr<const PlayableSound> CatSounds::load(SoundChoice choice) const {
    const QString name = toString(choice);
    const QString path = filePath(choice);
    auto read = path.isEmpty() ? std::expected<SoundBuffer, SoundFileError>(std::unexpected(SoundFileError::cannotOpen))
                               : SoundFileReader::read(path);
    if (!read) {
        qCInfo(Log::sound).noquote() << QStringLiteral("Sound file for %1 %2: %3")
                                            .arg(name, toString(read.error()),
                                                 path.isEmpty() ? QStringLiteral("(missing)") : Log::priv(path));
        return nullptr;
    }
    // A mono sound is measured as it is; only more channels need their mean.
    std::vector<float> mean;
    if (read->channels > 1) mean = read->channelMean();
    const std::span<const float> mono =
        read->channels > 1 ? std::span<const float>(mean) : std::span<const float>(read->samples);
    const float gain = SoundLevel::gain(SoundLevel::loudDBFS(mono, SoundBuffer::sampleRate), SoundLevel::peakDBFS(mono));
    double gainDB = 20.0 * std::log10(double(gain));
    if (std::fabs(gainDB) < 0.05) gainDB = 0;  // no "-0.0"
    qCInfo(Log::sound).noquote() << QStringLiteral("Sound %1 gain %2 dB").arg(name, QString::number(gainDB, 'f', 1));
    return std::make_shared<const PlayableSound>(PlayableSound::scaled(*read, gain));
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
