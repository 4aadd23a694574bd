#include "Platform/Speech/Parakeet/ParakeetSubsampling.h"

#include "Platform/Speech/MatrixProduct.h"
#include "Platform/Speech/NumericCrew.h"

#include <algorithm>
#include <cmath>

namespace Speech {

namespace {

constexpr std::size_t outputFramesPerChunk = 64;
constexpr std::size_t taps = 9; // 3 × 3

std::size_t halved(std::size_t length)
{
    return length == 0 ? 0 : (length - 1) / 2 + 1;
}

// Adds the bias to every row of [rows, channels] values and clips below zero.
void addBiasAndRectify(MatrixView values, const std::vector<float>& bias)
{
    for (std::size_t row = 0; row < values.rows(); ++row) {
        const std::span<float> target = values.row(row);
        for (std::size_t channel = 0; channel < target.size(); ++channel) {
            target[channel] = std::max(0.0f, target[channel] + bias[channel]);
        }
    }
}

// [channels, 3, 3, 1] to tap-major [9, channels], so the inner loop runs along channels.
std::vector<float> tapMajor(const std::vector<float>& kernel, std::size_t channels)
{
    std::vector<float> transposed(kernel.size());
    for (std::size_t channel = 0; channel < channels; ++channel) {
        for (std::size_t tap = 0; tap < taps; ++tap) {
            transposed[tap * channels + channel] = kernel[channel * taps + tap];
        }
    }
    return transposed;
}

// The same memory read as one row per (frame, frequency): [rows·width, channels].
MatrixView perPosition(MatrixView frames, std::size_t channels)
{
    return {frames.data(), frames.rows() * frames.columns() / channels, channels};
}

} // namespace

ParakeetSubsampling::ParakeetSubsampling(const ParakeetConfig& config, const ParakeetWeights& weights)
    : channels_(static_cast<std::size_t>(config.subsamplingChannels))
    , melBands_(static_cast<std::size_t>(config.melBands))
    , inputScale_(config.xscaling ? std::sqrt(static_cast<float>(config.modelWidth)) : 1.0f)
    , firstKernel_(weights.matrix("encoder.pre_encode.conv.0.weight"))
    , firstBias_(weights.values("encoder.pre_encode.conv.0.bias"))
    , out_ {weights.encoderMatrix("encoder.pre_encode.out.weight"), weights.values("encoder.pre_encode.out.bias")}
{
    for (int stage = 1; stage < config.subsamplingStages(); ++stage) {
        const std::string depthwise = "encoder.pre_encode.conv." + std::to_string(3 * stage - 1) + ".";
        const std::string pointwise = "encoder.pre_encode.conv." + std::to_string(3 * stage) + ".";
        stages_.push_back({tapMajor(weights.values(depthwise + "weight"), channels_),
                           weights.values(depthwise + "bias"), ResidentMatrix(weights.matrix(pointwise + "weight")),
                           weights.values(pointwise + "bias")});
    }
}

std::size_t ParakeetSubsampling::outputLength(std::size_t frames, int stages)
{
    for (int stage = 0; stage < stages; ++stage) {
        frames = halved(frames);
    }
    return frames;
}

std::vector<std::size_t> ParakeetSubsampling::stageWidths() const
{
    std::vector<std::size_t> widths {melBands_};
    for (std::size_t stage = 0; stage <= stages_.size(); ++stage) {
        widths.push_back(halved(widths.back()));
    }
    return widths;
}

Matrix ParakeetSubsampling::apply(ConstMatrixView mel, std::size_t outputFrames, Scratch& scratch) const
{
    const std::size_t stageCount = stages_.size() + 1;
    std::vector<std::size_t> lengths {mel.rows()};
    for (std::size_t stage = 0; stage < stageCount; ++stage) {
        lengths.push_back(halved(lengths.back()));
    }
    const std::vector<std::size_t> widths = stageWidths();
    outputFrames = std::min(outputFrames, lengths.back());
    const std::size_t finalWidth = widths.back();

    Matrix output(outputFrames, out_.weight.rows());
    scratch.stageOutputs.resize(stageCount);
    const MatrixView flattened = scratchView(scratch.flattened, outputFramesPerChunk, channels_ * finalWidth);
    for (std::size_t chunkFirst = 0; chunkFirst < outputFrames; chunkFirst += outputFramesPerChunk) {
        const std::size_t chunkCount = std::min(outputFramesPerChunk, outputFrames - chunkFirst);
        // Output frame t of a stage reads frames 2t − 1 … 2t + 1 of the one before; walk back to
        // the frames each stage needs for this chunk.
        std::vector<std::size_t> firsts(stageCount + 1);
        std::vector<std::size_t> ends(stageCount + 1);
        firsts[stageCount] = chunkFirst;
        ends[stageCount] = chunkFirst + chunkCount;
        for (std::size_t stage = stageCount; stage-- > 1;) {
            firsts[stage] = firsts[stage + 1] == 0 ? 0 : 2 * firsts[stage + 1] - 1;
            ends[stage] = std::min(lengths[stage], 2 * ends[stage + 1]);
        }
        MatrixView frames = firstStage(mel, firsts[1], ends[1] - firsts[1], widths[1], scratch);
        for (std::size_t stage = 1; stage < stageCount; ++stage) {
            frames = laterStage(stage, frames, firsts[stage], lengths[stage], widths[stage], firsts[stage + 1],
                                ends[stage + 1] - firsts[stage + 1], widths[stage + 1], scratch);
        }
        for (std::size_t frame = 0; frame < chunkCount; ++frame) {
            const std::span<const float> source = frames.row(frame);
            const std::span<float> target = flattened.row(frame);
            for (std::size_t frequency = 0; frequency < finalWidth; ++frequency) {
                for (std::size_t channel = 0; channel < channels_; ++channel) {
                    target[channel * finalWidth + frequency] = source[frequency * channels_ + channel];
                }
            }
        }
        out_.apply(flattened.rowBlock(0, chunkCount), output.view().rowBlock(chunkFirst, chunkCount), scratch.weight,
                   inputScale_);
    }
    return output;
}

void ParakeetSubsampling::reserve(Scratch& scratch) const
{
    // A stage reads at most twice its output frames and one more, where a stretch starts inside
    // the audio.
    const std::vector<std::size_t> widths = stageWidths();
    std::vector<std::size_t> frames(widths.size(), outputFramesPerChunk);
    for (std::size_t stage = frames.size() - 1; stage-- > 1;) {
        frames[stage] = 2 * frames[stage + 1] + 1;
    }
    scratchView(scratch.unfolded, frames[1] * widths[1], taps);
    scratch.stageOutputs.resize(stages_.size() + 1);
    for (std::size_t stage = 1; stage < frames.size(); ++stage) {
        scratchView(scratch.stageOutputs[stage - 1], frames[stage], widths[stage] * channels_);
        if (stage > 1) {
            scratchView(scratch.depthwise, frames[stage], widths[stage] * channels_);
        }
    }
    scratchView(scratch.flattened, outputFramesPerChunk, channels_ * widths.back());
}

MatrixView ParakeetSubsampling::firstStage(ConstMatrixView mel, std::size_t first, std::size_t count,
                                           std::size_t outputWidth, Scratch& scratch) const
{
    const MatrixView unfolded = scratchView(scratch.unfolded, count * outputWidth, taps);
    for (std::size_t frame = 0; frame < count; ++frame) {
        for (std::size_t frequency = 0; frequency < outputWidth; ++frequency) {
            const std::span<float> target = unfolded.row(frame * outputWidth + frequency);
            for (std::size_t tap = 0; tap < taps; ++tap) {
                const std::ptrdiff_t time =
                    2 * static_cast<std::ptrdiff_t>(first + frame) + static_cast<std::ptrdiff_t>(tap / 3) - 1;
                const std::ptrdiff_t band =
                    2 * static_cast<std::ptrdiff_t>(frequency) + static_cast<std::ptrdiff_t>(tap % 3) - 1;
                const bool inside = time >= 0 && static_cast<std::size_t>(time) < mel.rows() && band >= 0
                    && static_cast<std::size_t>(band) < melBands_;
                target[tap] = inside ? mel(static_cast<std::size_t>(time), static_cast<std::size_t>(band)) : 0.0f;
            }
        }
    }
    const MatrixView output = scratchView(scratch.stageOutputs.front(), count, outputWidth * channels_);
    const MatrixView positions = perPosition(output, channels_);
    multiply(unfolded, Transpose::no, firstKernel_.view(), Transpose::yes, positions);
    addBiasAndRectify(positions, firstBias_);
    return output;
}

MatrixView ParakeetSubsampling::laterStage(std::size_t index, ConstMatrixView input, std::size_t inputFirst,
                                           std::size_t inputFrames, std::size_t inputWidth, std::size_t first,
                                           std::size_t count, std::size_t outputWidth, Scratch& scratch) const
{
    const Stage& stage = stages_[index - 1];
    const std::size_t channels = channels_;
    const MatrixView depthwise = scratchView(scratch.depthwise, count, outputWidth * channels);
    shareOutOnNumericTeam(count * outputWidth * channels >= (1 << 16), count, [&](std::size_t begin, std::size_t end) {
        for (std::size_t row = begin; row < end; ++row) {
            const std::size_t frame = first + row;
            const std::span<float> target = depthwise.row(row);
            for (std::size_t frequency = 0; frequency < outputWidth; ++frequency) {
                float* out = target.data() + frequency * channels;
                std::copy(stage.depthwiseBias.begin(), stage.depthwiseBias.end(), out);
                for (std::size_t tap = 0; tap < taps; ++tap) {
                    const std::size_t time = 2 * frame + tap / 3; // one past the padded index
                    const std::size_t band = 2 * frequency + tap % 3;
                    if (time == 0 || time > inputFrames || band == 0 || band > inputWidth) {
                        continue;
                    }
                    const float* in = input.row(time - 1 - inputFirst).data() + (band - 1) * channels;
                    const float* weight = stage.depthwise.data() + tap * channels;
                    for (std::size_t channel = 0; channel < channels; ++channel) {
                        out[channel] += in[channel] * weight[channel];
                    }
                }
            }
        }
    });
    const MatrixView output = scratchView(scratch.stageOutputs[index], count, outputWidth * channels);
    const MatrixView positions = perPosition(output, channels);
    multiply(perPosition(depthwise, channels), Transpose::no, stage.pointwise.view(), Transpose::yes, positions);
    addBiasAndRectify(positions, stage.pointwiseBias);
    return output;
}

} // namespace Speech
