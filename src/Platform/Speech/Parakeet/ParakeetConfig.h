#pragma once

#include <cstddef>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace Speech {

// What the Parakeet engine takes from a model's config.json (NeMo's configuration as JSON): the
// features, the FastConformer encoder, the prediction and joint networks, and the TDT decoding.
// Only what the engine runs is accepted; anything else is refused with a clear error.
struct ParakeetConfig {
    // Features
    int sampleRate = 16000;
    int melBands = 0;
    int fftLength = 0;
    int windowLength = 0; // samples
    int hopLength = 0; // samples
    float preemphasis = 0.97f;

    // Encoder
    int layerCount = 0;
    int modelWidth = 0;
    int headCount = 0;
    int feedForwardWidth = 0;
    int convolutionKernel = 0;
    int subsamplingFactor = 0; // a power of two: one stride-2 convolution stage per factor of two
    int subsamplingChannels = 0;
    bool xscaling = true; // multiply the subsampled frames by √modelWidth
    bool useBias = true; // the encoder's linear layers and convolutions have biases

    // Prediction and joint networks
    int vocabularySize = 0; // text tokens; the blank's id is this number
    int predictionWidth = 0;
    int predictionLayers = 0;
    int jointWidth = 0;
    std::vector<std::string> vocabulary; // SentencePiece pieces, "▁" marking a word start
    std::vector<int> durations; // frames advanced for each duration output
    int maxSymbolsPerFrame = 10;

    // Reads and checks the file; throws SpeechModelError (fileMissing, fileUnreadable,
    // unsupportedHyperParameter) naming the setting at fault.
    static ParakeetConfig read(const std::filesystem::path& path);
    // The same for the file's text.
    static ParakeetConfig parse(std::string_view json);

    int blankId() const { return vocabularySize; }
    std::size_t jointOutputCount() const { return static_cast<std::size_t>(vocabularySize) + 1 + durations.size(); }
    int subsamplingStages() const;
    double secondsPerEncoderFrame() const { return static_cast<double>(subsamplingFactor) * hopLength / sampleRate; }
};

} // namespace Speech
