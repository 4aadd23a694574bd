#include "Platform/Speech/GgmlFileEditor.h"
#include "Platform/Speech/SpeechModelError.h"
#include "Platform/Speech/WhisperModelFile.h"
#include "Support/Speech/GeneratedWhisperModels.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <unistd.h>

using namespace Speech;
using Case = SpeechModelError::Case;

namespace {

// The generator's half-precision micro model with a vocabulary of the 256 byte tokens only, so
// the many reads below stay quick.
const GgmlFileEditor& baseModel()
{
    static const GgmlFileEditor editor = [] {
        GgmlFileEditor loaded = GgmlFileEditor::load(generatedWhisperModel("micro", true, "f16"));
        loaded.tokens.resize(256);
        return loaded;
    }();
    return editor;
}

struct MalformedCase {
    const char* name;
    std::function<void(GgmlFileEditor&)> change;
    std::function<void(std::vector<std::byte>&)> damage;
    Case expected;
    const char* messagePart;
};

void removeRecord(GgmlFileEditor& editor, const std::string& name)
{
    std::erase_if(editor.records, [&](const GgmlFileEditor::Record& record) { return record.name == name; });
}

const std::vector<MalformedCase>& malformedCases()
{
    static const std::vector<MalformedCase> cases {
        {"BadMagic", [](GgmlFileEditor& e) { e.magic = 0x46554747; }, {}, Case::badMagic, "ggml signature"},
        {"UnknownVocabularySize",
         [](GgmlFileEditor& e) { e.hyperParameters[0] = 50000; },
         {},
         Case::unsupportedHyperParameter,
         "n_vocab: 50000"},
        {"HeadsDoNotSplitTheWidth",
         [](GgmlFileEditor& e) { e.hyperParameters[3] = 3; },
         {},
         Case::unsupportedHyperParameter,
         "n_audio_head: 3"},
        {"UnsupportedMelCount",
         [](GgmlFileEditor& e) { e.hyperParameters[9] = 81; },
         {},
         Case::unsupportedHyperParameter,
         "n_mels: 81"},
        {"UnknownFileType",
         [](GgmlFileEditor& e) { e.hyperParameters[10] = 5; },
         {},
         Case::unsupportedHyperParameter,
         "ftype: 5"},
        {"MelFiltersOfTheWrongWidth",
         [](GgmlFileEditor& e) {
             e.melBins = 200;
             e.melFilters.resize(80 * 200);
         },
         {},
         Case::badMelFilters,
         "80 × 200"},
        {"NegativeMelWeight", [](GgmlFileEditor& e) { e.melFilters[5] = -1.0f; }, {}, Case::badMelFilters, "negative"},
        {"MoreTokensThanTheVocabulary",
         [](GgmlFileEditor& e) { e.tokens.resize(50300, "x"); },
         {},
         Case::badVocabulary,
         "stores 50300 tokens"},
        {"TokenLongerThanTheFile",
         {},
         [](std::vector<std::byte>& bytes) {
             const std::size_t firstTokenLength = baseModel().vocabularyOffset() + 4;
             bytes[firstTokenLength + 3] = std::byte {0x7f};
         },
         Case::truncated,
         "token 0 needs"},
        {"FiveDimensions",
         [](GgmlFileEditor& e) { e.record("encoder.conv1.weight").dimensions.resize(5, 1); },
         {},
         Case::tooManyDimensions,
         "5 dimensions; at most 4"},
        {"TruncatedTensor",
         {},
         [](std::vector<std::byte>& bytes) { bytes.resize(bytes.size() - 100); },
         Case::truncated,
         "tensor 'decoder.ln.bias' needs 256 bytes but only 156 remain"},
        {"UnknownTensor",
         [](GgmlFileEditor& e) {
             GgmlFileEditor::Record extra = e.record("decoder.ln.bias");
             extra.name = "decoder.blocks.7.attn.query.bias";
             e.records.push_back(extra);
         },
         {},
         Case::unknownTensor,
         "'decoder.blocks.7.attn.query.bias'"},
        {"MissingTensor",
         [](GgmlFileEditor& e) { removeRecord(e, "encoder.ln_post.bias"); },
         {},
         Case::missingTensor,
         "'encoder.ln_post.bias'"},
        {"WrongShape",
         [](GgmlFileEditor& e) {
             auto& dimensions = e.record("encoder.blocks.0.mlp.0.weight").dimensions;
             std::swap(dimensions[0], dimensions[1]);
         },
         {},
         Case::wrongShape,
         "shape [64, 256] where [256, 64] is needed"},
        {"DuplicateTensor",
         [](GgmlFileEditor& e) { e.records.push_back(e.record("decoder.ln.bias")); },
         {},
         Case::duplicateTensor,
         "'decoder.ln.bias' appears twice"},
        {"UnsupportedTensorType",
         [](GgmlFileEditor& e) { e.record("decoder.ln.bias").type = 12; },
         {},
         Case::unsupportedTensorType,
         "type 12"},
        {"RowsThatAreNotWholeBlocks",
         [](GgmlFileEditor& e) { e.record("encoder.conv1.weight").type = 8; },
         {},
         Case::malformedTensor,
         "q8_0 blocks"},
        {"NegativeDimension",
         [](GgmlFileEditor& e) { e.record("decoder.ln.bias").dimensions[0] = -64; },
         {},
         Case::malformedTensor,
         "length -64"},
        {"NameThatIsNotText",
         [](GgmlFileEditor& e) { e.record("decoder.ln.bias").name = "decoder.ln.\x01"; },
         {},
         Case::malformedTensor,
         "not plain text"},
        {"OldQuantisationVersion",
         [](GgmlFileEditor& e) {
             e.hyperParameters[10] = 1007;
             GgmlFileEditor::Record& record = e.record("decoder.ln.bias");
             record.type = 8;
             record.data.resize(2 * 34);
         },
         {},
         Case::oldQuantisationVersion,
         "old ggml version (1)"},
        {"EmptyFile", {}, [](std::vector<std::byte>& bytes) { bytes.clear(); }, Case::badMagic, "ggml signature"},
    };
    return cases;
}

class MalformedWhisperModel : public testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedWhisperModel, IsRefusedNamingTheProblem)
{
    const MalformedCase& c = GetParam();
    GgmlFileEditor editor = baseModel();
    if (c.change) {
        c.change(editor);
    }
    std::vector<std::byte> bytes = editor.bytes();
    if (c.damage) {
        c.damage(bytes);
    }
    const TemporaryFolder folder;
    folder.writeFile("model.bin",
                     QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size())));

    try {
        WhisperModelFile::open(folder.filePath("model.bin").toStdString());
        FAIL() << "opened";
    } catch (const SpeechModelError& error) {
        EXPECT_EQ(error.errorCase(), c.expected) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.messagePart), std::string::npos) << error.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Variants, MalformedWhisperModel, testing::ValuesIn(malformedCases()),
                         [](const testing::TestParamInfo<MalformedCase>& info) { return info.param.name; });

