#include "Support/Speech/WhisperModelWriter.h"

#include "Platform/Speech/ByteReader.h"
#include "Platform/Speech/HalfFloat.h"
#include "Platform/Speech/MappedFile.h"
#include "Platform/Speech/WhisperFileHeader.h"
#include "Support/Speech/ReferenceQuantiser.h"
#include "Support/Speech/SeededNormalStream.h"
#include "Support/TemporaryFolder.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

using Speech::GgmlType;

namespace {

struct ModelSize {
    std::string_view name;
    std::int32_t width;
    std::int32_t heads;
    std::int32_t layers; // in the encoder and in the decoder each
};

constexpr std::array modelSizes {
    ModelSize {"micro", 64, 2, 2},
    ModelSize {"tiny", 384, 6, 4},
    ModelSize {"base", 512, 8, 6},
    ModelSize {"small", 768, 12, 12},
};

constexpr std::uint32_t ggmlMagic = 0x67676d6c;
constexpr std::int32_t audioContext = 1500;
constexpr std::int32_t textContext = 448;
constexpr std::int32_t melBands = 80;

const ModelSize& modelSize(std::string_view name)
{
    const auto found =
        std::find_if(modelSizes.begin(), modelSizes.end(), [&](const ModelSize& size) { return size.name == name; });
    if (found == modelSizes.end()) {
        throw std::invalid_argument("No Whisper model size " + std::string(name));
    }
    return *found;
}

// The header's file type for the weights' tensor type (quantised types carry a version).
std::int32_t fileType(GgmlType weights)
{
    switch (weights) {
    case GgmlType::f32: return 0;
    case GgmlType::f16: return 1;
    case GgmlType::q8_0: return 2007;
    default: throw std::invalid_argument("Random Whisper models are f32, f16 or q8_0");
    }
}

// As the published files store them: biases, norms and the positional embeddings whole, the
// convolution kernels in half precision at most, and the matrices in the file's weight type.
enum class Storage { full, half, weight };

struct TensorRecipe {
    std::string name;
    std::vector<std::int32_t> shape; // outermost first
    Storage storage;
    bool layerNormGain = false; // drawn around 1 rather than 0
};

GgmlType storedType(Storage storage, GgmlType weights)
{
    switch (storage) {
    case Storage::full: return GgmlType::f32;
    case Storage::half: return weights == GgmlType::f32 ? GgmlType::f32 : GgmlType::f16;
    case Storage::weight: break;
    }
    return weights;
}

class TensorList {
public:
    explicit TensorList(std::int32_t width)
        : width_(width)
    {
    }

    void add(std::string name, std::vector<std::int32_t> shape, Storage storage, bool layerNormGain = false)
    {
        recipes_.push_back({std::move(name), std::move(shape), storage, layerNormGain});
    }
    void vector(const std::string& name) { add(name, {width_}, Storage::full); }
    void matrix(const std::string& name, std::int32_t rows, std::int32_t columns)
    {
        add(name, {rows, columns}, Storage::weight);
    }

    void attention(const std::string& prefix)
    {
        matrix(prefix + ".query.weight", width_, width_);
        vector(prefix + ".query.bias");
        matrix(prefix + ".key.weight", width_, width_);
        matrix(prefix + ".value.weight", width_, width_);
        vector(prefix + ".value.bias");
        matrix(prefix + ".out.weight", width_, width_);
        vector(prefix + ".out.bias");
    }
    void layerNorm(const std::string& prefix)
    {
        add(prefix + ".weight", {width_}, Storage::full, true);
        vector(prefix + ".bias");
    }
    void feedForward(const std::string& block)
    {
        matrix(block + ".mlp.0.weight", 4 * width_, width_);
        add(block + ".mlp.0.bias", {4 * width_}, Storage::full);
        matrix(block + ".mlp.2.weight", width_, 4 * width_);
        vector(block + ".mlp.2.bias");
        layerNorm(block + ".mlp_ln");
    }

    std::vector<TensorRecipe> take() { return std::move(recipes_); }

private:
    std::int32_t width_;
    std::vector<TensorRecipe> recipes_;
};

// In the order of the original checkpoint's state dictionary, which the published files follow.
std::vector<TensorRecipe> tensorRecipes(const ModelSize& size, std::int32_t vocabularySize)
{
    const std::int32_t width = size.width;
    TensorList list(width);
    list.add("encoder.positional_embedding", {audioContext, width}, Storage::full);
    list.add("encoder.conv1.weight", {width, melBands, 3}, Storage::half);
    list.add("encoder.conv1.bias", {width, 1}, Storage::full);
    list.add("encoder.conv2.weight", {width, width, 3}, Storage::half);
    list.add("encoder.conv2.bias", {width, 1}, Storage::full);
    for (std::int32_t layer = 0; layer < size.layers; ++layer) {
        const std::string block = "encoder.blocks." + std::to_string(layer);
        list.attention(block + ".attn");
        list.layerNorm(block + ".attn_ln");
        list.feedForward(block);
    }
    list.layerNorm("encoder.ln_post");
    list.add("decoder.positional_embedding", {textContext, width}, Storage::full);
    list.matrix("decoder.token_embedding.weight", vocabularySize, width);
    for (std::int32_t layer = 0; layer < size.layers; ++layer) {
        const std::string block = "decoder.blocks." + std::to_string(layer);
        list.attention(block + ".attn");
        list.layerNorm(block + ".attn_ln");
        list.attention(block + ".cross_attn");
        list.layerNorm(block + ".cross_attn_ln");
        list.feedForward(block);
    }
    list.layerNorm("decoder.ln");
    return list.take();
}

class ModelOutput {
public:
    explicit ModelOutput(const std::filesystem::path& path)
        : path_(path)
        , file_(path, std::ios::binary)
    {
    }

