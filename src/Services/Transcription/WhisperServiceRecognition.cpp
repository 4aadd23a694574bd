#include "Platform/Speech/SpeechAudioLoader.h"
#include "Platform/Speech/Whisper/WhisperEngine.h"
#include "Services/Learning/RecognitionConfidence.h"
#include "Services/Transcription/SpeechCoverage.h"
#include "Services/Transcription/WhisperService.h"
#include "Utilities/AppLogger.h"
#include "Utilities/TranscriptCleanup.h"
#include "Utilities/WorkerThread.h"

#include <QFileInfo>
#include <QStringList>
#include <algorithm>
#include <cmath>
#include <exception>

namespace {

constexpr double sampleRate = Speech::speechSampleRate;

std::vector<int> belowSpecial(const std::vector<int>& tokens, int specialTokenBegin)
{
    std::vector<int> text;
    std::copy_if(tokens.cbegin(), tokens.cend(), std::back_inserter(text),
                 [specialTokenBegin](int token) { return token < specialTokenBegin; });
    return text;
}

std::vector<SpeechCoverage::TimedText> timedTexts(const std::vector<Speech::WhisperSegment>& segments)
{
    std::vector<SpeechCoverage::TimedText> pieces;
    for (const Speech::WhisperSegment& segment : segments) {
        pieces.push_back({segment.start, QString::fromStdString(segment.text)});
    }
    return pieces;
}

std::vector<int> encodeWithLeadingSpace(const Speech::WhisperTokenizer& tokenizer, const QString& text)
{
    return tokenizer.encode((QLatin1Char(' ') + text).toStdString());
}

// What one recognition produced before the app's clean-up.
struct Recognized {
    QString text;
    QSet<QString> uncertainWords;
};

}

Speech::WhisperDecodingOptions WhisperService::decodingOptions(const QString& language)
{
    Speech::WhisperDecodingOptions options;
    options.task = Speech::WhisperTask::transcribe;
    if (language != QLatin1String("auto")) {
        options.language = language.toStdString();
    }
    options.temperature = 0.0f;
    options.temperatureIncrementOnFallback = 0.2f;
    options.temperatureFallbackCount = 5;
    options.sampleLength = 224;
    options.topK = 5;
    options.withoutTimestamps = false;
    options.compressionRatioThreshold = 2.4f;
    options.logProbThreshold = -1.0f;
    options.firstTokenLogProbThreshold = -1.5f;
    options.noSpeechThreshold = 0.6f;
    options.chunkByVoiceActivity = true;
    return options;
}

std::vector<int> WhisperService::vocabularyTokens(const QStringList& terms,
                                                  const std::function<std::vector<int>(const QString&)>& encode)
{
    std::vector<int> fitting;
    for (qsizetype count = 1; count <= terms.size(); ++count) {
        const std::optional<QString> prompt = RecognitionConfidence::vocabularyPrompt(terms.first(count));
        if (!prompt) {
            continue;
        }
        std::vector<int> tokens = encode(*prompt);
        // Terms are taken in the order given: one that does not fit ends the list.
        if (tokens.size() > vocabularyTokenLimit) {
            break;
        }
        fitting = std::move(tokens);
    }
    return fitting;
}

std::vector<int> WhisperService::promptTokens(const std::vector<int>& vocabulary, const std::vector<int>& context,
                                              int specialTokenBegin)
{
    std::vector<int> prompt = belowSpecial(vocabulary, specialTokenBegin);
    prompt.resize(std::min(prompt.size(), vocabularyTokenLimit));
    // The end of the context is what lies nearest the caret.
    const std::vector<int> contextText = belowSpecial(context, specialTokenBegin);
    const std::size_t room = promptTokenLimit - prompt.size();
    const std::size_t taken = std::min(room, contextText.size());
    prompt.insert(prompt.end(), contextText.end() - static_cast<std::ptrdiff_t>(taken), contextText.end());
    return prompt;
}

QSet<QString> WhisperService::uncertainWords(const std::vector<Speech::WhisperSegment>& segments, int specialTokenBegin,
                                             const std::function<QString(int token)>& decode)
{
    std::vector<RecognitionPiece> pieces;
    for (const Speech::WhisperSegment& segment : segments) {
        for (std::size_t position = 0; position < segment.tokens.size(); ++position) {
            const int token = segment.tokens[position];
            if (token >= specialTokenBegin || position >= segment.tokenLogProbs.size()) {
                continue;
            }
            const auto& logProbabilities = segment.tokenLogProbs[position];
            const auto found = logProbabilities.find(token);
            if (found == logProbabilities.end()) {
                continue;
            }
            const QString text = decode(token);
            pieces.push_back({text, text.startsWith(QLatin1Char(' ')), std::exp(static_cast<double>(found->second))});
        }
    }
    return RecognitionConfidence::uncertainWords(pieces, uncertainWordThreshold);
}

