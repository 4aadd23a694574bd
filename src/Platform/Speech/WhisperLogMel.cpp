#include "Platform/Speech/WhisperLogMel.h"

#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/SpeechAudioLoader.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <stdexcept>
#include <utility>

namespace Speech {

namespace {

constexpr std::size_t fftLength = 400;
constexpr std::size_t hopLength = 160;
constexpr std::size_t frequencyBins = fftLength / 2 + 1;
constexpr std::size_t silenceAfter = 30 * static_cast<std::size_t>(speechSampleRate);
// Frames per matrix product: enough to keep OpenBLAS busy, small enough to stay in cache.
constexpr std::size_t framesPerChunk = 512;

// The discrete Fourier transform as one matrix, with the window folded in. Indices are reduced
// before the angle is formed, so every entry is as exact as double precision allows.
Matrix makeWindowedFourierBasis()
{
    Matrix basis(fftLength, 2 * frequencyBins);
    for (std::size_t n = 0; n < fftLength; ++n) {
        const double window = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / fftLength);
        for (std::size_t bin = 0; bin < frequencyBins; ++bin) {
            const double angle = 2.0 * std::numbers::pi * static_cast<double>((n * bin) % fftLength) / fftLength;
            basis(n, bin) = static_cast<float>(window * std::cos(angle));
            basis(n, frequencyBins + bin) = static_cast<float>(window * std::sin(angle));
        }
    }
    return basis;
}

// The audio followed by silence, centred: reflected about its first and last sample.
class PaddedSignal {
public:
    explicit PaddedSignal(std::span<const float> samples)
        : samples_(samples)
        , length_(static_cast<std::ptrdiff_t>(samples.size() + silenceAfter))
    {
    }

    std::size_t frameCount() const { return static_cast<std::size_t>(length_) / hopLength; }

    float operator()(std::ptrdiff_t paddedIndex) const
    {
        std::ptrdiff_t index = paddedIndex - static_cast<std::ptrdiff_t>(fftLength / 2);
        if (index < 0) {
            index = -index;
        } else if (index >= length_) {
            index = 2 * (length_ - 1) - index;
        }
        return static_cast<std::size_t>(index) < samples_.size() ? samples_[static_cast<std::size_t>(index)] : 0.0f;
    }

private:
    std::span<const float> samples_;
    std::ptrdiff_t length_;
};

} // namespace

WhisperLogMel::WhisperLogMel(Matrix filters)
    : filters_(std::move(filters))
    , windowedFourierBasis_(makeWindowedFourierBasis())
{
    if (filters_.columns() != frequencyBins || filters_.rows() == 0) {
        throw std::invalid_argument("Mel filters must have one column per frequency bin");
    }
}

Matrix WhisperLogMel::compute(std::span<const float> samples) const
{
    const PaddedSignal signal(samples);
    const std::size_t frameCount = signal.frameCount();
    Matrix logMel(filters_.rows(), frameCount);

    Matrix frames(framesPerChunk, fftLength);
    Matrix spectrum(framesPerChunk, 2 * frequencyBins);
    Matrix power(framesPerChunk, frequencyBins);
    Matrix mel(framesPerChunk, filters_.rows());
    for (std::size_t first = 0; first < frameCount; first += framesPerChunk) {
        const std::size_t count = std::min(framesPerChunk, frameCount - first);
        for (std::size_t frame = 0; frame < count; ++frame) {
            const auto start = static_cast<std::ptrdiff_t>((first + frame) * hopLength);
            for (std::size_t n = 0; n < fftLength; ++n) {
                frames(frame, n) = signal(start + static_cast<std::ptrdiff_t>(n));
            }
        }
        multiply(frames.view().rowBlock(0, count), Transpose::no, windowedFourierBasis_, Transpose::no,
                 spectrum.view().rowBlock(0, count));
        for (std::size_t frame = 0; frame < count; ++frame) {
            for (std::size_t bin = 0; bin < frequencyBins; ++bin) {
                const float real = spectrum(frame, bin);
                const float imaginary = spectrum(frame, frequencyBins + bin);
                power(frame, bin) = real * real + imaginary * imaginary;
            }
        }
        multiply(power.view().rowBlock(0, count), Transpose::no, filters_, Transpose::yes,
                 mel.view().rowBlock(0, count));
        for (std::size_t frame = 0; frame < count; ++frame) {
            for (std::size_t band = 0; band < filters_.rows(); ++band) {
                logMel(band, first + frame) = std::log10(std::max(mel(frame, band), 1e-10f));
            }
        }
    }

    const std::span<float> values = logMel.values();
    const float loudest = values.empty() ? 0.0f : *std::max_element(values.begin(), values.end());
    for (float& value : values) {
        value = (std::max(value, loudest - 8.0f) + 4.0f) / 4.0f;
    }
    return logMel;
}

} // namespace Speech
