#include "Services/SpeechModelAdoption.h"

#include "Models/CustomWhisperModelCatalog.h"
#include "Services/ModelDownloadService.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Reply = LoopbackHTTPServer::Reply;

const QString variant = QStringLiteral("my-model");
const QByteArray modelPath = "/ggerganov/whisper.cpp/resolve/main/my-model.bin";
const QString modelFolder = QStringLiteral("data/models/ggerganov/whisper.cpp/my-model");

// A ggml file with a real header (the fixtures' vocabulary-only file), padded to 2 MB.
QByteArray whisperModel()
{
    QFile file(speechFixturePath("for-tests-ggml-tiny.en.bin"));
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    bytes.append(2'000'000 - bytes.size(), 'w');
    return bytes;
}

// The real download service over a loopback model repository that serves what the test put
// there, with the adoption watching it.
class SpeechModelAdoptionTest : public testing::Test {
protected:
    void SetUp() override
    {
        CustomWhisperModelCatalog::add("Mine", "ggerganov/whisper.cpp", variant, 50, defaults);
        defaults.setValue(ModelDownloadService::repositoryAddressKey, repository.baseURL());
        repository.setFallback([this](const LoopbackHTTPServer::Request& request) {
            if (nextReply) {
                return *std::exchange(nextReply, std::nullopt);
            }
            return served.contains(request.target)
                ? Reply::raw(200, served.value(request.target), "application/octet-stream")
                : Reply::raw(404, "not here", "text/plain");
        });
        // The scan at start, which would drop the progress of a download begun before it.
        QCoreApplication::processEvents();
    }

    void TearDown() override { adoption().reset(); }

    static SpeechModelAdoption& adoption() { return SpeechModelAdoption::shared(); }

    void watchAndDownload()
    {
        adoption().useWhenDownloaded(variant, service, defaults);
        service.downloadModel(variant);
    }

    bool waitForEnd(const std::function<bool()>& ended)
    {
        return QTest::qWaitFor([&] { return ended() && !adoption().watchedVariant(); }, 10000);
    }

    bool completed() const { return service.downloadProgress().value(variant) == 1.0; }

    std::optional<QString> selected() const
    {
        return defaults.stringValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey));
    }
    void select(const QString& model)
    {
        defaults.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey), model);
    }

    // After the watch ended, a download of the same variant started elsewhere finishes.
    void downloadElsewhere()
    {
        served.insert(modelPath, whisperModel());
        service.downloadModel(variant);
        ASSERT_TRUE(QTest::qWaitFor([&] { return completed(); }, 10000));
        QCoreApplication::processEvents();
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    LoopbackHTTPServer repository;
    QHash<QByteArray, QByteArray> served;
    std::optional<Reply> nextReply;
    ModelDownloadService service {defaults, folder.filePath("data")};
};

}

TEST_F(SpeechModelAdoptionTest, AFinishedDownloadBecomesTheSelectedModel)
{
    served.insert(modelPath, whisperModel());
    watchAndDownload();
    EXPECT_EQ(adoption().watchedVariant(), variant);

    ASSERT_TRUE(waitForEnd([&] { return completed(); }));
    EXPECT_EQ(selected(), variant);
}

TEST_F(SpeechModelAdoptionTest, AModelChosenWhileTheDownloadRanStaysChosen)
{
    select("base");
    served.insert(modelPath, whisperModel());
    watchAndDownload();
    select("small");

    ASSERT_TRUE(waitForEnd([&] { return completed(); }));
    EXPECT_EQ(selected(), "small");
}

TEST_F(SpeechModelAdoptionTest, OnlyTheDownloadWatchedLastIsAdopted)
{
    served.insert(modelPath, whisperModel());
    watchAndDownload();
    adoption().useWhenDownloaded("another-model", service, defaults);

    ASSERT_TRUE(QTest::qWaitFor([&] { return completed(); }, 10000));
    QCoreApplication::processEvents();
    EXPECT_EQ(adoption().watchedVariant(), "another-model");
    EXPECT_EQ(selected(), std::nullopt);
}

TEST_F(SpeechModelAdoptionTest, AFailedDownloadEndsTheWatchSoALaterOneIsNotAdopted)
{
    watchAndDownload();
    ASSERT_TRUE(waitForEnd([&] { return service.downloadError().contains(variant); }));

    downloadElsewhere();
    EXPECT_EQ(selected(), std::nullopt);
}

TEST_F(SpeechModelAdoptionTest, ACancelledDownloadEndsTheWatchSoALaterOneIsNotAdopted)
{
    const QByteArray model = whisperModel();
    served.insert(modelPath, model);
    nextReply = Reply::truncated(200, model.left(500'000), model.size(), false);
    watchAndDownload();
    ASSERT_TRUE(QTest::qWaitFor([&] { return service.downloadProgress().value(variant) > 0.0; }, 10000));
    EXPECT_EQ(adoption().watchedVariant(), variant);

    service.cancelDownload(variant);
    ASSERT_TRUE(waitForEnd([] { return true; }));

    downloadElsewhere();
    EXPECT_EQ(selected(), std::nullopt);
}

TEST_F(SpeechModelAdoptionTest, TheWatchWaitsThroughTheCleanUpBeforeARetry)
{
    served.insert(modelPath, whisperModel());
    folder.writeFile(modelFolder + "/ggml-old.bin", "old");
    folder.writeFile(modelFolder + "/ggml-older.bin", "older");
    std::optional<QString> watchedAtTheRetry;
    QObject watching;
    QObject::connect(&service, &ModelDownloadService::downloadErrorChanged, &watching, [&] {
        if (service.downloadError().value(variant) == "Retrying download...") {
            watchedAtTheRetry = adoption().watchedVariant();
        }
    });
    watchAndDownload();
    ASSERT_EQ(service.downloadError().value(variant), "Cleaning duplicates...");
    ASSERT_FALSE(service.isDownloading(variant));

    ASSERT_TRUE(waitForEnd([&] { return completed(); }));
    EXPECT_EQ(watchedAtTheRetry, variant);
    EXPECT_EQ(selected(), variant);
}
