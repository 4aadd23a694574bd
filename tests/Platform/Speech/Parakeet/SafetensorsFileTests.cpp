#include "Platform/Speech/Parakeet/ParakeetTestModel.h"
#include "Platform/Speech/Parakeet/SafetensorsFile.h"
#include "Platform/Speech/Parakeet/SafetensorsWriter.h"
#include "Platform/Speech/SpeechModelError.h"
#include "Support/TemporaryFolder.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <numeric>
#include <sstream>

using namespace Speech;
using Case = SpeechModelError::Case;

namespace {

QByteArray safetensorsBytes(const std::string& header, std::size_t dataBytes, std::uint64_t claimedLength = 0)
{
    const std::uint64_t length = claimedLength != 0 ? claimedLength : header.size();
    QByteArray bytes(reinterpret_cast<const char*>(&length), sizeof length);
    bytes += QByteArray::fromStdString(header);
    bytes += QByteArray(static_cast<qsizetype>(dataBytes), '\0');
    return bytes;
}

// The resident size of this process's mapping that holds `address`, from /proc/self/smaps.
std::size_t residentKilobytesOfMappingAt(const void* address)
{
    const auto wanted = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inWanted = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t start = 0;
        std::uintptr_t end = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> start >> dash >> end && dash == '-') {
            inWanted = start <= wanted && wanted < end;
        } else if (inWanted && line.starts_with("Rss:")) {
            return std::stoul(line.substr(4));
        }
    }
    throw std::runtime_error("No mapping holds the address");
}

TEST(SafetensorsFile, ReleasedPagesLeaveTheProcessAndAreReadAgainFromTheFile)
{
    const TemporaryFolder folder;
    const std::filesystem::path path = folder.filePath("large.safetensors").toStdString();
    constexpr std::size_t count = 4 << 20; // 16 MB of floats
    std::vector<float> values(count);
    std::iota(values.begin(), values.end(), 0.0f);
    writeSafetensors(path, {{"large", SafetensorsType::f32, {count}}}, {},
                     [&](const SafetensorsEntry&, std::vector<std::byte>& bytes) {
                         bytes.resize(count * sizeof(float));
                         std::memcpy(bytes.data(), values.data(), bytes.size());
                     });
    const SafetensorsFile file = SafetensorsFile::open(path);
    const SafetensorsTensor& tensor = *file.find("large");

    EXPECT_EQ(tensor.toFloats(), values);
    EXPECT_GE(residentKilobytesOfMappingAt(tensor.data.data()), 16 * 1024);
    tensor.releasePages();
    EXPECT_LT(residentKilobytesOfMappingAt(tensor.data.data()), 64);
    EXPECT_EQ(tensor.toFloats(), values);
}

TEST(SafetensorsFile, ReadsTheMicroModel)
{
    const SafetensorsFile file = SafetensorsFile::open(microModelFolder() / "model.safetensors");
    const SafetensorsTensor* kernel = file.find("encoder.layers.0.conv.depthwise_conv.weight");
    ASSERT_NE(kernel, nullptr);
    EXPECT_EQ(kernel->type, SafetensorsType::f32);
    EXPECT_EQ(kernel->shape, (std::vector<std::size_t> {64, 9, 1}));
    EXPECT_EQ(file.metadata().at("format"), "mlx");
    EXPECT_EQ(file.find("no.such.tensor"), nullptr);
}