std::vector<Speech::WhisperSegment> WhisperService::missingSpeech(const std::vector<float>& samples,
                                                                  const std::vector<Speech::WhisperSegment>& covered,
                                                                  const Transcribe& transcribe, const QString& language)
{
    std::vector<SpeechCoverage::Interval> intervals;
    for (const Speech::WhisperSegment& segment : covered) {
        intervals.push_back({segment.start, segment.end});
    }
    const std::vector<bool> voiced =
        SpeechCoverage::voiced(SpeechCoverage::frameLevels(samples, Speech::speechSampleRate));
    const std::vector<SpeechCoverage::Interval> spans =
        SpeechCoverage::missingSpans(voiced, static_cast<double>(samples.size()) / sampleRate, intervals);
    if (spans.empty()) {
        return {};
    }
    AppLogger::debug(QStringLiteral("Reading %1 uncovered stretch(es) of speech again").arg(spans.size()),
                     AppLogger::transcription());

    std::vector<Speech::WhisperSegment> extra;
    for (const SpeechCoverage::Interval& span : spans) {
        const auto first = static_cast<std::size_t>(span.start * sampleRate);
        const auto last = std::min(samples.size(), static_cast<std::size_t>(span.end * sampleRate));
        if (first >= last) {
            continue;
        }
        const std::span<const float> stretch(samples.data() + first, last - first);
        for (const Speech::WhisperTranscription& result : transcribe(stretch, decodingOptions(language))) {
            for (Speech::WhisperSegment segment : result.segments) {
                segment.start += static_cast<float>(span.start);
                segment.end += static_cast<float>(span.start);
                extra.push_back(std::move(segment));
            }
        }
    }
    return extra;
}

std::vector<int> WhisperService::recognitionPrompt(const Speech::WhisperTokenizer& tokenizer,
                                                   const QStringList& vocabulary,
                                                   const std::optional<QString>& contextPrompt)
{
    const std::vector<int> vocabularyPart = vocabularyTokens(
        vocabulary, [&tokenizer](const QString& text) { return encodeWithLeadingSpace(tokenizer, text); });
    const std::vector<int> contextPart =
        contextPrompt ? encodeWithLeadingSpace(tokenizer, *contextPrompt) : std::vector<int>();
    return promptTokens(vocabularyPart, contextPart, tokenizer.specialTokens().endOfText);
}

WhisperService::Passes WhisperService::transcribeBothPasses(const Transcribe& transcribe,
                                                            const std::vector<float>& samples, const QString& language,
                                                            const std::vector<int>& prompt)
{
    Speech::WhisperDecodingOptions options = decodingOptions(language);
    options.promptTokens = prompt;
    Passes passes;
    QStringList texts;
    for (const Speech::WhisperTranscription& result : transcribe(samples, options)) {
        texts.append(QString::fromStdString(result.text));
        passes.segments.insert(passes.segments.end(), result.segments.cbegin(), result.segments.cend());
    }

    const std::vector<Speech::WhisperSegment> extra = missingSpeech(samples, passes.segments, transcribe, language);
    if (extra.empty()) {
        passes.text = texts.join(QLatin1Char(' '));
    } else {
        passes.text = SpeechCoverage::merge(timedTexts(passes.segments), timedTexts(extra));
        passes.segments.insert(passes.segments.end(), extra.cbegin(), extra.cend());
    }
    return passes;
}

QCoro::Task<EngineTranscript> WhisperService::recognize(QString audioFile, QString language,
                                                        std::optional<WritingContextSnapshot> context,
                                                        QStringList vocabulary)
{
    // This recognition's own reference: a load meanwhile cannot free the model under it.
    const std::shared_ptr<Speech::WhisperEngine> engine = pipe_;
    if (!engine || !isInitialized_) {
        throw TranscriptionError(TranscriptionError::Case::notInitialized);
    }
    if (!QFileInfo::exists(audioFile)) {
        throw TranscriptionError(TranscriptionError::Case::fileNotFound);
    }
    setTranscribing(true);
    AppLogger::debug(QStringLiteral("Transcription started"), AppLogger::transcription());

    const std::optional<QString> contextPrompt = context ? context->whisperPrompt() : std::nullopt;
    // Built before the wait: GCC 12 destroys locals of a try block that spans a co_await twice.
    std::function<Recognized()> work = [engine, loadAudio = audioLoader_, transcriber = transcriber_,
                                        file = audioFile.toStdString(), language, vocabulary, contextPrompt] {
        const Speech::WhisperTokenizer& tokenizer = engine->tokenizer();
        const std::vector<int> prompt = recognitionPrompt(tokenizer, vocabulary, contextPrompt);
        const Passes passes = transcribeBothPasses(
            [&engine, &transcriber](std::span<const float> samples, const Speech::WhisperDecodingOptions& options) {
                return transcriber(*engine, samples, options);
            },
            loadAudio(file), language, prompt);
        const QSet<QString> unsure =
            uncertainWords(passes.segments, tokenizer.specialTokens().endOfText, [&tokenizer](int token) {
                const int ids[] = {token};
                return QString::fromStdString(tokenizer.decode(ids));
            });
        return Recognized {passes.text, unsure};
    };
    Recognized recognized;
    try {
        recognized = co_await WorkerThread::run<Recognized>(std::move(work));
    } catch (...) {
        AppLogger::error(QStringLiteral("Transcription failed"), std::nullopt, AppLogger::transcription());
        setTranscribing(false);
        throw;
    }

    EngineTranscript transcript {TranscriptCleanup::normalizedTranscription(recognized.text, defaults_),
                                 recognized.uncertainWords};
    AppLogger::debug(QStringLiteral("Transcription completed"), AppLogger::transcription());
    setTranscribing(false);
    co_return transcript;
}
