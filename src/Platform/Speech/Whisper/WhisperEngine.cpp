#include "Platform/Speech/Whisper/WhisperEngine.h"

#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Platform/Speech/Whisper/VoiceActivityChunker.h"
#include "Platform/Speech/Whisper/WhisperDecoderLogits.h"
#include "Platform/Speech/Whisper/WhisperLanguageDetection.h"
#include "Platform/Speech/Whisper/WhisperLanguages.h"
#include "Platform/Speech/Whisper/WhisperSegmentation.h"
#include "Platform/Speech/Whisper/WhisperWindowDecoder.h"

#include <algorithm>
#include <random>
#include <stdexcept>

namespace Speech {

namespace {

constexpr std::size_t samplesPerFrame = 160;
constexpr double secondsPerFrame = 0.01;
// Previous text sampled this hot is more likely to mislead the next window than to help it.
constexpr float conditioningTemperatureLimit = 0.5f;

// One transcription of one chunk: the window loop, moving on by what each window consumed.
class ChunkTranscriber {
public:
    ChunkTranscriber(const WhisperEngine& engine, const WhisperDecodingOptions& options, std::optional<int> language,
                     std::mt19937_64& generator)
        : engine_(engine)
        , options_(options)
        , special_(engine.tokenizer().specialTokens())
        , windowDecoder_(special_, options,
                         [&engine](std::span<const int> tokens) { return engine.tokenizer().decode(tokens); })
        , language_(language)
        , generator_(generator)
    {
    }

    WhisperTranscription transcribe(std::span<const float> samples, double startSeconds)
    {
        const Matrix mel = engine_.logMel().compute(samples);
        const std::size_t windowFrames = engine_.encoder().windowFrames();
        const std::size_t contentFrames = samples.size() / samplesPerFrame;
        std::vector<int> previousText = options_.promptTokens;
        WhisperTranscription transcription;

        for (std::size_t seek = 0; seek < contentFrames;) {
            const std::size_t windowContent = std::min(windowFrames, contentFrames - seek);
            const NumericWorkTeam team;
            const Matrix encoded = engine_.encoder().encode(mel.view().columnBlock(seek, windowFrames));
            WhisperDecoderLogits logits(engine_.decoder(), encoded);
            if (special_.multilingual && !language_) {
                language_ = WhisperLanguageDetection::detect(logits, special_).token;
            }
            const WhisperPromptSequence prompt =
                WhisperPromptSequence::make(special_, previousText, language_, options_.task,
                                            options_.withoutTimestamps, engine_.decoder().contextLength());
            const WhisperWindowDecoding decoding = windowDecoder_.decode(logits, prompt, generator_);
            if (windowDecoder_.isSilent(decoding)) {
                seek += windowContent;
                continue;
            }

            WhisperSegmentation segmentation = WhisperSegmentation::split(
                decoding, special_, startSeconds + static_cast<double>(seek) * secondsPerFrame, windowContent);
            if (decoding.temperature > conditioningTemperatureLimit) {
                previousText.clear();
            }
            for (WhisperSegment& segment : segmentation.segments) {
                segment.text = engine_.tokenizer().decode(segment.tokens);
                transcription.text += segment.text;
                if (decoding.temperature <= conditioningTemperatureLimit) {
                    previousText.insert(previousText.end(), segment.tokens.begin(), segment.tokens.end());
                }
                transcription.segments.push_back(std::move(segment));
            }
            seek += segmentation.framesConsumed;
        }
        transcription.language = language_ ? WhisperLanguages::codeAt(*language_ - special_.firstLanguage) : "en";
        return transcription;
    }

    std::optional<int> language() const { return language_; }

private:
    const WhisperEngine& engine_;
    const WhisperDecodingOptions& options_;
    WhisperSpecialTokens special_;
    WhisperWindowDecoder windowDecoder_;
    std::optional<int> language_;
    std::mt19937_64& generator_;
};

} // namespace

std::shared_ptr<WhisperEngine> WhisperEngine::load(const std::filesystem::path& modelFile)
{
    return std::shared_ptr<WhisperEngine>(new WhisperEngine(WhisperModelFile::open(modelFile)));
}

WhisperEngine::WhisperEngine(WhisperModelFile file)
    : file_(std::move(file))
    , tokenizer_(file_.takeVocabulary(), file_.hyperParameters().nVocab)
    , logMel_(file_.melFilters())
    , encoder_(file_)
    , decoder_(file_)
{
}

std::optional<int> WhisperEngine::requestedLanguageToken(const WhisperDecodingOptions& options) const
{
    const WhisperSpecialTokens& special = tokenizer_.specialTokens();
    if (!special.multilingual || !options.language) {
        return std::nullopt;
    }
    const std::optional<int> index = WhisperLanguages::indexOf(*options.language);
    if (!index || *index >= special.languageCount) {
        throw std::invalid_argument("This Whisper model does not know the language \"" + *options.language + "\".");
    }
    return special.firstLanguage + *index;
}

std::vector<WhisperTranscription> WhisperEngine::transcribe(std::span<const float> samples,
                                                            const WhisperDecodingOptions& options) const
{
    std::optional<int> language = requestedLanguageToken(options);
    const std::size_t windowSamples = encoder_.windowFrames() * samplesPerFrame;
    const std::vector<VoiceActivityChunker::Chunk> chunks = options.chunkByVoiceActivity
        ? VoiceActivityChunker::split(samples, windowSamples, static_cast<std::size_t>(speechSampleRate))
        : std::vector<VoiceActivityChunker::Chunk>(samples.empty() ? 0 : 1, {0, samples.size()});

    std::mt19937_64 generator(options.seed);
    std::vector<WhisperTranscription> transcriptions;
    for (const VoiceActivityChunker::Chunk& chunk : chunks) {
        ChunkTranscriber transcriber(*this, options, language, generator);
        transcriptions.push_back(transcriber.transcribe(samples.subspan(chunk.first, chunk.end - chunk.first),
                                                        static_cast<double>(chunk.first) / speechSampleRate));
        language = transcriber.language(); // detected once, from the first audio heard
    }
    return transcriptions;
}

} // namespace Speech
