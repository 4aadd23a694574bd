#include "Platform/Speech/NpyArray.h"
#include "Platform/Speech/Parakeet/ParakeetInt8Conversion.h"
#include "Platform/Speech/Parakeet/ParakeetModel.h"
#include "Platform/Speech/Parakeet/ParakeetModelFiles.h"
#include "Platform/Speech/Parakeet/ParakeetTestModel.h"
#include "Platform/Speech/SpeechModelError.h"
#include "Support/TemporaryFolder.h"

#include <cmath>
#include <fstream>
#include <gtest/gtest.h>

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

} // namespace
