#include "Platform/Speech/WhisperHyperParameters.h"

#include "Platform/Speech/SpeechModelError.h"
#include "Platform/Speech/WhisperSpecialTokens.h"

#include <string>

namespace Speech {

namespace {

// Whisper's fixed context lengths: 30 s of audio in 20 ms steps, and the decoder's window.
constexpr int audioContext = 1500;
constexpr int textContext = 448;
// Far beyond the largest published model (1280 wide, 20 heads, 32 layers), small enough that
// sizes computed from these numbers cannot overflow.
constexpr int widestState = 8192;
constexpr int mostHeads = 128;
constexpr int mostLayers = 256;

[[noreturn]] void refuse(const char* field, int value)
{
    throw SpeechModelError(SpeechModelError::Case::unsupportedHyperParameter,
                           std::string("The speech model file has an unsupported value for ") + field + ": "
                               + std::to_string(value) + ".");
}

void requireRange(const char* field, int value, int lowest, int highest)
{
    if (value < lowest || value > highest) {
        refuse(field, value);
    }
}

void requireWidthSplitsIntoHeads(const char* field, int state, int heads)
{
    if (state % heads != 0) {
        refuse(field, heads);
    }
}

} // namespace

WhisperHyperParameters WhisperHyperParameters::read(ByteReader& reader)
{
    WhisperHyperParameters p {};
    p.nVocab = reader.readInt32("the vocabulary size");
    p.nAudioCtx = reader.readInt32("the audio context length");
    p.nAudioState = reader.readInt32("the audio state width");
    p.nAudioHead = reader.readInt32("the audio head count");
    p.nAudioLayer = reader.readInt32("the audio layer count");
    p.nTextCtx = reader.readInt32("the text context length");
    p.nTextState = reader.readInt32("the text state width");
    p.nTextHead = reader.readInt32("the text head count");
    p.nTextLayer = reader.readInt32("the text layer count");
    p.nMels = reader.readInt32("the mel band count");
    p.ftype = reader.readInt32("the file type");

    if (!WhisperSpecialTokens::forVocabularySize(p.nVocab)) {
        refuse("n_vocab", p.nVocab);
    }
    requireRange("n_audio_ctx", p.nAudioCtx, audioContext, audioContext);
    requireRange("n_audio_state", p.nAudioState, 1, widestState);
    requireRange("n_audio_head", p.nAudioHead, 1, mostHeads);
    requireWidthSplitsIntoHeads("n_audio_head", p.nAudioState, p.nAudioHead);
    requireRange("n_audio_layer", p.nAudioLayer, 1, mostLayers);
    requireRange("n_text_ctx", p.nTextCtx, textContext, textContext);
    requireRange("n_text_state", p.nTextState, 1, widestState);
    requireRange("n_text_head", p.nTextHead, 1, mostHeads);
    requireWidthSplitsIntoHeads("n_text_head", p.nTextState, p.nTextHead);
    requireRange("n_text_layer", p.nTextLayer, 1, mostLayers);
    if (p.nMels != 80 && p.nMels != 128) {
        refuse("n_mels", p.nMels);
    }
    requireRange("ftype", p.ftype, 0, WhisperHyperParameters::supportedQuantisationVersion * 1000 + 999);
    const int fileType = p.fileType();
    if (fileType != 0 && fileType != 1 && !p.isQuantised()) {
        refuse("ftype", p.ftype);
    }
    return p;
}

} // namespace Speech
