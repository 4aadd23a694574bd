#include "Support/ToneMicrophone.h"

#include "Platform/Audio/WavFileInfo.h"

#include <QFile>
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr int toneSampleRate = 16000;
constexpr int samplesPerPeriod = toneSampleRate / 100;
constexpr std::int64_t toneLength = 20000;

// The tone's sample at an offset from its start.
qint16 toneSample(std::int64_t offset)
{
    const auto sample = static_cast<qint16>((offset * 7) % toneLength - 10000);
    return sample == 0 ? qint16(1) : sample;
}

std::vector<qint16> recordedToneSamples(const QString& path)
{
    const WavFileInfo info = WavFileInfo::read(path);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly) || !file.seek(info.dataOffset)) {
        return {};
    }
    const QByteArray bytes = file.read(info.dataSize);
    std::vector<qint16> samples(std::size_t(bytes.size()) / sizeof(qint16));
    std::memcpy(samples.data(), bytes.constData(), samples.size() * sizeof(qint16));
    return samples;
}

// Where the samples' first one lies in the tone: its offset from the tone's start, or none when
// they do not begin inside the tone.
std::optional<std::int64_t> toneOffsetOf(const std::vector<qint16>& samples)
{
    constexpr std::size_t probe = 32;
    if (samples.size() < probe) {
        return std::nullopt;
    }
    for (std::int64_t offset = 0; offset < toneLength; ++offset) {
        bool matches = true;
        for (std::size_t index = 0; index < probe && matches; ++index) {
            matches = samples[index] == toneSample(offset + std::int64_t(index));
        }
        if (matches) {
            return offset;
        }
    }
    return std::nullopt;
}

}

ToneMicrophone::ToneMicrophone(const QString& pipe)
    : descriptor_(::open(QFile::encodeName(pipe).constData(), O_WRONLY))
    , started_(Clock::now())
{
    // A sound server that stops reading must not hold the writer, and the test with it, at a
    // full pipe: a period that finds no room is dropped, as a real microphone overruns.
    if (descriptor_ >= 0) {
        ::fcntl(descriptor_, F_SETFL, ::fcntl(descriptor_, F_GETFL) | O_NONBLOCK);
    }
    writer_ = std::thread([this] { run(); });
}

ToneMicrophone::~ToneMicrophone()
{
    isRunning_ = false;
    writer_.join();
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void ToneMicrophone::startToneNow()
{
    const auto elapsed = std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - started_);
    toneStart_ = elapsed.count() * toneSampleRate / 1000000;
}

void ToneMicrophone::run()
{
    std::vector<qint16> period(samplesPerPeriod);
    for (std::int64_t position = 0; isRunning_ && descriptor_ >= 0; position += samplesPerPeriod) {
        std::this_thread::sleep_until(
            started_ + std::chrono::microseconds((position + samplesPerPeriod) * 1000000 / toneSampleRate));
        const std::int64_t toneStart = toneStart_;
        for (int index = 0; index < samplesPerPeriod; ++index) {
            const std::int64_t sample = position + index;
            period[std::size_t(index)] = sample >= toneStart ? toneSample(sample - toneStart) : qint16(0);
        }
        if (::write(descriptor_, period.data(), period.size() * sizeof(qint16)) < 0 && errno != EAGAIN) {
            return;
        }
    }
}

ToneMicrophone::RecordingStart ToneMicrophone::recordingStart(const QString& wavPath)
{
    const std::vector<qint16> samples = recordedToneSamples(wavPath);
    const auto firstTone = std::find_if(samples.cbegin(), samples.cend(), [](qint16 sample) { return sample != 0; });
    if (firstTone == samples.cend()) {
        return {QStringLiteral("the recording holds %1 silent samples").arg(samples.size())};
    }
    const std::vector<qint16> fromTone(firstTone, samples.cend());
    const std::optional<std::int64_t> offset = toneOffsetOf(fromTone);
    if (!offset) {
        return {QStringLiteral("the recording does not hold the tone")};
    }
    std::size_t whole = 0;
    while (whole < fromTone.size() && fromTone[whole] == toneSample(*offset + std::int64_t(whole))) {
        ++whole;
    }
    // Silence before the tone was captured before the key went down; else the tone's head is what was lost.
    RecordingStart start;
    start.keyDownToFirstSampleMilliseconds = firstTone == samples.cbegin()
        ? double(*offset) * 1000.0 / toneSampleRate
        : -double(firstTone - samples.cbegin()) * 1000.0 / toneSampleRate;
    if (whole != fromTone.size()) {
        start.fault = QStringLiteral("the tone breaks off after %1 of %2 samples").arg(whole).arg(fromTone.size());
    } else if (firstTone != samples.cbegin() && *offset != 0) {
        start.fault = QStringLiteral("silence, then the tone from its sample %1").arg(*offset);
    }
    return start;
}
