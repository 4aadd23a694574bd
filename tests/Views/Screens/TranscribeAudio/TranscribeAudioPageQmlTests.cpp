#include "Services/Transcription/TaskLaunch.h"
#include "Services/Transcription/WhisperModelNames.h"
#include "Support/QmlSceneFixture.h"
#include "Support/ShownFileDialog.h"
#include "Views/Screens/TranscribeAudio/TranscribeAudioPageServices.h"

#include <QQuickTextDocument>
#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <gtest/gtest.h>

namespace {

const QString transcribePageFile = QStringLiteral("Views/Screens/TranscribeAudio/TranscribeAudioPage.qml");

class TranscribeAudioPageTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        services.selectModel(tiny);
        loadPage(transcribePageFile, viewModel.get());
    }

    bool shows(const QString& name) const { return item(name) && item(name)->isVisible(); }
    QString text(const QString& name) const { return item(name)->property("text").toString(); }

    TranscribeAudioPageServices services;
    std::unique_ptr<TranscribeAudioViewModel> viewModel = services.makeViewModel();
};

}

TEST_F(TranscribeAudioPageTest, ThePanelSaysTranscribingWhileTheModelLoadsThenTheTranscriptShows)
{
    EXPECT_EQ(text(QStringLiteral("transcribe-panelTitle")), QStringLiteral("Choose an audio or video file"));
    EXPECT_TRUE(shows(QStringLiteral("transcribe-chooseFile")));
    EXPECT_FALSE(shows(QStringLiteral("transcribe-progress")));
    EXPECT_FALSE(shows(QStringLiteral("transcribe-transcriptCard")));
    EXPECT_FALSE(shows(QStringLiteral("transcribe-error")));

    services.whisper.holdsLoads = true;
    viewModel->dropFiles({QUrl::fromLocalFile(services.pick(QStringLiteral("talk.wav")))});
    ASSERT_TRUE(eventually([&] { return services.whisper.isLoading(); }));
    EXPECT_EQ(text(QStringLiteral("transcribe-panelTitle")), QStringLiteral("Transcribing…"));
    EXPECT_EQ(text(QStringLiteral("transcribe-panelSubtitle")),
              QStringLiteral("This stays on your computer while Tarvik processes it."));
    EXPECT_FALSE(shows(QStringLiteral("transcribe-chooseFile")));
    EXPECT_TRUE(shows(QStringLiteral("transcribe-progress")));

    services.whisper.finish();
    ASSERT_TRUE(eventually([&] { return services.history.items().size() == 1; }));
    ASSERT_TRUE(eventually([&] { return shows(QStringLiteral("transcribe-chooseFile")); }));
    EXPECT_TRUE(shows(QStringLiteral("transcribe-transcriptCard")));
    EXPECT_EQ(text(QStringLiteral("transcribe-passage")), QStringLiteral("Hello from the file."));

    click(item(QStringLiteral("transcribe-copy")));
    click(item(QStringLiteral("transcribe-paste")));
    EXPECT_EQ(services.copied, QStringList {QStringLiteral("Hello from the file.")});
    EXPECT_EQ(services.pastes, 1);
    EXPECT_EQ(warnings(), QStringList());
}

// Markup in a transcript or a message is shown as written: nothing is fetched or formatted.
TEST_F(TranscribeAudioPageTest, MarkupInTheTranscriptIsShownLiterally)
{
    const QString markup = QStringLiteral("<img src=\"http://127.0.0.1:9/spy.png\"> <b>bold</b>");
    services.whisper.transcript.text = markup;
    viewModel->dropFiles({QUrl::fromLocalFile(services.pick(QStringLiteral("notes.wav"), 0, "not sound"))});
    ASSERT_TRUE(eventually([&] { return shows(QStringLiteral("transcribe-error")); }));

    QQuickItem* transcript = item(QStringLiteral("transcribe-passage"));
    EXPECT_EQ(transcript->property("textFormat").toInt(), Qt::PlainText);
    const QTextDocument* document = transcript->property("textDocument").value<QQuickTextDocument*>()->textDocument();
    EXPECT_EQ(document->toPlainText(), markup);
    // An image would have to be fetched; the text has none.
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        for (auto fragment = block.begin(); !fragment.atEnd(); ++fragment) {
            EXPECT_FALSE(fragment.fragment().charFormat().isImageFormat());
        }
    }
    EXPECT_EQ(item(QStringLiteral("transcribe-errorText"))->property("textFormat").toInt(), Qt::PlainText);
    EXPECT_EQ(warnings(), QStringList());
}