    void bytes(const void* data, std::size_t count)
    {
        file_.write(static_cast<const char*>(data), static_cast<std::streamsize>(count));
    }
    void word(std::int32_t value) { bytes(&value, sizeof value); }

    void finish()
    {
        file_.close();
        if (!file_) {
            std::filesystem::remove(path_);
            throw std::runtime_error("Could not write " + path_.string());
        }
    }

private:
    std::filesystem::path path_;
    std::ofstream file_;
};

// The mel filters and the vocabulary of a ggml Whisper file, as stored: everything between the
// hyperparameters and the first tensor.
std::vector<std::byte> melFiltersAndVocabulary(const std::string& source, std::int32_t vocabularySize)
{
    const Speech::MappedFile file(source);
    Speech::ByteReader reader(file.bytes());
    const Speech::WhisperFileHeader header = Speech::WhisperFileHeader::read(reader);
    if (header.hyperParameters.nVocab != vocabularySize || header.hyperParameters.nMels != melBands) {
        throw std::runtime_error(source + " is not a Whisper file of " + std::to_string(vocabularySize)
                                 + " tokens and " + std::to_string(melBands) + " mel bands");
    }
    const std::size_t start = 4 + 11 * 4;
    const std::span<const std::byte> bytes = file.bytes();
    return {bytes.begin() + static_cast<std::ptrdiff_t>(start), bytes.end() - static_cast<std::ptrdiff_t>(reader.remaining())};
}

std::vector<std::byte> encoded(GgmlType type, const std::vector<float>& values)
{
    std::vector<std::byte> bytes;
    if (type == GgmlType::f32) {
        bytes.resize(values.size() * sizeof(float));
        std::memcpy(bytes.data(), values.data(), bytes.size());
        return bytes;
    }
    std::vector<std::uint16_t> halves(values.size());
    std::transform(values.begin(), values.end(), halves.begin(), Speech::floatToHalf);
    if (type == GgmlType::f16) {
        bytes.resize(halves.size() * sizeof(std::uint16_t));
        std::memcpy(bytes.data(), halves.data(), bytes.size());
        return bytes;
    }
    // Quantised as a converter quantises the half-precision file.
    std::vector<float> rounded(halves.size());
    std::transform(halves.begin(), halves.end(), rounded.begin(), Speech::halfToFloat);
    return quantiseForTest(type, rounded);
}

// The tensor's draws, a piece at a time: a whole embedding of the larger sizes would take
// hundreds of megabytes as doubles. Pieces are whole quantisation blocks.
void writeValues(ModelOutput& output, SeededNormalStream& normals, const TensorRecipe& recipe, GgmlType type,
                 double spread)
{
    constexpr std::size_t piece = 32 * 1024;
    std::size_t count = 1;
    for (const std::int32_t extent : recipe.shape) {
        count *= static_cast<std::size_t>(extent);
    }
    std::vector<double> draws;
    std::vector<float> values;
    for (std::size_t first = 0; first < count; first += piece) {
        draws.resize(std::min(piece, count - first));
        normals.fill(draws);
        values.resize(draws.size());
        std::transform(draws.begin(), draws.end(), values.begin(), [&](double draw) {
            return static_cast<float>(recipe.layerNormGain ? 1.0 + spread * draw : spread * draw);
        });
        const std::vector<std::byte> bytes = encoded(type, values);
        output.bytes(bytes.data(), bytes.size());
    }
}

} // namespace

void writeRandomWhisperModel(const RandomWhisperModel& model, const std::filesystem::path& path)
{
    const ModelSize& size = modelSize(model.size);
    const std::int32_t headerFileType = fileType(model.weights);
    const std::int32_t vocabularySize = model.english ? 51864 : 51865;
    const std::vector<std::byte> vocabulary = melFiltersAndVocabulary(
        speechFixturePath(model.english ? "for-tests-ggml-tiny.en.bin" : "for-tests-ggml-tiny.bin").toStdString(),
        vocabularySize);

    ModelOutput output(path);
    output.word(static_cast<std::int32_t>(ggmlMagic));
    for (const std::int32_t value : {vocabularySize, audioContext, size.width, size.heads, size.layers, textContext,
                                     size.width, size.heads, size.layers, melBands, headerFileType}) {
        output.word(value);
    }
    output.bytes(vocabulary.data(), vocabulary.size());

    SeededNormalStream normals(model.seed);
    for (const TensorRecipe& recipe : tensorRecipes(size, vocabularySize)) {
        const GgmlType type = storedType(recipe.storage, model.weights);
        output.word(static_cast<std::int32_t>(recipe.shape.size()));
        output.word(static_cast<std::int32_t>(recipe.name.size()));
        output.word(Speech::toRaw(type));
        std::for_each(recipe.shape.rbegin(), recipe.shape.rend(), [&](std::int32_t extent) { output.word(extent); });
        output.bytes(recipe.name.data(), recipe.name.size());
        writeValues(output, normals, recipe, type, model.spread);
    }
    output.finish();
}
