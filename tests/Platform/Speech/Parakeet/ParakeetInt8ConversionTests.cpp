#include "Platform/Speech/NpyArray.h"
#include "Platform/Speech/Parakeet/ParakeetInt8Conversion.h"
#include "Platform/Speech/Parakeet/ParakeetModel.h"
#include "Platform/Speech/Parakeet/ParakeetModelFiles.h"
#include "Platform/Speech/Parakeet/ParakeetTestModel.h"
#include "Platform/Speech/SpeechModelError.h"
#include "Support/TemporaryFolder.h"

#include <cmath>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <gtest/gtest.h>
#include <sys/resource.h>

using namespace Speech;

namespace {

std::filesystem::path convertedCopy(const TemporaryFolder& folder)
{
    const std::filesystem::path copy = folder.filePath("model").toStdString();
    ParakeetTestModel::loadMicro().write(copy);
    convertParakeetEncoderToInt8(copy);
    return copy;
}

// The encoder at 8-bit precision against the float64 reference. Per-row scales put every weight
// within |w|max / 254 of its value; the micro model's attention is sharpened (query, key and
// position weights × 4) so that rounding shows, and still the output stays within 8 % (rel-L2).
TEST(ParakeetInt8Conversion, EncoderOutputStaysWithinEightPercent)
{
    const TemporaryFolder folder;
    const std::filesystem::path copy = convertedCopy(folder);
    const auto model = ParakeetModel::load(copy, ParakeetEncoderPrecision::int8);
    NpyArray mel = NpyArray::load(speechFixturePath("parakeet/hello-16k.mel.npy"));
    const Matrix input(mel.shape[0], mel.shape[1], std::move(mel.values));
    const Matrix encoded = model->encoder().encode(input, input.rows());
    const double error = relativeL2Error(
        encoded.values(), NpyArray::load(speechFixturePath("parakeet/parakeet-micro.enc.ref.npy")).values);
    EXPECT_LT(error, 0.08);
    EXPECT_GT(error, 1e-4) << "the 8-bit file was not used";
}

// A converted folder does the whole job, and gives the recording the words the 8-bit conversion
// has always given it (8-bit rounding moves the micro model's sharpened attention off some of the
// float weights' words, so those are not the measure).
TEST(ParakeetInt8Conversion, AConvertedFolderTranscribesTheRecordingAsBefore)
{
    const TemporaryFolder folder;
    const auto model = ParakeetModel::load(convertedCopy(folder), ParakeetEncoderPrecision::int8);
    ParakeetDecoderState state(model->config().predictionLayers);
    EXPECT_EQ(model->recognize(speechFixturePath("hello-16k.wav").toStdString(), state).text,
              "to to to to to to to to to to to to to the the the the the the the the the the the to to");
}

TEST(ParakeetInt8Conversion, TheExistenceCheckAnswersForEachPrecision)
{
    const TemporaryFolder folder;
    const std::filesystem::path copy = folder.filePath("model").toStdString();
    EXPECT_FALSE(ParakeetModelFiles::exist(copy, ParakeetEncoderPrecision::asStored));
    ParakeetTestModel::loadMicro().write(copy);
    EXPECT_TRUE(ParakeetModelFiles::exist(copy, ParakeetEncoderPrecision::asStored));
    EXPECT_FALSE(ParakeetModelFiles::exist(copy, ParakeetEncoderPrecision::int8));
    convertParakeetEncoderToInt8(copy);
    EXPECT_TRUE(ParakeetModelFiles::exist(copy, ParakeetEncoderPrecision::int8));
    EXPECT_FALSE(std::filesystem::exists(copy / "encoder-int8.safetensors.partial"));
}

TEST(ParakeetInt8Conversion, AConversionOfEarlierWeightsIsNotTakenForTheseOnes)
{
    const TemporaryFolder folder;
    const std::filesystem::path copy = convertedCopy(folder);
    // A new download of different weights, before the conversion has run again.
    ParakeetTestModel changed = ParakeetTestModel::loadMicro();
    changed.tensors["ctc_decoder.extra"] = {{4}, std::vector<float>(4)};
    changed.write(copy);

    EXPECT_FALSE(ParakeetModelFiles::exist(copy, ParakeetEncoderPrecision::int8));
    EXPECT_THROW(ParakeetModel::load(copy, ParakeetEncoderPrecision::int8), SpeechModelError);
}

TEST(ParakeetInt8Conversion, WeightsThatAreNotFiniteAreRefused)
{
    const TemporaryFolder folder;
    ParakeetTestModel model = ParakeetTestModel::loadMicro();
    model.tensors["encoder.layers.1.self_attn.linear_v.weight"].values[5] = std::nanf("");
    const std::filesystem::path copy = folder.filePath("model").toStdString();
    model.write(copy);
    EXPECT_THROW(convertParakeetEncoderToInt8(copy), SpeechModelError);
    EXPECT_FALSE(std::filesystem::exists(copy / "encoder-int8.safetensors"));
    EXPECT_FALSE(std::filesystem::exists(copy / "encoder-int8.safetensors.partial"));
}

// Run in a child process: writing past `bytes` kills it on the spot, as a crash or power cut would.
[[noreturn]] void convertUnderFileSizeLimit(const std::filesystem::path& folder, rlim_t bytes)
{
    const rlimit limit {bytes, bytes};
    ::setrlimit(RLIMIT_FSIZE, &limit);
    std::signal(SIGXFSZ, SIG_DFL);
    convertParakeetEncoderToInt8(folder);
    std::_Exit(0);
}

// A conversion stopped half-way with no chance to clean up (the process is killed where the file
// size limit runs out) leaves no folder that loads as converted, and the next conversion completes.
TEST(ParakeetInt8ConversionDeathTest, AConversionKilledHalfWayLeavesNothingThatLoadsAsConverted)
{
    const TemporaryFolder folder;
    const rlim_t halfTheFile = std::filesystem::file_size(convertedCopy(folder) / "encoder-int8.safetensors") / 2;
    const std::filesystem::path copy = folder.filePath("interrupted").toStdString();
    ParakeetTestModel::loadMicro().write(copy);
    EXPECT_EXIT(convertUnderFileSizeLimit(copy, halfTheFile), testing::KilledBySignal(SIGXFSZ), "");
    ASSERT_TRUE(std::filesystem::exists(copy / "encoder-int8.safetensors.partial")) << "not stopped while writing";

    EXPECT_FALSE(ParakeetModelFiles::exist(copy, ParakeetEncoderPrecision::int8));
    EXPECT_THROW(ParakeetModel::load(copy, ParakeetEncoderPrecision::int8), SpeechModelError);
    convertParakeetEncoderToInt8(copy);
    EXPECT_TRUE(ParakeetModelFiles::exist(copy, ParakeetEncoderPrecision::int8));
    EXPECT_NO_THROW(ParakeetModel::load(copy, ParakeetEncoderPrecision::int8));
}

} // namespace
