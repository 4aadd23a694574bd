#include "Services/Transcription/TaskLaunch.h"
#include "Services/Transcription/WhisperModelNames.h"
#include "Support/CutRecording.h"
#include "Support/TemporaryFolder.h"
#include "Views/Screens/TranscribeAudio/TranscribeAudioPageServices.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace {

const QString transcriptionFailure = QStringLiteral("Tarvik could not transcribe this file: ");

class TranscribeAudioViewModelTest : public testing::Test {
protected:
    void choose(const QString& path) { viewModel->fileChooserClosed({QUrl::fromLocalFile(path)}); }

    // Until the page has no job left: stored, failed or refused.
    bool ended()
    {
        return eventually(
            [this] { return !viewModel->isTranscribing() && QDir(services.temporaryRoot).isEmpty() && !busy(); });
    }

    // A page with a job running refuses a drop; an empty drop changes nothing else.
    bool busy() { return !viewModel->dropFiles({}); }

    TranscribeAudioPageServices services;
    std::unique_ptr<TranscribeAudioViewModel> viewModel = services.makeViewModel();
};

}

// The selected model is loaded, the copy transcribed in the dictation language without a writing
// context, and one entry filed with the file's playing time, its own audio copy and no stages;
// the page keeps the text as the manager gave it, the history its cleaned form.
TEST_F(TranscribeAudioViewModelTest, AChosenFileIsTranscribedAndFiledOnceWithItsAudio)
{
    services.selectModel(tiny);
    services.selectLanguage(QStringLiteral("nb"));
    services.whisper.transcript.text = QStringLiteral("Hei  fra [BLANK_AUDIO] filen.");
    const QString picked = services.pick(QStringLiteral("talk.wav"), 1.5);

    choose(picked);
    ASSERT_TRUE(eventually([&] { return services.history.items().size() == 1; }));
    ASSERT_TRUE(ended());

    EXPECT_EQ(services.whisper.loads, QStringList {tiny});
    ASSERT_EQ(services.whisper.recognitions.size(), 1u);
    const FakeSpeechEngine::Recognition& recognition = services.whisper.recognitions[0];
    EXPECT_EQ(recognition.language, QStringLiteral("nb"));
    EXPECT_FALSE(recognition.context);
    EXPECT_TRUE(recognition.audioFile.startsWith(services.temporaryRoot + QLatin1Char('/')));
    EXPECT_TRUE(recognition.audioFile.endsWith(QLatin1String(".wav")));

    EXPECT_EQ(viewModel->transcribedText(), QStringLiteral("Hei  fra [BLANK_AUDIO] filen."));
    EXPECT_EQ(viewModel->errorMessage(), QString());
    const HistoryItem& item = services.history.items().front();
    EXPECT_EQ(item.transcript, QStringLiteral("Hei fra filen."));
    EXPECT_NEAR(item.duration, 1.5, 0.01);
    ASSERT_TRUE(item.audioFileURL);
    EXPECT_TRUE(QFileInfo(item.audioFileURL->toLocalFile()).path() == services.history.historyAudioDirectory());
    EXPECT_TRUE(QFileInfo::exists(item.audioFileURL->toLocalFile()));
    EXPECT_FALSE(item.stages);
    EXPECT_FALSE(item.modelUsed);
    EXPECT_FALSE(item.transcriptionTime);
    EXPECT_FALSE(item.applicationName);
    EXPECT_FALSE(item.surfaceName);
    ASSERT_EQ(services.history.statsEntries().size(), 1u);
    EXPECT_EQ(services.history.statsEntries().front().id, item.id);
    EXPECT_EQ(services.history.statsEntries().front().wordCount, 3);
    EXPECT_NEAR(services.history.statsEntries().front().duration, 1.5, 0.01);
    EXPECT_TRUE(QFileInfo::exists(picked));

    // The model now held is not loaded again.
    choose(picked);
    ASSERT_TRUE(eventually([&] { return services.history.items().size() == 2; }));
    ASSERT_TRUE(ended());
    EXPECT_EQ(services.whisper.loads, QStringList {tiny});
}

