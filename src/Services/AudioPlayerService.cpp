#include "Services/AudioPlayerService.h"

#include "Platform/Audio/QtAudioPlayerBackend.h"
#include "Utilities/StandardOutput.h"

AudioPlayerService::AudioPlayerService(std::unique_ptr<AudioPlayerBackend> backend, QObject* parent)
    : QObject(parent)
    , backend_(std::move(backend))
{
    positionTimer_.setInterval(positionInterval);
    connect(&positionTimer_, &QTimer::timeout, this, [this] {
        if (isLoaded_) {
            setCurrentTime(backend_->currentTime());
        }
    });
    connect(backend_.get(), &AudioPlayerBackend::durationChanged, this, [this](double seconds) {
        if (isLoaded_) {
            setDuration(seconds);
        }
    });
    connect(backend_.get(), &AudioPlayerBackend::finished, this, &AudioPlayerService::audioPlayerDidFinishPlaying);
    connect(backend_.get(), &AudioPlayerBackend::failed, this, &AudioPlayerService::handleLoadFailure);
}

AudioPlayerService::~AudioPlayerService()
{
    // The backend's last signals must not reach a half-destroyed service.
    backend_->disconnect(this);
}

AudioPlayerService& AudioPlayerService::shared()
{
    static AudioPlayerService instance(std::make_unique<QtAudioPlayerBackend>());
    return instance;
}

void AudioPlayerService::loadAudio(const QString& path)
{
    stop();
    // Published before loading, because a failure may be reported while the file loads.
    isLoaded_ = true;
    setCurrentAudioURL(path);
    setDuration(0);
    setCurrentTime(0);
    backend_->load(path);
    if (isLoaded_) {
        setDuration(backend_->duration());
    }
}

void AudioPlayerService::play()
{
    if (!isLoaded_) {
        return;
    }
    backend_->play();
    setIsPlaying(true);
    positionTimer_.start();
}

void AudioPlayerService::pause()
{
    if (isLoaded_) {
        backend_->pause();
    }
    setIsPlaying(false);
    positionTimer_.stop();
}

void AudioPlayerService::stop()
{
    if (isLoaded_) {
        backend_->stop();
    }
    setIsPlaying(false);
    setCurrentTime(0);
    positionTimer_.stop();
}

void AudioPlayerService::reset()
{
    stop();
    if (isLoaded_) {
        backend_->unload();
        isLoaded_ = false;
    }
    setCurrentAudioURL(std::nullopt);
    setDuration(0);
    setCurrentTime(0);
}

void AudioPlayerService::audioPlayerDidFinishPlaying()
{
    setIsPlaying(false);
    positionTimer_.stop();
    setCurrentTime(0);
    backend_->stop();
}

void AudioPlayerService::handleLoadFailure(const QString& error)
{
    StandardOutput::writeLine(QStringLiteral("Error loading audio: ") + error);
    // Left loaded, the previous recording would play under the new entry's button.
    reset();
}

void AudioPlayerService::setIsPlaying(bool isPlaying)
{
    if (isPlaying_ != isPlaying) {
        isPlaying_ = isPlaying;
        emit isPlayingChanged();
    }
}

void AudioPlayerService::setCurrentTime(double seconds)
{
    if (currentTime_ != seconds) {
        currentTime_ = seconds;
        emit currentTimeChanged();
    }
}

void AudioPlayerService::setDuration(double seconds)
{
    if (duration_ != seconds) {
        duration_ = seconds;
        emit durationChanged();
    }
}

void AudioPlayerService::setCurrentAudioURL(const std::optional<QString>& path)
{
    if (currentAudioURL_ != path) {
        currentAudioURL_ = path;
        emit currentAudioURLChanged();
    }
}