TEST(WhisperModelFileErrors, BaseModelOpens)
{
    const TemporaryFolder folder;
    baseModel().write(folder.filePath("model.bin"));
    EXPECT_NO_THROW(WhisperModelFile::open(folder.filePath("model.bin").toStdString()));
}

TEST(WhisperModelFileErrors, MissingAndUnreadablePathsAreNamed)
{
    const TemporaryFolder folder;
    try {
        WhisperModelFile::open(folder.filePath("absent.bin").toStdString());
        FAIL() << "opened";
    } catch (const SpeechModelError& error) {
        EXPECT_EQ(error.errorCase(), Case::fileMissing);
        EXPECT_NE(std::string(error.what()).find("absent.bin does not exist"), std::string::npos) << error.what();
    }
    try {
        WhisperModelFile::open(folder.path().toStdString());
        FAIL() << "opened";
    } catch (const SpeechModelError& error) {
        EXPECT_EQ(error.errorCase(), Case::fileUnreadable) << error.what();
    }
}

// Damaged files on disk, as a broken download leaves them. The file is changed in place and
// put back after each read, so thousands of variants cost little.
class DamagedFile {
public:
    explicit DamagedFile(const QString& path)
        : descriptor_(::open(path.toLocal8Bit().constData(), O_RDWR))
    {
    }
    ~DamagedFile() { ::close(descriptor_); }
    DamagedFile(const DamagedFile&) = delete;
    DamagedFile& operator=(const DamagedFile&) = delete;

