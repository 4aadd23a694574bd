#include "Platform/Speech/Parakeet/ParakeetConfig.h"
#include "Platform/Speech/Parakeet/ParakeetTensorLayout.h"
#include "Platform/Speech/Parakeet/SafetensorsWriter.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iostream>
#include <nlohmann/json.hpp>
#include <string>

// Writes a Parakeet TDT model of the real 0.6b or 110m dimensions with seeded random weights, in
// the download layout (config.json + float32 model.safetensors), for the speed and memory
// benchmark. Usage: bench_ParakeetRandomModel --size 0.6b|110m --out FOLDER [--seed N]
namespace {

using Speech::SafetensorsEntry;

struct Dimensions {
    int width, layers, heads, melBands, predictionLayers, vocabulary;
    bool useBias;
};

nlohmann::json configuration(const Dimensions& d)
{
    nlohmann::json vocabulary = nlohmann::json::array();
    for (int i = 0; i < d.vocabulary; ++i) {
        vocabulary.push_back(i % 3 == 0 ? "\u2581w" + std::to_string(i) : "p" + std::to_string(i));
    }
    return {
        {"preprocessor",
         {{"sample_rate", 16000},
          {"normalize", "per_feature"},
          {"window_size", 0.025},
          {"window_stride", 0.01},
          {"window", "hann"},
          {"features", d.melBands},
          {"n_fft", 512},
          {"log", true},
          {"dither", 1e-05}}},
        {"encoder",
         {{"feat_in", d.melBands},
          {"n_layers", d.layers},
          {"d_model", d.width},
          {"use_bias", d.useBias},
          {"subsampling", "dw_striding"},
          {"subsampling_factor", 8},
          {"subsampling_conv_channels", 256},
          {"ff_expansion_factor", 4},
          {"self_attention_model", "rel_pos"},
          {"n_heads", d.heads},
          {"att_context_size", {-1, -1}},
          {"xscaling", false},
          {"untie_biases", true},
          {"conv_kernel_size", 9},
          {"conv_norm_type", "batch_norm"}}},
        {"decoder",
         {{"vocab_size", d.vocabulary}, {"prednet", {{"pred_hidden", 640}, {"pred_rnn_layers", d.predictionLayers}}}}},
        {"joint",
         {{"num_classes", d.vocabulary},
          {"vocabulary", vocabulary},
          {"num_extra_outputs", 5},
          {"jointnet", {{"joint_hidden", 640}, {"activation", "relu"}}}}},
        {"decoding", {{"model_type", "tdt"}, {"durations", {0, 1, 2, 3, 4}}, {"greedy", {{"max_symbols", 10}}}}},
    };
}

// xorshift64*: fast enough for 600 million weights; uniform values of the wanted spread.
class Random {
public:
    explicit Random(std::uint64_t seed)
        : state_(seed * 0x9e3779b97f4a7c15ull + 1)
    {
    }
    float uniform()
    {
        state_ ^= state_ >> 12;
        state_ ^= state_ << 25;
        state_ ^= state_ >> 27;
        return static_cast<float>((state_ * 0x2545f4914f6cdd1dull) >> 40) / static_cast<float>(1 << 24) * 2.0f - 1.0f;
    }

private:
    std::uint64_t state_;
};

void fill(const SafetensorsEntry& entry, std::vector<std::byte>& bytes, Random& random)
{
    std::size_t count = 1;
    for (const std::size_t dimension : entry.shape) {
        count *= dimension;
    }
    std::vector<float> values(count);
    const std::string& name = entry.name;
    const bool isScale =
        name.ends_with("running_var") || (name.find("norm") != std::string::npos && name.ends_with(".weight"));
    if (isScale) {
        std::fill(values.begin(), values.end(), 1.0f);
    } else if (entry.shape.size() == 1 || name.find("pos_bias") != std::string::npos) {
        for (float& value : values) {
            value = 0.02f * random.uniform();
        }
    } else {
        const float spread = std::sqrt(3.0f / static_cast<float>(count / entry.shape.front()));
        for (float& value : values) {
            value = spread * random.uniform();
        }
    }
    bytes.resize(count * sizeof(float));
    std::memcpy(bytes.data(), values.data(), bytes.size());
}

} // namespace

int main(int argc, char** argv)
{
    std::string size;
    std::string out;
    std::uint64_t seed = 1;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--size") {
            size = argv[i + 1];
        } else if (option == "--out") {
            out = argv[i + 1];
        } else if (option == "--seed") {
            seed = std::stoull(argv[i + 1]);
        }
    }
    if ((size != "0.6b" && size != "110m") || out.empty()) {
        std::cerr << "usage: " << argv[0] << " --size 0.6b|110m --out FOLDER [--seed N]\n";
        return 2;
    }
    const Dimensions dimensions =
        size == "0.6b" ? Dimensions {1024, 24, 8, 128, 2, 8192, false} : Dimensions {512, 17, 8, 80, 1, 1024, true};
    const nlohmann::json config = configuration(dimensions);
    std::filesystem::create_directories(out);
    std::ofstream(std::filesystem::path(out) / "config.json") << config.dump(1);

    const Speech::ParakeetTensorLayout layout(Speech::ParakeetConfig::parse(config.dump()));
    std::vector<SafetensorsEntry> entries;
    for (const auto& [name, shape] : layout.shapes()) {
        entries.push_back({name, Speech::SafetensorsType::f32, shape});
    }
    Random random(seed);
    Speech::writeSafetensors(
        std::filesystem::path(out) / "model.safetensors", entries, {{"format", "mlx"}},
        [&](const SafetensorsEntry& entry, std::vector<std::byte>& bytes) { fill(entry, bytes, random); });
    std::cout << "Wrote a random " << size << " Parakeet model to " << out << "\n";
    return 0;
}
