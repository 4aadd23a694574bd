#include "Models/WritingContextSnapshot.h"
#include "Platform/Speech/NumericThreads.h"
#include "Platform/Speech/SpeechAudioLoader.h"
#include "Platform/Speech/Whisper/WhisperEngine.h"
#include "Services/Transcription/WhisperModelNames.h"
#include "Services/Transcription/WhisperService.h"
#include "Support/Gate.h"
#include "Support/Speech/GeneratedWhisperModels.h"
#include "Support/TemporaryFolder.h"
#include "TaskLaunch.h"
#include "Utilities/DefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimer>
#include <atomic>
#include <cmath>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <map>
#include <numeric>
#include <sys/mman.h>
#include <unistd.h>

namespace {

const QString base = QStringLiteral("openai_whisper-base.en");

class WhisperServiceTest : public testing::Test {
protected:
    void SetUp() override
    {
        Speech::setNumericThreadCount(2);
        // Both variants are the micro model under their catalogue file names.
        placeModel(tiny, QStringLiteral("ggml-tiny.bin"));
        placeModel(base, QStringLiteral("ggml-base.en.bin"));
    }

    void TearDown() override
    {
        loadGate.open();
        audioGate.open();
    }

    void placeModel(const QString& variant, const QString& fileName)
    {
        const QString variantFolder = folder.filePath(QStringLiteral("data/models/ggerganov/whisper.cpp/") + variant);
        QDir().mkpath(variantFolder);
        QFile::link(generatedWhisperModel("micro", true, "f32"), variantFolder + '/' + fileName);
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    Gate loadGate;
    Gate audioGate;
    std::atomic<int> engineLoads = 0;
    WhisperService service {defaults, folder.filePath("data"),
                            [this](const std::filesystem::path& file) {
                                ++engineLoads;
                                loadGate.pass();
                                return Speech::WhisperEngine::load(file);
                            },
                            [this](const std::filesystem::path& file) {
                                audioGate.pass();
                                return Speech::loadSpeechAudio(file);
                            },
                            // Random weights never pass the fallback rules, so every window is
                            // decoded at every temperature: short windows keep the real engine quick.
                            [](const Speech::WhisperEngine& engine, std::span<const float> samples,
                               Speech::WhisperDecodingOptions options) {
                                options.sampleLength = 8;
                                return engine.transcribe(samples, options);
                            }};
};

QStringList stagesDuring(WhisperService& service, const std::function<void()>& action)
{
    QStringList stages;
    QObject::connect(&service, &WhisperService::loadingStageChanged, &service,
                     [&] { stages.append(service.loadingStage()); });
    action();
    QObject::disconnect(&service, &WhisperService::loadingStageChanged, &service, nullptr);
    return stages;
}

}

TEST_F(WhisperServiceTest, LoadsShowTheirStagesInOrderAndSwitchingReleasesTheModelFirst)
{
    const QStringList firstLoad = stagesDuring(service, [&] {
        const auto load = launch(service.loadModel(tiny));
        ASSERT_TRUE(eventually([&] { return service.isLoading(); }));
        EXPECT_EQ(service.loadingModelVariant(), tiny);
        EXPECT_TRUE(service.loadingStartedAt().isValid());
        ASSERT_TRUE(eventually([&] { return load->isDone; }));
        EXPECT_FALSE(load->failure);
    });
    EXPECT_EQ(firstLoad, QStringList({"Preparing Whisper Tiny...", "Loading model into memory...", ""}));
    EXPECT_TRUE(service.isInitialized());
    EXPECT_TRUE(service.pipe());
    EXPECT_EQ(service.currentModelVariant(), tiny);
    EXPECT_FALSE(service.isLoading());
    EXPECT_TRUE(service.loadingModelVariant().isEmpty());
    EXPECT_FALSE(service.loadingStartedAt().isValid());

    const QStringList switching = stagesDuring(service, [&] { awaitTask(service.loadModel(base)); });
    EXPECT_EQ(switching,
              QStringList({"Preparing Whisper Base...", "Switching models and freeing memory...",
                           "Loading model into memory...", ""}));
    EXPECT_EQ(service.currentModelVariant(), base);
}

TEST_F(WhisperServiceTest, LoadingTheLoadedVariantReturnsAtOnceAndChangesNothing)
{
    awaitTask(service.loadModel(tiny));
    const auto engine = service.pipe();
    QSignalSpy stages(&service, &WhisperService::loadingStageChanged);
    QSignalSpy loading(&service, &WhisperService::isLoadingChanged);
    loadGate.close();

    const auto again = launch(service.loadModel(tiny));
    EXPECT_TRUE(again->isDone);
    EXPECT_FALSE(again->failure);
    EXPECT_EQ(engineLoads, 1);
    EXPECT_EQ(service.pipe(), engine);
    EXPECT_TRUE(stages.isEmpty());
    EXPECT_TRUE(loading.isEmpty());
}

TEST_F(WhisperServiceTest, CallersOfOneVariantShareOneLoadAndItsFailure)
{
    QFile::remove(folder.filePath("data/models/ggerganov/whisper.cpp/openai_whisper-tiny/ggml-tiny.bin"));
    loadGate.close();
    const auto first = launch(service.loadModel(tiny));
    ASSERT_TRUE(loadGate.reached());
    const auto second = launch(service.loadModel(tiny));
    EXPECT_EQ(service.loadingStage(), "Model is still warming up...");

    loadGate.open();
    ASSERT_TRUE(eventually([&] { return first->isDone && second->isDone; }));
    EXPECT_EQ(engineLoads, 1);
    EXPECT_FALSE(failureOf(*first).empty());
    EXPECT_EQ(failureOf(*first), failureOf(*second));
    EXPECT_FALSE(service.isInitialized());
    EXPECT_TRUE(service.currentModelVariant().isEmpty());
}

TEST_F(WhisperServiceTest, ALoadOfAnotherVariantWaitsForTheRunningOneWithoutTakingOnItsFailure)
{
    QFile::remove(folder.filePath("data/models/ggerganov/whisper.cpp/openai_whisper-tiny/ggml-tiny.bin"));
    loadGate.close();
    const auto failing = launch(service.loadModel(tiny));
    ASSERT_TRUE(loadGate.reached());
    const auto waiting = launch(service.loadModel(base));
    settle();
    EXPECT_EQ(service.loadingStage(), "Finishing current model load...");
    EXPECT_EQ(engineLoads, 1);

    loadGate.open();
    ASSERT_TRUE(eventually([&] { return failing->isDone && waiting->isDone; }));
    EXPECT_FALSE(failureOf(*failing).empty());
    EXPECT_EQ(failureOf(*waiting), "");
    EXPECT_EQ(engineLoads, 2);
    EXPECT_EQ(service.currentModelVariant(), base);
    EXPECT_TRUE(service.isInitialized());
}

TEST_F(WhisperServiceTest, AFailedSwitchLeavesNoModelButKeepsTheEarlierVariantName)
{
    awaitTask(service.loadModel(tiny));
    EXPECT_THROW(awaitTask(service.loadModel(small)), std::exception);
    EXPECT_FALSE(service.isInitialized());
    EXPECT_FALSE(service.pipe());
    EXPECT_EQ(service.currentModelVariant(), tiny);
    EXPECT_TRUE(service.loadingStage().isEmpty());

    awaitTask(service.loadModel(tiny));
    EXPECT_TRUE(service.isInitialized());
}

TEST_F(WhisperServiceTest, ModelsNamedOutsideTheModelsFolderAreRefused)
{
    try {
        awaitTask(service.loadModel(QStringLiteral("../../escape")));
        FAIL() << "the load went ahead";
    } catch (const WhisperService::ModelLocationError& error) {
        EXPECT_STREQ(error.what(),
                     "Tarvik cannot find the files of the speech model \"../../escape\" inside its models folder.");
    }
    EXPECT_EQ(engineLoads, 0);
}

TEST_F(WhisperServiceTest, UnloadingWaitsForTheLoadInFlightAndThenFreesTheModel)
{
    loadGate.close();
    const auto load = launch(service.loadModel(tiny));
    ASSERT_TRUE(loadGate.reached());
    const auto unload = launch(service.unloadModel());
    settle();
    EXPECT_FALSE(unload->isDone);

    loadGate.open();
    ASSERT_TRUE(eventually([&] { return load->isDone && unload->isDone; }));
    EXPECT_FALSE(service.isInitialized());
    EXPECT_FALSE(service.pipe());
    EXPECT_EQ(service.currentModelVariant(), tiny);
}

TEST_F(WhisperServiceTest, UnloadingDuringARecognitionLeavesTheModelLoaded)
{
    awaitTask(service.loadModel(tiny));
    audioGate.close();
    const auto recognition = launch(service.recognize(speechFixturePath("hello-16k.wav"), "en", std::nullopt, {}));
    ASSERT_TRUE(audioGate.reached());
    EXPECT_TRUE(service.isTranscribing());

    awaitTask(service.unloadModel());
    EXPECT_TRUE(service.isInitialized());
    EXPECT_TRUE(service.pipe());

    audioGate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognition->isDone; }, 120000));
    EXPECT_EQ(failureOf(*recognition), "");
    EXPECT_FALSE(service.isTranscribing());
}

