#include "Platform/Speech/GgmlFileEditor.h"
#include "Platform/Speech/SpeechModelError.h"
#include "Platform/Speech/WhisperModelFile.h"
#include "Support/Speech/GeneratedWhisperModels.h"
#include "Support/Speech/ReferenceQuantiser.h"
#include "Support/Speech/WhisperModelWriter.h"
#include "Support/TemporaryFolder.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

using namespace Speech;

namespace {

std::filesystem::path pathOf(const QString& path)
{
    return path.toStdString();
}

// "micro-en-f32" or "micro-en-f16", as the writer makes them.
QString fixtureModel(const char* name)
{
    return generatedWhisperModel("micro", true, QString::fromLatin1(name).section('-', 2));
}

// The generator's micro model has d 64, 2 heads and 2 + 2 layers.
void expectMicroModel(WhisperModelFile& model)
{
    const WhisperHyperParameters& p = model.hyperParameters();
    EXPECT_EQ(p.nVocab, 51864);
    EXPECT_EQ(p.nAudioState, 64);
    EXPECT_EQ(p.nAudioHead, 2);
    EXPECT_EQ(p.nTextLayer, 2);
    EXPECT_EQ(p.nMels, 80);
    EXPECT_EQ(model.tensors().size(), 89u);
    EXPECT_EQ(model.melFilters().rows(), 80u);
    EXPECT_EQ(model.melFilters().columns(), 201u);
    EXPECT_EQ(model.takeVocabulary().size(), 50257u);
    EXPECT_EQ(model.tensor("decoder.token_embedding.weight").shape(), (std::vector<std::size_t> {51864, 64}));
    EXPECT_EQ(model.tensor("encoder.conv1.weight").shape(), (std::vector<std::size_t> {64, 80, 3}));
}

// Every tensor of `model`, decoded, against the full-precision model within `tolerance` per block.
void expectCloseToFullPrecision(const WhisperModelFile& model, const WhisperModelFile& reference,
                                const std::function<float(const GgmlTensor&, std::span<const float>)>& tolerance)
{
    for (const auto& [name, tensor] : model.tensors()) {
        const Matrix decoded = tensor.toMatrix();
        const Matrix expected = reference.tensor(name).toMatrix();
        ASSERT_EQ(decoded.values().size(), expected.values().size()) << name;
        const std::size_t block = tensor.rowLength() % 32 == 0 ? 32 : 1;
        for (std::size_t first = 0; first < expected.values().size(); first += block) {
            const std::span<const float> original = expected.values().subspan(first, block);
            const float allowed = tolerance(tensor, original);
            for (std::size_t i = 0; i < block; ++i) {
                ASSERT_NEAR(decoded.values()[first + i], original[i], allowed)
                    << name << " (" << ggmlTypeName(tensor.type()) << ") value " << first + i;
            }
        }
    }
}

float halfRounding(std::span<const float> block)
{
    float largest = 0.0f;
    for (float value : block) {
        largest = std::max(largest, std::fabs(value));
    }
    return largest / 2048.0f + 6e-8f;
}

float toleranceFor(const GgmlTensor& tensor, std::span<const float> original)
{
    switch (tensor.type()) {
    case GgmlType::f32: return 0.0f;
    case GgmlType::f16: return halfRounding(original);
    default: return quantisationTolerance(tensor.type(), original) + halfRounding(original);
    }
}

TEST(WhisperModelFile, OpensTheGeneratorsFullAndHalfPrecisionModels)
{
    for (const char* name : {"micro-en-f32", "micro-en-f16"}) {
        SCOPED_TRACE(name);
        WhisperModelFile model = WhisperModelFile::open(pathOf(fixtureModel(name)));
        expectMicroModel(model);
    }
    const WhisperModelFile half = WhisperModelFile::open(pathOf(fixtureModel("micro-en-f16")));
    EXPECT_EQ(half.tensor("encoder.conv1.weight").type(), GgmlType::f16);
    EXPECT_EQ(half.tensor("encoder.conv1.bias").type(), GgmlType::f32);
    EXPECT_EQ(half.tensor("encoder.blocks.1.mlp.0.weight").type(), GgmlType::f16);
}

TEST(WhisperModelFile, HalfPrecisionWeightsMatchTheFullPrecisionModel)
{
    const WhisperModelFile full = WhisperModelFile::open(pathOf(fixtureModel("micro-en-f32")));
    const WhisperModelFile half = WhisperModelFile::open(pathOf(fixtureModel("micro-en-f16")));
    expectCloseToFullPrecision(half, full, toleranceFor);
}

TEST(WhisperModelFile, EmbeddingRowsDecodeOneAtATime)
{
    const WhisperModelFile model = WhisperModelFile::open(pathOf(fixtureModel("micro-en-f16")));
    const GgmlTensor& embedding = model.tensor("decoder.token_embedding.weight");
    const Matrix whole = embedding.toMatrix();
    std::vector<float> row(embedding.rowLength());
    for (const std::size_t id : {0u, 50257u, 51863u}) {
        embedding.dequantizeRow(id, row);
        EXPECT_TRUE(std::equal(row.begin(), row.end(), whole.row(id).begin())) << id;
    }
    EXPECT_THROW(embedding.dequantizeRow(51864, row), std::out_of_range);
}

// The model writer's q8_0 file is byte for byte what the reference quantising tool makes of the
// half-precision model (the writer's own tests pin its digest), so this pins our reading of real
// quantised files.
TEST(WhisperModelFile, OpensTheGeneratorsEightBitModel)
{
    const TemporaryFolder folder;
    const QString output = folder.filePath("micro-en-q8_0.bin");
    writeRandomWhisperModel({.size = "micro", .english = true, .weights = GgmlType::q8_0}, pathOf(output));

    WhisperModelFile model = WhisperModelFile::open(pathOf(output));
    expectMicroModel(model);
    EXPECT_EQ(model.hyperParameters().ftype, 2007);
    EXPECT_EQ(model.tensor("encoder.blocks.0.attn.query.weight").type(), GgmlType::q8_0);
    const WhisperModelFile full = WhisperModelFile::open(pathOf(fixtureModel("micro-en-f32")));
    expectCloseToFullPrecision(model, full, toleranceFor);
}

// The file-type number in the header for each tensor type.
int fileTypeOf(GgmlType type)
{
    switch (type) {
    case GgmlType::q4_0: return 2;
    case GgmlType::q4_1: return 3;
    case GgmlType::q8_0: return 7;
    case GgmlType::q5_0: return 8;
    case GgmlType::q5_1: return 9;
    default: return toRaw(type);
    }
}

// What the published quantised files do: 2-D weights quantised, convolution biases and
// positional embeddings kept as they are.
void quantiseWeights(GgmlFileEditor& editor, GgmlType type)
{
    editor.hyperParameters[10] = 2000 + fileTypeOf(type);
    for (GgmlFileEditor::Record& record : editor.records) {
        if (record.dimensions.size() != 2 || record.name.find("positional") != std::string::npos
            || record.name.find("conv") != std::string::npos) {
            continue;
        }
        const std::span<const float> values(reinterpret_cast<const float*>(record.data.data()),
                                            record.data.size() / sizeof(float));
        record.data = quantiseForTest(type, values);
        record.type = toRaw(type);
    }
}

class QuantisedWhisperModel : public testing::TestWithParam<GgmlType> { };

TEST_P(QuantisedWhisperModel, OpensAndDecodesWithinOneStep)
{
    const TemporaryFolder folder;
    const QString path = folder.filePath("quantised.bin");
    GgmlFileEditor editor = GgmlFileEditor::load(fixtureModel("micro-en-f32"));
    quantiseWeights(editor, GetParam());
    editor.write(path);

    WhisperModelFile model = WhisperModelFile::open(pathOf(path));
    expectMicroModel(model);
    EXPECT_EQ(model.tensor("decoder.blocks.1.cross_attn.key.weight").type(), GetParam());
    const WhisperModelFile full = WhisperModelFile::open(pathOf(fixtureModel("micro-en-f32")));
    expectCloseToFullPrecision(model, full, toleranceFor);
}

INSTANTIATE_TEST_SUITE_P(Types, QuantisedWhisperModel,
                         testing::Values(GgmlType::q4_0, GgmlType::q4_1, GgmlType::q5_0, GgmlType::q5_1,
                                         GgmlType::q8_0),
                         [](const testing::TestParamInfo<GgmlType>& info) {
                             return std::string(ggmlTypeName(info.param));
                         });

} // namespace
