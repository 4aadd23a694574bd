#include "Platform/Speech/Parakeet/ParakeetConfig.h"

#include "Platform/Speech/SpeechModelError.h"

#include <bit>
#include <cmath>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace Speech {

namespace {

using Case = SpeechModelError::Case;
using Json = nlohmann::json;

[[noreturn]] void refuse(const std::string& setting, const std::string& problem)
{
    throw SpeechModelError(Case::unsupportedHyperParameter,
                           "The speech model configuration has an unusable setting " + setting + ": " + problem + ".");
}

const Json& section(const Json& parent, const std::string& path, const std::string& key)
{
    const auto found = parent.find(key);
    if (found == parent.end() || !found->is_object()) {
        refuse(path + key, "the section is missing");
    }
    return *found;
}

const Json* optional(const Json& parent, const std::string& key)
{
    const auto found = parent.find(key);
    return found == parent.end() || found->is_null() ? nullptr : &*found;
}

int integer(const Json& parent, const std::string& path, const std::string& key, int low, int high)
{
    const Json* value = optional(parent, key);
    if (value == nullptr) {
        refuse(path + key, "it is missing");
    }
    if (!value->is_number_integer()) {
        refuse(path + key, "it is not a whole number");
    }
    const auto number = value->get<long long>();
    if (number < low || number > high) {
        refuse(path + key, std::to_string(number) + " is outside " + std::to_string(low) + "–" + std::to_string(high));
    }
    return static_cast<int>(number);
}

double number(const Json& parent, const std::string& path, const std::string& key)
{
    const Json* value = optional(parent, key);
    if (value == nullptr || !value->is_number()) {
        refuse(path + key, "it is missing or not a number");
    }
    return value->get<double>();
}

bool flag(const Json& parent, const std::string& path, const std::string& key, bool fallback)
{
    const Json* value = optional(parent, key);
    if (value == nullptr) {
        return fallback;
    }
    if (!value->is_boolean()) {
        refuse(path + key, "it is not true or false");
    }
    return value->get<bool>();
}

// A text setting with the one value the engine runs; absent counts as that value.
void expectText(const Json& parent, const std::string& path, const std::string& key, const std::string& expected)
{
    const Json* value = optional(parent, key);
    if (value != nullptr && (!value->is_string() || value->get<std::string>() != expected)) {
        refuse(path + key, value->dump() + " where \"" + expected + "\" is needed");
    }
}

std::vector<int> durationList(const Json& root)
{
    const Json* durations = nullptr;
    if (const Json* decoding = optional(root, "decoding")) {
        durations = optional(*decoding, "durations");
    }
    if (durations == nullptr) {
        if (const Json* defaults = optional(root, "model_defaults")) {
            durations = optional(*defaults, "tdt_durations");
        }
    }
    if (durations == nullptr || !durations->is_array() || durations->empty() || durations->size() > 64) {
        refuse("decoding.durations", "a list of up to 64 frame counts is needed");
    }
    std::vector<int> values;
    for (const Json& duration : *durations) {
        if (!duration.is_number_integer() || duration.get<long long>() < 0 || duration.get<long long>() > 1000) {
            refuse("decoding.durations", "each duration must be a whole number of frames from 0 to 1000");
        }
        values.push_back(duration.get<int>());
    }
    return values;
}

std::vector<std::string> vocabularyList(const Json& joint, int vocabularySize)
{
    const Json* vocabulary = optional(joint, "vocabulary");
    if (vocabulary == nullptr || !vocabulary->is_array()) {
        refuse("joint.vocabulary", "the list of tokens is missing");
    }
    if (vocabulary->size() != static_cast<std::size_t>(vocabularySize)) {
        refuse("joint.vocabulary",
               "it lists " + std::to_string(vocabulary->size()) + " tokens where the model has "
                   + std::to_string(vocabularySize));
    }
    std::vector<std::string> pieces;
    for (const Json& piece : *vocabulary) {
        if (!piece.is_string()) {
            refuse("joint.vocabulary", "a token is not text");
        }
        pieces.push_back(piece.get<std::string>());
    }
    return pieces;
}

int samples(double seconds, int sampleRate, const std::string& setting)
{
    const double count = seconds * sampleRate;
    if (!std::isfinite(count) || count < 1.0 || count > 65536.0 || std::fabs(count - std::round(count)) > 1e-6) {
        refuse(setting, "it is not a whole number of samples at the sample rate");
    }
    return static_cast<int>(std::lround(count));
}

ParakeetConfig fromJson(const Json& root)
{
    if (!root.is_object()) {
        refuse("(the whole file)", "it is not a JSON object");
    }
    ParakeetConfig config;

    const Json& features = section(root, "", "preprocessor");
    const std::string p = "preprocessor.";
    config.sampleRate = integer(features, p, "sample_rate", 16000, 16000);
    config.melBands = integer(features, p, "features", 1, 512);
    config.fftLength = integer(features, p, "n_fft", 16, 8192);
    config.windowLength = samples(number(features, p, "window_size"), config.sampleRate, p + "window_size");
    config.hopLength = samples(number(features, p, "window_stride"), config.sampleRate, p + "window_stride");
    if (config.windowLength > config.fftLength) {
        refuse(p + "window_size", "the window is longer than n_fft");
    }
    if (const Json* preemphasis = optional(features, "preemph")) {
        if (!preemphasis->is_number() || preemphasis->get<double>() < 0.0 || preemphasis->get<double>() >= 1.0) {
            refuse(p + "preemph", "it must be a number from 0 to below 1");
        }
        config.preemphasis = preemphasis->get<float>();
    }
    expectText(features, p, "window", "hann");
    expectText(features, p, "normalize", "per_feature");
    if (flag(features, p, "log", true) != true) {
        refuse(p + "log", "only log-mel features are supported");
    }

    const Json& encoder = section(root, "", "encoder");
    const std::string e = "encoder.";
    config.layerCount = integer(encoder, e, "n_layers", 1, 256);
    config.modelWidth = integer(encoder, e, "d_model", 2, 8192);
    config.headCount = integer(encoder, e, "n_heads", 1, 256);
    if (config.modelWidth % config.headCount != 0) {
        refuse(e + "n_heads",
               std::to_string(config.headCount) + " heads do not divide d_model " + std::to_string(config.modelWidth));
    }
    config.feedForwardWidth = config.modelWidth * integer(encoder, e, "ff_expansion_factor", 1, 16);
    config.convolutionKernel = integer(encoder, e, "conv_kernel_size", 1, 255);
    if (config.convolutionKernel % 2 == 0) {
        refuse(e + "conv_kernel_size", "only odd kernels keep the frames centred");
    }
    config.subsamplingFactor = integer(encoder, e, "subsampling_factor", 2, 64);
    if (!std::has_single_bit(static_cast<unsigned>(config.subsamplingFactor))) {
        refuse(e + "subsampling_factor", "it must be a power of two");
    }
    config.subsamplingChannels = integer(encoder, e, "subsampling_conv_channels", 1, 4096);
    if (integer(encoder, e, "feat_in", 1, 512) != config.melBands) {
        refuse(e + "feat_in", "it differs from the preprocessor's feature count");
    }
    config.xscaling = flag(encoder, e, "xscaling", true);
    config.useBias = flag(encoder, e, "use_bias", true);
    if (!flag(encoder, e, "untie_biases", true)) {
        refuse(e + "untie_biases", "only per-layer positional biases are supported");
    }
    if (flag(encoder, e, "causal_downsampling", false)) {
        refuse(e + "causal_downsampling", "only centred subsampling is supported");
    }
    expectText(encoder, e, "subsampling", "dw_striding");
    expectText(encoder, e, "self_attention_model", "rel_pos");
    expectText(encoder, e, "conv_norm_type", "batch_norm");
    if (const Json* context = optional(encoder, "att_context_size")) {
        if (*context != Json::array({-1, -1})) {
            refuse(e + "att_context_size", "only full-context attention ([-1, -1]) is supported");
        }
    }

    const Json& decoder = section(root, "", "decoder");
    config.vocabularySize = integer(decoder, "decoder.", "vocab_size", 1, 1 << 20);
    const Json& prediction = section(decoder, "decoder.", "prednet");
    config.predictionWidth = integer(prediction, "decoder.prednet.", "pred_hidden", 1, 8192);
    config.predictionLayers = integer(prediction, "decoder.prednet.", "pred_rnn_layers", 1, 16);

    const Json& joint = section(root, "", "joint");
    if (integer(joint, "joint.", "num_classes", 1, 1 << 20) != config.vocabularySize) {
        refuse("joint.num_classes", "it differs from decoder.vocab_size");
    }
    const Json& jointNetwork = section(joint, "joint.", "jointnet");
    config.jointWidth = integer(jointNetwork, "joint.jointnet.", "joint_hidden", 1, 8192);
    expectText(jointNetwork, "joint.jointnet.", "activation", "relu");
    config.vocabulary = vocabularyList(joint, config.vocabularySize);
    config.durations = durationList(root);
    if (const Json* extra = optional(joint, "num_extra_outputs")) {
        if (!extra->is_number_integer() || extra->get<long long>() != static_cast<long long>(config.durations.size())) {
            refuse("joint.num_extra_outputs", "it differs from the number of durations");
        }
    }
    if (const Json* decoding = optional(root, "decoding")) {
        if (const Json* greedy = optional(*decoding, "greedy")) {
            if (optional(*greedy, "max_symbols") != nullptr) {
                config.maxSymbolsPerFrame = integer(*greedy, "decoding.greedy.", "max_symbols", 1, 1000);
            }
        }
    }
    return config;
}

} // namespace

ParakeetConfig ParakeetConfig::read(const std::filesystem::path& path)
{
    if (!std::filesystem::exists(path)) {
        throw SpeechModelError(Case::fileMissing,
                               "The speech model configuration " + path.string() + " does not exist.");
    }
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    if (!file) {
        throw SpeechModelError(Case::fileUnreadable,
                               "The speech model configuration " + path.string() + " could not be read.");
    }
    return parse(text.str());
}

ParakeetConfig ParakeetConfig::parse(std::string_view json)
{
    Json root;
    try {
        root = Json::parse(json);
    } catch (const Json::exception& error) {
        throw SpeechModelError(Case::fileUnreadable,
                               std::string("The speech model configuration is not valid JSON (") + error.what() + ").");
    }
    return fromJson(root);
}

int ParakeetConfig::subsamplingStages() const
{
    return std::countr_zero(static_cast<unsigned>(subsamplingFactor));
}

} // namespace Speech