TEST_F(WhisperServiceTest, ARecognitionFinishesOnItsOwnModelWhenAnotherVariantLoadsMeanwhile)
{
    awaitTask(service.loadModel(tiny));
    const std::weak_ptr<Speech::WhisperEngine> started = service.pipe();
    audioGate.close();
    const auto recognition = launch(service.recognize(speechFixturePath("hello-16k.wav"), "en", std::nullopt, {}));
    ASSERT_TRUE(audioGate.reached());

    awaitTask(service.loadModel(base));
    EXPECT_NE(service.pipe(), started.lock());
    EXPECT_FALSE(started.expired()) << "the recognition's model was freed under it";

    audioGate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recognition->isDone; }, 120000));
    EXPECT_EQ(failureOf(*recognition), "");
    EXPECT_TRUE(started.expired());
    EXPECT_EQ(service.currentModelVariant(), base);
}

TEST_F(WhisperServiceTest, RecognisesARecordingWhileTheMainThreadStaysFree)
{
    awaitTask(service.loadModel(tiny));
    int ticks = 0;
    QTimer ticker;
    QObject::connect(&ticker, &QTimer::timeout, [&] { ++ticks; });
    ticker.start(5);
    QSignalSpy transcribing(&service, &WhisperService::isTranscribingChanged);

    WritingContextSnapshot context;
    context.beforeCursor = QStringLiteral("Dear Tarvik team,");
    const EngineTranscript transcript =
        awaitTask(service.recognize(speechFixturePath("hello-16k.wav"), "en", context, {"Tarvik", "Kelmora"}),
                  std::chrono::seconds(120));

    EXPECT_GT(ticks, 0);
    EXPECT_EQ(transcribing.size(), 2);
    EXPECT_FALSE(service.isTranscribing());
    EXPECT_FALSE(transcript.text.isEmpty());
    EXPECT_EQ(transcript.text, transcript.text.trimmed());
    // Random weights are unsure of almost everything they say.
    EXPECT_FALSE(transcript.uncertainWords.isEmpty());
    for (const QString& word : transcript.uncertainWords) {
        EXPECT_EQ(word, word.toLower());
    }
}