// A transcript of hours is laid out passage by passage and only where the box shows it: no text
// item holds more than a passage, and few passages have one. Scrolling reaches the end, and Copy
// takes the whole text.
TEST_F(TranscribeAudioPageTest, ALongTranscriptIsLaidOutOnlyWhereItShows)
{
    QStringList sentences;
    for (int number = 0; number < 20000; ++number) {
        sentences.append(QStringLiteral("Sentence %1 of the meeting.").arg(number));
    }
    const QString transcript = sentences.join(QLatin1Char(' '));
    services.whisper.transcript.text = transcript;
    viewModel->dropFiles({QUrl::fromLocalFile(services.pick(QStringLiteral("meeting.wav")))});
    ASSERT_TRUE(eventually([&] { return services.history.items().size() == 1; }));
    ASSERT_TRUE(eventually([&] { return shows(QStringLiteral("transcribe-transcriptCard")); }));

    const auto passages = [&] { return itemsNamed(root.get(), QStringLiteral("transcribe-passage")); };
    ASSERT_FALSE(passages().isEmpty());
    EXPECT_LT(passages().size(), 10);
    for (QQuickItem* passage : passages()) {
        EXPECT_LE(passage->property("text").toString().size(), TranscriptPassages::maxPassageLength);
    }
    EXPECT_TRUE(text(QStringLiteral("transcribe-passage")).startsWith(QLatin1String("Sentence 0 of the meeting.")));

    QMetaObject::invokeMethod(item(QStringLiteral("transcribe-transcript")), "positionViewAtEnd");
    EXPECT_TRUE(eventually([&] {
        return std::ranges::any_of(passages(), [](QQuickItem* passage) {
            return passage->isVisible()
                && passage->property("text").toString().endsWith(QLatin1String("Sentence 19999 of the meeting."));
        });
    }));

    click(item(QStringLiteral("transcribe-copy")));
    EXPECT_EQ(services.copied, QStringList {transcript});
    EXPECT_EQ(warnings(), QStringList());
}

// Leaving mid-way does not stop the job: the entry is still stored once and the copy removed,
// with nothing of the page touched; the page made on return is empty.
TEST_F(TranscribeAudioPageTest, LeavingMidTranscriptionStillStoresOnceAndComesBackEmpty)
{
    services.whisper.holdsRecognitions = true;
    viewModel->dropFiles({QUrl::fromLocalFile(services.pick(QStringLiteral("talk.wav")))});
    ASSERT_TRUE(eventually([&] { return services.whisper.isTranscribing(); }));

    root.reset();
    viewModel.reset();
    services.whisper.finish();
    ASSERT_TRUE(eventually([&] { return services.history.items().size() == 1; }));
    ASSERT_TRUE(eventually([&] { return QDir(services.temporaryRoot).isEmpty(); }));
    settle();
    EXPECT_EQ(services.history.items().size(), 1u);

    viewModel = services.makeViewModel();
    loadPage(transcribePageFile, viewModel.get());
    EXPECT_EQ(text(QStringLiteral("transcribe-panelTitle")), QStringLiteral("Choose an audio or video file"));
    EXPECT_FALSE(shows(QStringLiteral("transcribe-transcriptCard")));
    EXPECT_FALSE(shows(QStringLiteral("transcribe-error")));
    EXPECT_EQ(warnings(), QStringList());
}

// "Choose file" opens the app's file dialog for audio and video; cancelling it closes the chooser.
TEST_F(TranscribeAudioPageTest, ChooseFileOpensTheAppsFileDialog)
{
    click(item(QStringLiteral("transcribe-chooseFile")));
    EXPECT_TRUE(viewModel->showFileImporter());
    QFileDialog* dialog = shownFileDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->nameFilters(), viewModel->nameFilters());
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    dialog->reject();
    EXPECT_FALSE(viewModel->showFileImporter());
    // The offscreen platform cannot pass a widget window's size hints on; that is not the page's.
    QStringList pageWarnings = warnings();
    pageWarnings.removeIf([](const QString& warning) { return warning.startsWith("This plugin does not support"); });
    EXPECT_EQ(pageWarnings, QStringList());
}
