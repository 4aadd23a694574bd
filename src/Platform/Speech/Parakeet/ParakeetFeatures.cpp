#include "Platform/Speech/Parakeet/ParakeetFeatures.h"

#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/Parakeet/SlaneyMelFilterbank.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace Speech {

namespace {

// Frames per matrix product: enough to keep OpenBLAS busy, small enough to stay in cache.
constexpr std::size_t framesPerChunk = 512;
constexpr float logGuard = 0x1p-24f;
constexpr float deviationGuard = 1e-5f;

// The window only covers the middle of each FFT frame; the zeros around it add nothing, so the
// basis spans the window's samples alone. Indices are reduced before the angle is formed, so every
// entry is as exact as double precision allows.
Matrix makeWindowedFourierBasis(std::size_t fftLength, std::size_t windowLength)
{
    const std::size_t bins = fftLength / 2 + 1;
    const std::size_t windowOffset = (fftLength - windowLength) / 2;
    Matrix basis(windowLength, 2 * bins);
    for (std::size_t n = 0; n < windowLength; ++n) {
        const double window = windowLength == 1 ? 1.0
                                                : 0.5
                - 0.5
                    * std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / static_cast<double>(windowLength - 1));
        for (std::size_t bin = 0; bin < bins; ++bin) {
            const std::size_t phase = ((n + windowOffset) * bin) % fftLength;
            const double angle = 2.0 * std::numbers::pi * static_cast<double>(phase) / static_cast<double>(fftLength);
            basis(n, bin) = static_cast<float>(window * std::cos(angle));
            basis(n, bins + bin) = static_cast<float>(window * std::sin(angle));
        }
    }
    return basis;
}

void normaliseBands(Matrix& features, std::size_t validFrames)
{
    if (validFrames == 0) {
        std::fill(features.values().begin(), features.values().end(), 0.0f);
        return;
    }
    for (std::size_t band = 0; band < features.columns(); ++band) {
        double sum = 0.0;
        for (std::size_t frame = 0; frame < validFrames; ++frame) {
            sum += features(frame, band);
        }
        const double mean = sum / static_cast<double>(validFrames);
        double squares = 0.0;
        for (std::size_t frame = 0; frame < validFrames; ++frame) {
            squares += (features(frame, band) - mean) * (features(frame, band) - mean);
        }
        // A single frame has no spread; it normalises to zero rather than to 0/0.
        const double deviation = validFrames > 1 ? std::sqrt(squares / static_cast<double>(validFrames - 1)) : 0.0;
        const double scale = 1.0 / (deviation + deviationGuard);
        for (std::size_t frame = 0; frame < features.rows(); ++frame) {
            features(frame, band) =
                frame < validFrames ? static_cast<float>((features(frame, band) - mean) * scale) : 0.0f;
        }
    }
}

} // namespace

ParakeetFeatures::ParakeetFeatures(const ParakeetConfig& config)
    : fftLength_(static_cast<std::size_t>(config.fftLength))
    , windowLength_(static_cast<std::size_t>(config.windowLength))
    , hopLength_(static_cast<std::size_t>(config.hopLength))
    , preemphasis_(config.preemphasis)
    , filters_(slaneyMelFilterbank(config.sampleRate, config.fftLength, config.melBands))
    , windowedFourierBasis_(makeWindowedFourierBasis(fftLength_, windowLength_))
{
}

ParakeetFeatures::Frames ParakeetFeatures::compute(std::span<const float> samples) const
{
    const std::size_t frameCount = samples.size() / hopLength_ + 1;
    const std::size_t bins = fftLength_ / 2 + 1;
    // Frame f is centred on sample f·hop; the window starts this far before that.
    const auto windowStart = static_cast<std::ptrdiff_t>(fftLength_ / 2 - (fftLength_ - windowLength_) / 2);
    Frames result {Matrix(frameCount, filters_.rows()), samples.size() / hopLength_};

    std::unique_ptr<Chunk> chunk = takeChunk();
    Matrix& frames = chunk->frames;
    Matrix& spectrum = chunk->spectrum;
    Matrix& power = chunk->power;
    for (std::size_t first = 0; first < frameCount; first += framesPerChunk) {
        const std::size_t count = std::min(framesPerChunk, frameCount - first);
        for (std::size_t frame = 0; frame < count; ++frame) {
            const std::ptrdiff_t start = static_cast<std::ptrdiff_t>((first + frame) * hopLength_) - windowStart;
            for (std::size_t n = 0; n < windowLength_; ++n) {
                const std::ptrdiff_t index = start + static_cast<std::ptrdiff_t>(n);
                frames(frame, n) = index >= 0 && static_cast<std::size_t>(index) < samples.size()
                    ? emphasised(samples, static_cast<std::size_t>(index))
                    : 0.0f;
            }
        }
        multiply(frames.view().rowBlock(0, count), Transpose::no, windowedFourierBasis_, Transpose::no,
                 spectrum.view().rowBlock(0, count));
        for (std::size_t frame = 0; frame < count; ++frame) {
            for (std::size_t bin = 0; bin < bins; ++bin) {
                const float real = spectrum(frame, bin);
                const float imaginary = spectrum(frame, bins + bin);
                power(frame, bin) = real * real + imaginary * imaginary;
            }
        }
        const MatrixView mel = result.values.view().rowBlock(first, count);
        multiply(power.view().rowBlock(0, count), Transpose::no, filters_, Transpose::yes, mel);
        for (std::size_t frame = 0; frame < count; ++frame) {
            for (float& value : mel.row(frame)) {
                value = std::log(value + logGuard);
            }
        }
    }
    idleChunks_.giveBack(std::move(chunk));
    normaliseBands(result.values, result.validFrames);
    return result;
}

float ParakeetFeatures::emphasised(std::span<const float> samples, std::size_t index) const
{
    return index == 0 ? samples[0] : samples[index] - preemphasis_ * samples[index - 1];
}

std::unique_ptr<ParakeetFeatures::Chunk> ParakeetFeatures::takeChunk() const
{
    if (std::unique_ptr<Chunk> chunk = idleChunks_.take()) {
        return chunk;
    }
    const std::size_t bins = fftLength_ / 2 + 1;
    return std::make_unique<Chunk>(
        Chunk {Matrix(framesPerChunk, windowLength_), Matrix(framesPerChunk, 2 * bins), Matrix(framesPerChunk, bins)});
}

} // namespace Speech