namespace {

// How much of `file` is in the page cache, and how much of it this process has mapped in, in bytes.
struct FileResidence {
    std::size_t cached = 0;
    std::size_t mappedHere = 0;
};

FileResidence residenceOf(const QString& path)
{
    FileResidence residence;
    const QByteArray file = QFileInfo(path).canonicalFilePath().toLocal8Bit();
    QFile smaps(QStringLiteral("/proc/self/smaps"));
    EXPECT_TRUE(smaps.open(QIODevice::ReadOnly));
    bool inFile = false;
    for (const QByteArray& line : smaps.readAll().split('\n')) {
        const qsizetype firstSpace = line.indexOf(' ');
        if (firstSpace > 0 && line.left(firstSpace).contains('-')) {
            inFile = line.endsWith(' ' + file);
        } else if (inFile && line.startsWith("Rss:")) {
            residence.mappedHere += line.mid(4).trimmed().split(' ').first().toULongLong() * 1024;
        }
    }
    // A mapping of its own, never touched, asks the kernel which pages the cache holds.
    const int descriptor = ::open(file.constData(), O_RDONLY | O_CLOEXEC);
    const auto size = static_cast<std::size_t>(QFileInfo(path).size());
    void* mapping = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, descriptor, 0);
    ::close(descriptor);
    const auto pageSize = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> pages((size + pageSize - 1) / pageSize);
    EXPECT_EQ(::mincore(mapping, size, pages.data()), 0);
    ::munmap(mapping, size);
    for (const unsigned char page : pages) {
        residence.cached += (page & 1) != 0 ? pageSize : 0;
    }
    return residence;
}

}

