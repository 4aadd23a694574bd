#pragma once

#include "Platform/Speech/Whisper/WhisperDecoder.h"
#include "Platform/Speech/Whisper/WhisperDecodingOptions.h"
#include "Platform/Speech/Whisper/WhisperEncoder.h"
#include "Platform/Speech/Whisper/WhisperTranscription.h"
#include "Platform/Speech/WhisperLogMel.h"
#include "Platform/Speech/WhisperModelFile.h"
#include "Platform/Speech/WhisperTokenizer.h"

#include <filesystem>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace Speech {

// A loaded Whisper model, ready to transcribe: the mapped model file, its tokenizer, log-mel,
// encoder and decoder. Transcriptions keep all their working state to themselves, so one engine
// may serve several threads; it is freed with the last reference to it.
class WhisperEngine {
public:
    // Throws SpeechModelError naming what is wrong with the file.
    static std::shared_ptr<WhisperEngine> load(const std::filesystem::path& modelFile);

    WhisperEngine(const WhisperEngine&) = delete;
    WhisperEngine& operator=(const WhisperEngine&) = delete;

    const WhisperModelFile& modelFile() const { return file_; }
    const WhisperHyperParameters& hyperParameters() const { return file_.hyperParameters(); }
    const WhisperTokenizer& tokenizer() const { return tokenizer_; }
    const WhisperLogMel& logMel() const { return logMel_; }
    const WhisperEncoder& encoder() const { return encoder_; }
    const WhisperDecoder& decoder() const { return decoder_; }

    // 16 kHz mono samples to one transcription per piece of audio (one unless the audio is longer
    // than a window and chunked by voice activity). Throws std::invalid_argument for a language
    // code the model does not know.
    std::vector<WhisperTranscription> transcribe(std::span<const float> samples,
                                                 const WhisperDecodingOptions& options) const;

private:
    explicit WhisperEngine(WhisperModelFile file);

    std::optional<int> requestedLanguageToken(const WhisperDecodingOptions& options) const;

    WhisperModelFile file_;
    WhisperTokenizer tokenizer_;
    WhisperLogMel logMel_;
    WhisperEncoder encoder_;
    WhisperDecoder decoder_;
};

} // namespace Speech