// A recording cut short keeps in its header the length it was meant to have; the history files
// how long the sound it holds lasts.
TEST_F(TranscribeAudioViewModelTest, AFileCutShortIsFiledWithTheLengthOfItsSound)
{
    services.selectModel(tiny);
    choose(services.pick(QStringLiteral("cut.aiff"), 0, cutAiffRecording(3.0, 1.5)));
    ASSERT_TRUE(eventually([&] { return services.history.items().size() == 1; }));
    ASSERT_TRUE(ended());

    EXPECT_NEAR(services.history.items().front().duration, 1.5, 0.01);
    EXPECT_NEAR(services.history.statsEntries().front().duration, 1.5, 0.01);
}

TEST_F(TranscribeAudioViewModelTest, WithoutAnyModelTheManagersErrorIsShownAndNothingStored)
{
    choose(services.pick(QStringLiteral("talk.wav")));
    ASSERT_TRUE(eventually([&] { return !viewModel->errorMessage().isEmpty(); }));
    ASSERT_TRUE(ended());

    EXPECT_EQ(viewModel->errorMessage(), transcriptionFailure + QStringLiteral("Model is not initialized"));
    EXPECT_TRUE(services.whisper.loads.isEmpty());
    EXPECT_TRUE(services.history.items().empty());
    EXPECT_TRUE(services.history.statsEntries().empty());
}