// The app's own loader and recognition: the preload reads the model for the first dictation,
// and the idle app holds none of it.
TEST_F(WhisperServiceTest, TheModelIsInThePageCacheButNotHeldWhileIdle)
{
    const QString model = generatedWhisperModel("micro", true, "f32");
    const auto modelSize = static_cast<std::size_t>(QFileInfo(model).size());
    WhisperService ownLoading(defaults, folder.filePath("data"));
    // Out of the cache first, so the preload is what brings it back.
    {
        QFile file(model);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        ::posix_fadvise(file.handle(), 0, 0, POSIX_FADV_DONTNEED);
    }

    awaitTask(ownLoading.loadModel(tiny));
    const FileResidence loaded = residenceOf(model);
    EXPECT_GE(loaded.cached, modelSize);
    EXPECT_EQ(loaded.mappedHere, 0u);

    awaitTask(ownLoading.recognize(speechFixturePath("hello-16k.wav"), "en", std::nullopt, {}),
              std::chrono::seconds(120));
    EXPECT_EQ(residenceOf(model).mappedHere, 0u);
}

TEST_F(WhisperServiceTest, RecognitionRefusesWithoutAModelOrWithoutTheFile)
{
    try {
        awaitTask(service.recognize(speechFixturePath("hello-16k.wav"), "en", std::nullopt, {}));
        FAIL() << "recognised without a model";
    } catch (const WhisperService::TranscriptionError& error) {
        EXPECT_EQ(error.errorCase(), WhisperService::TranscriptionError::Case::notInitialized);
        EXPECT_STREQ(error.what(), "Model is not initialized");
    }

    awaitTask(service.loadModel(tiny));
    QSignalSpy transcribing(&service, &WhisperService::isTranscribingChanged);
    try {
        awaitTask(service.recognize(folder.filePath("missing.wav"), "en", std::nullopt, {}));
        FAIL() << "recognised a missing file";
    } catch (const WhisperService::TranscriptionError& error) {
        EXPECT_EQ(error.errorCase(), WhisperService::TranscriptionError::Case::fileNotFound);
        EXPECT_STREQ(error.what(), "Audio file not found");
    }
    EXPECT_TRUE(transcribing.isEmpty());
}

TEST(WhisperServiceDecodingTest, TheLanguageSettingGoesToTheEngineUnlessItIsAuto)
{
    EXPECT_EQ(WhisperService::decodingOptions("auto").language, std::nullopt);
    EXPECT_EQ(WhisperService::decodingOptions("nb").language, "nb");
    const Speech::WhisperDecodingOptions options = WhisperService::decodingOptions("en");
    EXPECT_EQ(options.task, Speech::WhisperTask::transcribe);
    EXPECT_EQ(options.sampleLength, 224);
    EXPECT_EQ(options.temperatureFallbackCount, 5);
    EXPECT_FLOAT_EQ(options.temperatureIncrementOnFallback, 0.2f);
    EXPECT_EQ(options.topK, 5);
    EXPECT_FALSE(options.withoutTimestamps);
    EXPECT_TRUE(options.promptTokens.empty());
    EXPECT_TRUE(options.chunkByVoiceActivity);
}

