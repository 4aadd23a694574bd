#include "Platform/Speech/WhisperFileHeader.h"

#include "Platform/Speech/SpeechModelError.h"
#include "Platform/Speech/WhisperSpecialTokens.h"

#include <cmath>
#include <cstring>

namespace Speech {

namespace {

constexpr std::uint32_t ggmlMagic = 0x67676d6c;
// Whisper's 400-sample FFT has 201 frequency bins.
constexpr int melFilterBins = 201;
// Byte-level BPE starts from the 256 single bytes.
constexpr int fewestVocabularyTokens = 256;

[[noreturn]] void refuse(SpeechModelError::Case errorCase, const std::string& problem)
{
    throw SpeechModelError(errorCase, "The speech model file " + problem);
}

Matrix readMelFilters(ByteReader& reader, int expectedBands)
{
    const std::int32_t bands = reader.readInt32("the mel filter band count");
    const std::int32_t bins = reader.readInt32("the mel filter bin count");
    if (bands != expectedBands || bins != melFilterBins) {
        refuse(SpeechModelError::Case::badMelFilters,
               "has mel filters of " + std::to_string(bands) + " × " + std::to_string(bins) + " where "
                   + std::to_string(expectedBands) + " × " + std::to_string(melFilterBins) + " are needed.");
    }
    const auto count = static_cast<std::size_t>(bands) * static_cast<std::size_t>(bins);
    const std::span<const std::byte> bytes = reader.readBytes(count * sizeof(float), "the mel filters");
    std::vector<float> values(count);
    std::memcpy(values.data(), bytes.data(), bytes.size());
    for (float value : values) {
        if (!std::isfinite(value) || value < 0.0f) {
            refuse(SpeechModelError::Case::badMelFilters, "has mel filter weights that are negative or not finite.");
        }
    }
    return Matrix(static_cast<std::size_t>(bands), static_cast<std::size_t>(bins), std::move(values));
}

std::vector<std::string> readVocabulary(ByteReader& reader, int vocabularySize)
{
    const int startOfTranscript = WhisperSpecialTokens::forVocabularySize(vocabularySize)->startOfTranscript;
    const std::int32_t count = reader.readInt32("the token count");
    if (count < fewestVocabularyTokens || count > startOfTranscript) {
        refuse(SpeechModelError::Case::badVocabulary,
               "stores " + std::to_string(count) + " tokens; a Whisper vocabulary has between "
                   + std::to_string(fewestVocabularyTokens) + " and " + std::to_string(startOfTranscript) + ".");
    }
    std::vector<std::string> tokens;
    tokens.reserve(static_cast<std::size_t>(count));
    for (std::int32_t id = 0; id < count; ++id) {
        const std::string field = "token " + std::to_string(id);
        const std::uint32_t length = reader.readUInt32(field);
        const std::span<const std::byte> bytes = reader.readBytes(length, field);
        tokens.emplace_back(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    }
    return tokens;
}

} // namespace

WhisperFileHeader WhisperFileHeader::read(ByteReader& reader)
{
    if (reader.remaining() < sizeof ggmlMagic || reader.readUInt32("the signature") != ggmlMagic) {
        throw SpeechModelError(
            SpeechModelError::Case::badMagic,
            "The file is not a Whisper model in ggml format: it does not start with the ggml signature.");
    }
    WhisperFileHeader header;
    header.hyperParameters = WhisperHyperParameters::read(reader);
    header.melFilters = readMelFilters(reader, header.hyperParameters.nMels);
    header.vocabulary = readVocabulary(reader, header.hyperParameters.nVocab);
    return header;
}

} // namespace Speech
