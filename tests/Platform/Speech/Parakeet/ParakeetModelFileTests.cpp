#include "Platform/Speech/Parakeet/ParakeetConfig.h"
#include "Platform/Speech/Parakeet/ParakeetModel.h"
#include "Platform/Speech/Parakeet/ParakeetTestModel.h"
#include "Platform/Speech/SpeechModelError.h"
#include "Support/TemporaryFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using namespace Speech;
using Case = SpeechModelError::Case;

namespace {

TEST(ParakeetConfig, ReadsTheMicroModelsSettings)
{
    const ParakeetConfig config = ParakeetConfig::read(microModelFolder() / "config.json");
    EXPECT_EQ(config.melBands, 128);
    EXPECT_EQ(config.fftLength, 512);
    EXPECT_EQ(config.windowLength, 400);
    EXPECT_EQ(config.hopLength, 160);
    EXPECT_FLOAT_EQ(config.preemphasis, 0.97f);
    EXPECT_EQ(config.layerCount, 2);
    EXPECT_EQ(config.modelWidth, 64);
    EXPECT_EQ(config.headCount, 2);
    EXPECT_EQ(config.feedForwardWidth, 256);
    EXPECT_EQ(config.subsamplingStages(), 3);
    EXPECT_EQ(config.subsamplingChannels, 16);
    EXPECT_FALSE(config.xscaling);
    EXPECT_FALSE(config.useBias);
    EXPECT_EQ(config.vocabularySize, 32);
    EXPECT_EQ(config.blankId(), 32);
    EXPECT_EQ(config.predictionLayers, 2);
    EXPECT_EQ(config.jointOutputCount(), 38u);
    EXPECT_EQ(config.durations, (std::vector<int> {0, 1, 2, 3, 4}));
    EXPECT_EQ(config.maxSymbolsPerFrame, 10);
    EXPECT_EQ(config.vocabulary[14], "\u2581hello");
    EXPECT_DOUBLE_EQ(config.secondsPerEncoderFrame(), 0.08);
}

TEST(ParakeetConfig, UnusableSettingsAreRefusedByName)
{
    struct BadSetting {
        std::function<void(nlohmann::json&)> change;
        const char* messagePart;
    };
    const std::vector<BadSetting> cases {
        {[](nlohmann::json& c) { c.erase("encoder"); }, "encoder: the section is missing"},
        {[](nlohmann::json& c) { c["encoder"]["n_heads"] = 3; }, "3 heads do not divide d_model 64"},
        {[](nlohmann::json& c) { c["encoder"]["subsampling"] = "striding"; }, "encoder.subsampling"},
        {[](nlohmann::json& c) { c["encoder"]["subsampling_factor"] = 6; }, "power of two"},
        {[](nlohmann::json& c) { c["encoder"]["self_attention_model"] = "abs_pos"; }, "encoder.self_attention_model"},
        {[](nlohmann::json& c) {
             c["encoder"]["att_context_size"] = {70, 13};
         },
         "full-context"},
        {[](nlohmann::json& c) { c["encoder"]["feat_in"] = 80; }, "encoder.feat_in"},
        {[](nlohmann::json& c) { c["preprocessor"]["sample_rate"] = 8000; }, "preprocessor.sample_rate: 8000"},
        {[](nlohmann::json& c) { c["preprocessor"]["window_size"] = 0.0251; }, "whole number of samples"},
        {[](nlohmann::json& c) { c["decoder"]["prednet"]["pred_rnn_layers"] = "two"; }, "not a whole number"},
        {[](nlohmann::json& c) { c["joint"]["vocabulary"].erase(0); }, "lists 31 tokens where the model has 32"},
        {[](nlohmann::json& c) { c["joint"]["num_classes"] = 33; }, "joint.num_classes"},
        {[](nlohmann::json& c) { c["decoding"]["durations"] = nlohmann::json::array(); }, "decoding.durations"},
        {[](nlohmann::json& c) { c["joint"]["num_extra_outputs"] = 4; }, "number of durations"},
        {[](nlohmann::json& c) { c["decoding"]["greedy"]["max_symbols"] = 0; }, "max_symbols"},
    };
    const nlohmann::json original = nlohmann::json::parse(ParakeetTestModel::loadMicro().configuration);
    for (const BadSetting& bad : cases) {
        nlohmann::json changed = original;
        bad.change(changed);
        try {
            ParakeetConfig::parse(changed.dump());
            ADD_FAILURE() << "accepted: " << bad.messagePart;
        } catch (const SpeechModelError& error) {
            EXPECT_EQ(error.errorCase(), Case::unsupportedHyperParameter) << error.what();
            EXPECT_NE(std::string(error.what()).find(bad.messagePart), std::string::npos) << error.what();
        }
    }
}

TEST(ParakeetConfig, TextThatIsNotJsonIsUnreadable)
{
    try {
        ParakeetConfig::parse("{\"encoder\": ");
        ADD_FAILURE() << "accepted broken JSON";
    } catch (const SpeechModelError& error) {
        EXPECT_EQ(error.errorCase(), Case::fileUnreadable);
    }
}

TEST(ParakeetModelFile, TensorsAreCheckedAgainstTheConfiguration)
{
    struct BadModel {
        const char* name;
        std::function<void(ParakeetTestModel&)> change;
        Case expected;
        const char* messagePart;
    };
    const std::vector<BadModel> cases {
        {"MissingTensor", [](ParakeetTestModel& m) { m.tensors.erase("joint.enc.bias"); }, Case::missingTensor,
         "'joint.enc.bias'"},
        {"WrongShape",
         [](ParakeetTestModel& m) {
             m.tensors["joint.enc.bias"] = {{31}, std::vector<float>(31)};
         },
         Case::wrongShape, "'joint.enc.bias' with shape [31] where [32]"},
        {"UnknownTensor",
         [](ParakeetTestModel& m) {
             m.tensors["encoder.layers.2.norm_out.bias"] = {{64}, std::vector<float>(64)};
         },
         Case::unknownTensor, "'encoder.layers.2.norm_out.bias'"},
        {"LayerCountBeyondTheFile",
         [](ParakeetTestModel& m) {
             nlohmann::json config = nlohmann::json::parse(m.configuration);
             config["encoder"]["n_layers"] = 3;
             m.configuration = config.dump();
         },
         Case::missingTensor, "encoder.layers.2."},
    };
    const TemporaryFolder folder;
    for (const BadModel& bad : cases) {
        ParakeetTestModel model = ParakeetTestModel::loadMicro();
        bad.change(model);
        const std::filesystem::path modelFolder = folder.filePath(bad.name).toStdString();
        model.write(modelFolder);
        try {
            ParakeetModel::load(modelFolder, ParakeetEncoderPrecision::asStored);
            ADD_FAILURE() << bad.name << " was accepted";
        } catch (const SpeechModelError& error) {
            EXPECT_EQ(error.errorCase(), bad.expected) << bad.name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(bad.messagePart), std::string::npos)
                << bad.name << ": " << error.what();
        }
    }
}

TEST(ParakeetModelFile, IgnoredExtrasStillLoad)
{
    ParakeetTestModel model = ParakeetTestModel::loadMicro();
    model.tensors["ctc_decoder.decoder_layers.0.weight"] = {{33, 64, 1}, std::vector<float>(33 * 64)};
    model.tensors["encoder.layers.0.conv.batch_norm.num_batches_tracked"] = {{1}, {0.0f}};
    const TemporaryFolder folder;
    model.write(folder.path().toStdString());
    EXPECT_NO_THROW(ParakeetModel::load(folder.path().toStdString(), ParakeetEncoderPrecision::asStored));
}

TEST(ParakeetModelFile, AFolderWithoutTheModelSaysWhatIsMissing)
{
    const TemporaryFolder folder;
    try {
        ParakeetModel::load(folder.path().toStdString(), ParakeetEncoderPrecision::asStored);
        ADD_FAILURE() << "loaded an empty folder";
    } catch (const SpeechModelError& error) {
        EXPECT_EQ(error.errorCase(), Case::fileMissing);
        EXPECT_NE(std::string(error.what()).find("config.json"), std::string::npos) << error.what();
    }
}

} // namespace