TEST(WhisperServicePromptTest, VocabularyTakesTheLongestRunOfLeadingTermsThatFits)
{
    // One token per character keeps the counts easy to follow.
    const auto encode = [](const QString& text) { return std::vector<int>(static_cast<std::size_t>(text.size()), 7); };
    struct Case {
        const char* label;
        QStringList terms;
        std::size_t expected;
    };
    const std::vector<Case> cases = {
        {"no terms", {}, 0},
        {"blank terms only", {"  ", ""}, 0},
        {"all fit", {"Tarvik", "Kelmora"}, 16},
        {"the third does not fit", {"Tarvik", "Kelmora", "Supercalifragilisticexp"}, 16},
        {"a first term too long ends the list", {"A term that is far too long to fit", "ok"}, 0},
        {"blank terms are passed over", {" ", "Tarvik"}, 7},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(WhisperService::vocabularyTokens(c.terms, encode).size(), c.expected) << c.label;
    }
}

TEST(WhisperServicePromptTest, ThePromptKeepsTheVocabularyAndTheEndOfTheContext)
{
    const auto numbers = [](int from, int count) {
        std::vector<int> values(static_cast<std::size_t>(count));
        std::iota(values.begin(), values.end(), from);
        return values;
    };
    const int special = 50000;

    std::vector<int> expected = numbers(0, 20);
    const std::vector<int> contextEnd = numbers(1040, 60);
    expected.insert(expected.end(), contextEnd.begin(), contextEnd.end());
    EXPECT_EQ(WhisperService::promptTokens(numbers(0, 20), numbers(1000, 100), special), expected);

    const std::vector<int> long_ = WhisperService::promptTokens(numbers(0, 45), numbers(1000, 100), special);
    ASSERT_EQ(long_.size(), 80u);
    EXPECT_EQ(long_[29], 29);
    EXPECT_EQ(long_[30], 1050);

    EXPECT_EQ(WhisperService::promptTokens({1, special, 2}, {3, special + 5, 4}, special),
              std::vector<int>({1, 2, 3, 4}));
    EXPECT_TRUE(WhisperService::promptTokens({}, {}, special).empty());
}

TEST(WhisperServicePromptTest, EachPartIsEncodedWithItsLeadingSpace)
{
    const auto engine = Speech::WhisperEngine::load(generatedWhisperModel("micro", true, "f32").toStdString());
    const Speech::WhisperTokenizer& tokenizer = engine->tokenizer();
    std::vector<int> expected = tokenizer.encode(" Tarvik, Kelmora.");
    const std::vector<int> context = tokenizer.encode(" Hello world");
    expected.insert(expected.end(), context.begin(), context.end());

    EXPECT_EQ(WhisperService::recognitionPrompt(tokenizer, {"Tarvik", "Kelmora"}, QStringLiteral("Hello world")),
              expected);
    EXPECT_TRUE(WhisperService::recognitionPrompt(tokenizer, {}, std::nullopt).empty());
}

TEST(WhisperServiceConfidenceTest, UnsureWordsComeFromTextTokensBelowTheThreshold)
{
    const int special = 100;
    const std::map<int, QString> pieces = {{1, " Hello"}, {2, " wor"}, {3, "ld"}, {4, " again"}, {5, " there"}};
    Speech::WhisperSegment segment;
    // Hello sure, "world" unsure through its second piece, a timestamp unsure but skipped,
    // "again" unsure, "there" without a probability.
    segment.tokens = {special + 1, 1, 2, 3, special + 2, 4, 5};
    segment.tokenLogProbs = {{{special + 1, std::log(0.01f)}},
                             {{1, std::log(0.9f)}},
                             {{2, std::log(0.6f)}},
                             {{3, std::log(0.3f)}},
                             {{special + 2, std::log(0.01f)}},
                             {{4, std::log(0.44f)}},
                             {}};
    const QSet<QString> unsure =
        WhisperService::uncertainWords({segment}, special, [&pieces](int token) { return pieces.at(token); });
    EXPECT_EQ(unsure, QSet<QString>({"world", "again"}));
}