    void put(std::size_t offset, std::byte value) const
    {
        ASSERT_EQ(::pwrite(descriptor_, &value, 1, static_cast<off_t>(offset)), 1);
    }
    void truncate(std::size_t length) const { ASSERT_EQ(::ftruncate(descriptor_, static_cast<off_t>(length)), 0); }

private:
    int descriptor_;
};

// Opening must end in the model or in a SpeechModelError: anything else, or a sanitizer report,
// fails the run.
bool opens(const QString& path)
{
    try {
        WhisperModelFile::open(path.toStdString());
        return true;
    } catch (const SpeechModelError&) {
        return false;
    }
}

// Offsets of every header field and every tensor record's header, where damage changes how the
// rest of the file is read.
std::vector<std::size_t> structuralOffsets(const GgmlFileEditor& editor)
{
    std::vector<std::size_t> offsets;
    for (std::size_t offset = 0; offset < 56; ++offset) {
        offsets.push_back(offset);
    }
    std::size_t tokenOffset = editor.vocabularyOffset();
    for (std::size_t offset = tokenOffset; offset < tokenOffset + 4; ++offset) {
        offsets.push_back(offset);
    }
    tokenOffset += 4;
    for (const std::string& token : editor.tokens) {
        for (std::size_t offset = tokenOffset; offset < tokenOffset + 4; ++offset) {
            offsets.push_back(offset);
        }
        tokenOffset += 4 + token.size();
    }
    const std::vector<std::size_t> records = editor.recordOffsets();
    for (std::size_t index = 0; index < records.size(); ++index) {
        const std::size_t headerLength = 12 + 4 * editor.records[index].dimensions.size();
        for (std::size_t offset = records[index]; offset < records[index] + headerLength; ++offset) {
            offsets.push_back(offset);
        }
    }
    return offsets;
}

TEST(WhisperModelFileErrors, FlippedBitsInAnyHeaderFieldNeverCrash)
{
    const TemporaryFolder folder;
    const QString path = folder.filePath("model.bin");
    const std::vector<std::byte> original = baseModel().bytes();
    baseModel().write(path);
    const std::vector<std::size_t> offsets = structuralOffsets(baseModel());
    const DamagedFile file(path);

    std::mt19937 generator(2026);
    int refused = 0;
    for (int attempt = 0; attempt < 1500; ++attempt) {
        const std::size_t offset = offsets[generator() % offsets.size()];
        const auto flipped = original[offset] ^ static_cast<std::byte>(1u << (generator() % 8));
        file.put(offset, flipped);
        refused += opens(path) ? 0 : 1;
        file.put(offset, original[offset]);
    }
    EXPECT_GT(refused, 1000) << "most damage to the structure must be noticed";
    EXPECT_TRUE(opens(path));
}

TEST(WhisperModelFileErrors, FileCutAnywhereIsRefused)
{
    const TemporaryFolder folder;
    const QString path = folder.filePath("model.bin");
    baseModel().write(path);
    const std::size_t fullLength = baseModel().bytes().size();

    std::vector<std::size_t> lengths;
    for (std::size_t length = 0; length < 64; ++length) {
        lengths.push_back(length);
    }
    for (const std::size_t record : baseModel().recordOffsets()) {
        for (std::size_t offset = record; offset < record + 80; offset += 3) {
            lengths.push_back(offset);
        }
    }
    lengths.push_back(fullLength - 1);
    std::sort(lengths.rbegin(), lengths.rend());

    const DamagedFile file(path);
    for (const std::size_t length : lengths) {
        file.truncate(length);
        ASSERT_FALSE(opens(path)) << "opened when cut to " << length << " bytes";
    }
}

} // namespace