TEST(SafetensorsFile, WidensHalfBfloatAndIntegerValues)
{
    const TemporaryFolder folder;
    const std::filesystem::path path = folder.filePath("types.safetensors").toStdString();
    writeSafetensors(path,
                     {{"half", SafetensorsType::f16, {2}},
                      {"brain", SafetensorsType::bf16, {2}},
                      {"byte", SafetensorsType::i8, {3}}},
                     {}, [](const SafetensorsEntry& entry, std::vector<std::byte>& bytes) {
                         // 1.5 and −2 in each two-byte type; 7, −128 and 127 as bytes.
                         const std::vector<std::uint8_t> raw = entry.name == "half"
                             ? std::vector<std::uint8_t> {0x00, 0x3e, 0x00, 0xc0}
                             : entry.name == "brain" ? std::vector<std::uint8_t> {0xc0, 0x3f, 0x00, 0xc0}
                                                     : std::vector<std::uint8_t> {7, 0x80, 0x7f};
                         for (const std::uint8_t value : raw) {
                             bytes.push_back(static_cast<std::byte>(value));
                         }
                     });
    const SafetensorsFile file = SafetensorsFile::open(path);
    EXPECT_EQ(file.find("half")->toFloats(), (std::vector<float> {1.5f, -2.0f}));
    EXPECT_EQ(file.find("brain")->toFloats(), (std::vector<float> {1.5f, -2.0f}));
    EXPECT_EQ(file.find("byte")->toFloats(), (std::vector<float> {7.0f, -128.0f, 127.0f}));
}

TEST(SafetensorsFile, MalformedFilesAreRefusedWithTheirProblem)
{
    struct MalformedCase {
        const char* name;
        QByteArray bytes;
        Case expected;
        const char* messagePart;
    };
    const std::vector<MalformedCase> cases {
        {"ShorterThanTheLength", QByteArray("abc"), Case::truncated, "too short"},
        {"HeaderLongerThanTheFile", safetensorsBytes("{}", 0, 4000), Case::truncated, "claims 4000 bytes"},
        {"HeaderNotJson", safetensorsBytes("{\"a\": [", 0), Case::malformedTensor, "not valid JSON"},
        {"HeaderNotAnObject", safetensorsBytes("[1, 2]", 0), Case::malformedTensor, "not a JSON object"},
        {"UnknownType", safetensorsBytes(R"({"w":{"dtype":"F64","shape":[1],"data_offsets":[0,8]}})", 8),
         Case::unsupportedTensorType, "'F64'"},
        {"DataPastTheEnd", safetensorsBytes(R"({"w":{"dtype":"F32","shape":[4],"data_offsets":[0,16]}})", 8),
         Case::truncated, "up to byte 16 but only 8"},
        {"SizeDisagreesWithShape", safetensorsBytes(R"({"w":{"dtype":"F32","shape":[3],"data_offsets":[0,16]}})", 16),
         Case::malformedTensor, "16 bytes of data where its shape needs 12"},
        {"OffsetsBackwards", safetensorsBytes(R"({"w":{"dtype":"F32","shape":[0],"data_offsets":[8,4]}})", 8),
         Case::malformedTensor, "ends before it begins"},
        {"NegativeDimension", safetensorsBytes(R"({"w":{"dtype":"F32","shape":[-1],"data_offsets":[0,4]}})", 4),
         Case::malformedTensor, "not a list of sizes"},
        {"OverflowingShape",
         safetensorsBytes(R"({"w":{"dtype":"F32","shape":[4294967296,4294967296],"data_offsets":[0,4]}})", 4),
         Case::malformedTensor, "too large"},
        {"NoOffsets", safetensorsBytes(R"({"w":{"dtype":"F32","shape":[1]}})", 4), Case::malformedTensor,
         "data offsets"},
    };
    const TemporaryFolder folder;
    for (const MalformedCase& malformed : cases) {
        folder.writeFile("bad.safetensors", malformed.bytes);
        try {
            SafetensorsFile::open(folder.filePath("bad.safetensors").toStdString());
            ADD_FAILURE() << malformed.name << " was accepted";
        } catch (const SpeechModelError& error) {
            EXPECT_EQ(error.errorCase(), malformed.expected) << malformed.name << ": " << error.what();
            EXPECT_NE(std::string(error.what()).find(malformed.messagePart), std::string::npos)
                << malformed.name << ": " << error.what();
        }
    }
}

TEST(SafetensorsFile, AMissingFileSaysSo)
{
    const TemporaryFolder folder;
    try {
        SafetensorsFile::open(folder.filePath("absent.safetensors").toStdString());
        ADD_FAILURE() << "opened a missing file";
    } catch (const SpeechModelError& error) {
        EXPECT_EQ(error.errorCase(), Case::fileMissing);
    }
}

} // namespace