namespace {

// Silence with a loud tone over the given seconds.
std::vector<float> recordingWithSpeechAt(double seconds, const std::vector<std::pair<double, double>>& spoken)
{
    std::vector<float> samples(static_cast<std::size_t>(seconds * 16000), 0.0f);
    for (const auto& [from, to] : spoken) {
        for (auto i = static_cast<std::size_t>(from * 16000); i < static_cast<std::size_t>(to * 16000); ++i) {
            samples[i] = 0.3f * static_cast<float>(std::sin(static_cast<double>(i) * 0.2));
        }
    }
    return samples;
}

Speech::WhisperTranscription said(std::vector<std::tuple<float, float, std::string>> segments)
{
    Speech::WhisperTranscription result;
    for (auto& [start, end, text] : segments) {
        result.text += text;
        result.segments.push_back({start, end, text, {}, {}});
    }
    return result;
}

struct ScriptedEngine {
    struct Call {
        std::size_t sampleCount;
        std::vector<int> prompt;
    };

    WhisperService::Transcribe transcribe()
    {
        return [this](std::span<const float> samples, const Speech::WhisperDecodingOptions& options) {
            calls.push_back({samples.size(), options.promptTokens});
            if (calls.size() > answers.size()) {
                throw std::runtime_error("the engine failed");
            }
            return std::vector<Speech::WhisperTranscription> {answers[calls.size() - 1]};
        };
    }

    std::vector<Speech::WhisperTranscription> answers;
    std::vector<Call> calls;
};

}

TEST(WhisperServicePassesTest, AFirstPassThatCoversAllSpeechIsTheWholeAnswer)
{
    ScriptedEngine engine {{said({{0.0f, 2.0f, " Hello there."}})}, {}};
    const auto passes =
        WhisperService::transcribeBothPasses(engine.transcribe(), recordingWithSpeechAt(4, {{0.2, 1.8}}), "en", {5, 6});
    ASSERT_EQ(engine.calls.size(), 1u);
    EXPECT_EQ(engine.calls[0].prompt, std::vector<int>({5, 6}));
    EXPECT_EQ(passes.text, " Hello there.");
    EXPECT_EQ(passes.segments.size(), 1u);
}

TEST(WhisperServicePassesTest, SpeechTheFirstPassMissedIsReadAgainAndMergedInTimeOrder)
{
    ScriptedEngine engine {{said({{0.0f, 1.0f, " Alpha"}, {7.0f, 8.0f, " omega."}}), said({{0.3f, 1.5f, " middle"}})},
                           {}};
    const auto passes = WhisperService::transcribeBothPasses(
        engine.transcribe(), recordingWithSpeechAt(9, {{0.1, 0.9}, {4.0, 5.5}, {7.1, 7.9}}), "en", {5, 6});

    ASSERT_EQ(engine.calls.size(), 2u);
    EXPECT_TRUE(engine.calls[1].prompt.empty());
    // The stretch, widened a little on both sides, not the whole recording.
    EXPECT_GT(engine.calls[1].sampleCount, 1.5 * 16000);
    EXPECT_LT(engine.calls[1].sampleCount, 2.5 * 16000);
    EXPECT_EQ(passes.text, "Alpha middle omega.");
    ASSERT_EQ(passes.segments.size(), 3u);
    EXPECT_GT(passes.segments[2].start, 3.5f);
    EXPECT_LT(passes.segments[2].start, 4.5f);
}

TEST(WhisperServicePassesTest, AFailureWhileReadingAStretchAgainFailsTheRecognition)
{
    ScriptedEngine engine {{said({{0.0f, 1.0f, " Alpha"}})}, {}};
    EXPECT_THROW(WhisperService::transcribeBothPasses(engine.transcribe(),
                                                      recordingWithSpeechAt(8, {{0.1, 0.9}, {4.0, 5.5}}), "en", {}),
                 std::runtime_error);
    EXPECT_EQ(engine.calls.size(), 2u);
}
