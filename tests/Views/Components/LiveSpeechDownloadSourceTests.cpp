#include "Views/Components/LiveSpeechDownloadSource.h"

#include "Models/CustomWhisperModelCatalog.h"
#include "Services/ModelDownloadService.h"
#include "Services/SpeechModelAdoption.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Components/SpeechDownloadStatusModel.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Reply = LoopbackHTTPServer::Reply;

const QString liveVariant = QStringLiteral("my-model");
const QByteArray liveModelPath = "/ggerganov/whisper.cpp/resolve/main/my-model.bin";

// A ggml file with a real header, padded to 2 MB.
QByteArray liveWhisperModel()
{
    QFile file(speechFixturePath("for-tests-ggml-tiny.en.bin"));
    QByteArray bytes = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    bytes.append(2'000'000 - bytes.size(), 'w');
    return bytes;
}

}

TEST(LiveSpeechDownloadSourceTest, TryingAFailedDownloadAgainAdoptsTheModelOnceItIsComplete)
{
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    LoopbackHTTPServer repository;
    QHash<QByteArray, QByteArray> served;
    CustomWhisperModelCatalog::add("Mine", "ggerganov/whisper.cpp", liveVariant, 50, defaults);
    defaults.setValue(ModelDownloadService::repositoryAddressKey, repository.baseURL());
    repository.setFallback([&served](const LoopbackHTTPServer::Request& request) {
        return served.contains(request.target)
            ? Reply::raw(200, served.value(request.target), "application/octet-stream")
            : Reply::raw(404, "not here", "text/plain");
    });
    ModelDownloadService service {defaults, folder.filePath("data")};
    QCoreApplication::processEvents();
    LiveSpeechDownloadSource source(service, defaults);
    SpeechDownloadStatusModel status(source, AIModel::catalogModels(defaults));
    status.setVariant(liveVariant);

    service.downloadModel(liveVariant);
    ASSERT_TRUE(QTest::qWaitFor([&] { return status.state() == QStringLiteral("failed"); }, 10000));
    EXPECT_EQ(status.headline(), "Mine did not download");

    served.insert(liveModelPath, liveWhisperModel());
    status.retry();
    EXPECT_EQ(SpeechModelAdoption::shared().watchedVariant(), liveVariant) << "armed before the download";
    ASSERT_TRUE(QTest::qWaitFor([&] { return status.state() == QStringLiteral("ready"); }, 10000));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !SpeechModelAdoption::shared().watchedVariant(); }, 10000));
    EXPECT_EQ(defaults.stringValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey)), liveVariant);
    SpeechModelAdoption::shared().reset();
}

TEST(LiveSpeechDownloadSourceTest, ADownloadLeavesTheSelectionAloneAndACancelResetsIt)
{
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    LoopbackHTTPServer repository;
    CustomWhisperModelCatalog::add("Mine", "ggerganov/whisper.cpp", liveVariant, 50, defaults);
    defaults.setValue(ModelDownloadService::repositoryAddressKey, repository.baseURL());
    repository.setFallback([](const LoopbackHTTPServer::Request& request) {
        return request.target == liveModelPath ? Reply::raw(200, liveWhisperModel(), "application/octet-stream")
                                               : Reply::raw(404, "not here", "text/plain");
    });
    ModelDownloadService service {defaults, folder.filePath("data")};
    QCoreApplication::processEvents();
    LiveSpeechDownloadSource source(service, defaults);

    source.download(liveVariant);
    EXPECT_TRUE(source.isDownloading(liveVariant));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !source.isDownloading(liveVariant); }, 10000));
    EXPECT_EQ(source.progress(liveVariant), 1);
    EXPECT_FALSE(source.error(liveVariant));
    EXPECT_FALSE(defaults.stringValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey)));

    source.cancel(liveVariant);
    EXPECT_FALSE(source.isDownloading(liveVariant));
    EXPECT_EQ(source.progress(liveVariant), 0);
}