// Each step that can fail says so in its own sentence; only a failed duration read leaves the
// transcript on the page. Nothing is stored and no copy is left.
TEST_F(TranscribeAudioViewModelTest, EachFailureShowsItsSentence)
{
    services.selectModel(tiny);
    const QString talk = services.pick(QStringLiteral("talk.wav"));
    const QString gone = services.folder.filePath(QStringLiteral("picked/gone.wav"));
    struct Case {
        const char* what;
        std::function<void()> act;
        QString message;
        QString textLeft;
    };
    const Case cases[] = {
        {"chooser",
         [&] { viewModel->fileChooserClosed({QUrl(QStringLiteral("sftp://host/talk.wav"))}); },
         QStringLiteral("Could not open the selected file: “sftp://host/talk.wav” is not a file on this computer."),
         {}},
        {"chosen copy", [&] { choose(gone); }, QStringLiteral("Could not prepare the selected file: "), {}},
        {"dropped item",
         [&] { viewModel->dropFiles({QUrl::fromLocalFile(gone)}); },
         QStringLiteral("Could not open the dropped file: "),
         {}},
        {"dropped copy",
         [&] {
             // Nowhere to make the private folder in.
             QDir(services.temporaryRoot).removeRecursively();
             viewModel->dropFiles({QUrl::fromLocalFile(talk)});
         },
         QStringLiteral("Could not read the dropped file: "),
         {}},
        {"load",
         [&] {
             QDir().mkpath(services.temporaryRoot);
             services.whisper.holdsLoads = true;
             choose(talk);
             ASSERT_TRUE(eventually([&] { return services.whisper.isLoading(); }));
             services.whisper.finish(std::make_exception_ptr(FakeEngineError("The model is damaged.")));
         },
         transcriptionFailure + QStringLiteral("The model is damaged."),
         {}},
        {"transcription",
         [&] {
             services.whisper.holdsLoads = false;
             services.whisper.recognitionError = std::make_exception_ptr(FakeEngineError("Nothing was heard."));
             choose(talk);
         },
         transcriptionFailure + QStringLiteral("Nothing was heard."),
         {}},
        {"duration",
         [&] {
             services.whisper.recognitionError = nullptr;
             services.whisper.transcript.text = QStringLiteral("Words from no sound.");
             choose(services.pick(QStringLiteral("notes.wav"), 0, "These are plain words, not sound.\n"));
         },
         transcriptionFailure + QStringLiteral("The file "), QStringLiteral("Words from no sound.")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.act();
        ASSERT_TRUE(eventually([&] { return viewModel->errorMessage().startsWith(c.message); }))
            << viewModel->errorMessage().toStdString();
        ASSERT_TRUE(ended());
        EXPECT_EQ(viewModel->transcribedText(), c.textLeft);
        EXPECT_TRUE(services.history.items().empty());
    }
    EXPECT_TRUE(QDir(services.history.historyAudioDirectory()).isEmpty());
}

// A drop takes the first item whose type, by name or content, is audio or video or a kind of
// one; one without any such item is taken and does nothing. While a file is being copied or
// transcribed, drops are refused and the chooser does not open.
TEST_F(TranscribeAudioViewModelTest, ADropTakesTheFirstAudioOrVideoFileAndNothingWhileBusy)
{
    services.selectModel(tiny);
    const QUrl notes = QUrl::fromLocalFile(services.pick(QStringLiteral("notes.txt"), 0, "Plain words.\n"));
    // A QuickTime media link: its type is a kind of video type without being named one.
    const QUrl link = QUrl::fromLocalFile(services.pick(QStringLiteral("clip.qtl"), 0, "<?xml version=\"1.0\"?>\n"));
    // Audio by its content alone.
    const QUrl recording = QUrl::fromLocalFile(services.pick(QStringLiteral("recording")));

    EXPECT_TRUE(viewModel->dropFiles({notes}));
    EXPECT_TRUE(viewModel->dropFiles({QUrl(QStringLiteral("https://example.com/talk.wav"))}));
    ASSERT_TRUE(ended());
    EXPECT_TRUE(services.whisper.recognitions.empty());
    EXPECT_TRUE(viewModel->errorMessage().isEmpty());

    services.whisper.holdsRecognitions = true;
    EXPECT_TRUE(viewModel->dropFiles({notes, recording, link}));
    EXPECT_FALSE(viewModel->dropFiles({recording}));
    viewModel->openFileChooser();
    EXPECT_FALSE(viewModel->showFileImporter());
    ASSERT_TRUE(eventually([&] { return services.whisper.isTranscribing(); }));
    EXPECT_TRUE(viewModel->isTranscribing());
    EXPECT_FALSE(viewModel->dropFiles({recording}));

    // A file without an extension gets a copy without one, made for the user alone.
    const QString copy = services.whisper.recognitions.at(0).audioFile;
    EXPECT_TRUE(
        QRegularExpression(QStringLiteral("/[0-9A-F]{8}(-[0-9A-F]{4}){3}-[0-9A-F]{12}$")).match(copy).hasMatch())
        << copy.toStdString();
    EXPECT_EQ(posixMode(copy), 0600u);
    EXPECT_EQ(posixMode(QFileInfo(copy).path()), 0700u);

    services.whisper.finish();
    ASSERT_TRUE(ended());
    EXPECT_EQ(services.whisper.recognitions.size(), 1u);
    EXPECT_EQ(services.history.items().size(), 1u);

    EXPECT_TRUE(viewModel->dropFiles({link}));
    ASSERT_TRUE(eventually([&] { return services.whisper.recognitions.size() == 2; }));
    EXPECT_TRUE(services.whisper.recognitions.at(1).audioFile.endsWith(QLatin1String(".qtl")));
    services.whisper.finish();
    ASSERT_TRUE(ended());
}

// The raw text stays on the page; the history gets no entry, no statistics and no audio copy.
TEST_F(TranscribeAudioViewModelTest, SpeechThatCleansToNothingStoresNothing)
{
    services.selectModel(tiny);
    services.whisper.transcript.text = QStringLiteral("[BLANK_AUDIO]");

    choose(services.pick(QStringLiteral("silence.wav")));
    ASSERT_TRUE(eventually([&] { return !viewModel->transcribedText().isEmpty(); }));
    ASSERT_TRUE(ended());

    EXPECT_EQ(viewModel->transcribedText(), QStringLiteral("[BLANK_AUDIO]"));
    EXPECT_TRUE(viewModel->errorMessage().isEmpty());
    EXPECT_TRUE(services.history.items().empty());
    EXPECT_TRUE(services.history.statsEntries().empty());
    EXPECT_TRUE(QDir(services.history.historyAudioDirectory()).isEmpty());
}

// The chooser opens on request and closes whichever way it ends; cancelling starts nothing and a
// copy error leaves an earlier transcript; Copy and Paste act on the transcript shown.
TEST_F(TranscribeAudioViewModelTest, TheChooserAndTheTranscriptButtons)
{
    services.selectModel(tiny);
    viewModel->openFileChooser();
    EXPECT_TRUE(viewModel->showFileImporter());
    viewModel->fileChooserClosed({});
    EXPECT_FALSE(viewModel->showFileImporter());
    EXPECT_TRUE(services.whisper.recognitions.empty());

    choose(services.pick(QStringLiteral("talk.wav")));
    ASSERT_TRUE(eventually([&] { return services.history.items().size() == 1; }));
    ASSERT_TRUE(ended());
    choose(services.folder.filePath(QStringLiteral("picked/gone.wav")));
    ASSERT_TRUE(ended());
    EXPECT_TRUE(viewModel->errorMessage().startsWith(QLatin1String("Could not prepare the selected file: ")));
    EXPECT_EQ(viewModel->transcribedText(), QStringLiteral("Hello from the file."));

    viewModel->copyTranscript();
    viewModel->pasteTranscript();
    EXPECT_EQ(services.copied, QStringList {QStringLiteral("Hello from the file.")});
    EXPECT_EQ(services.pastes, 1);
}

// The app keeps the running job: a page made while it runs shows it, with the text it has
// reached, starts no other and follows it to its end; a page made after it ended is empty.
TEST_F(TranscribeAudioViewModelTest, APageMadeWhileAJobRunsShowsThatJobAndStartsNoOther)
{
    services.selectModel(tiny);
    services.whisper.holdsRecognitions = true;
    const QString talk = services.pick(QStringLiteral("talk.wav"));
    choose(talk);
    ASSERT_TRUE(eventually([&] { return services.whisper.isTranscribing(); }));

    viewModel = services.makeViewModel();
    EXPECT_TRUE(viewModel->isTranscribing());
    EXPECT_EQ(viewModel->panelTitle(), QStringLiteral("Transcribing…"));
    EXPECT_EQ(viewModel->transcribedText(), QString());
    viewModel->openFileChooser();
    EXPECT_FALSE(viewModel->showFileImporter());
    choose(talk);
    EXPECT_TRUE(busy());

    // Left again, and back just as the text arrives, while the job still stores it.
    viewModel.reset();
    QString textOnArrival;
    bool transcribingOnArrival = false;
    QObject::connect(services.running.job(), &FileTranscriptionJob::textArrived, [&] {
        viewModel = services.makeViewModel();
        textOnArrival = viewModel->transcribedText();
        transcribingOnArrival = viewModel->isTranscribing();
    });
    services.whisper.finish();
    ASSERT_TRUE(eventually([&] { return viewModel != nullptr; }));
    EXPECT_EQ(textOnArrival, QStringLiteral("Hello from the file."));
    EXPECT_TRUE(transcribingOnArrival);
    EXPECT_EQ(viewModel->transcriptPassages()->rowCount(), 1);
    ASSERT_TRUE(ended());
    EXPECT_EQ(services.history.items().size(), 1u);
    EXPECT_EQ(services.whisper.recognitions.size(), 1u);
    EXPECT_EQ(viewModel->transcribedText(), QStringLiteral("Hello from the file."));

    viewModel = services.makeViewModel();
    EXPECT_FALSE(viewModel->isTranscribing());
    EXPECT_EQ(viewModel->panelTitle(), QStringLiteral("Choose an audio or video file"));
    EXPECT_EQ(viewModel->transcribedText(), QString());
}
