#include "Models/CustomWhisperModelCatalog.h"
#include "Platform/Speech/Parakeet/ParakeetModelFiles.h"
#include "Platform/Speech/Parakeet/ParakeetModelVersion.h"
#include "Services/ModelDownloadService.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Reply = LoopbackHTTPServer::Reply;

const QString variant = QStringLiteral("my-model");
const QByteArray modelPath = "/ggerganov/whisper.cpp/resolve/main/my-model.bin";
const QString modelFolder = QStringLiteral("data/models/ggerganov/whisper.cpp/my-model");

QByteArray fixture(const QString& name)
{
    QFile file(speechFixturePath(name));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A ggml file with a real header (the fixtures' vocabulary-only file), padded to the size.
QByteArray whisperModel(qsizetype size)
{
    QByteArray bytes = fixture("for-tests-ggml-tiny.en.bin");
    bytes.append(size - bytes.size(), 'w');
    return bytes;
}

// The repository answers every file with a redirect to a file server on another port, which
// serves ranges of what the test put there.
class ModelDownloadsTest : public testing::Test {
protected:
    void SetUp() override
    {
        // 50 MB expected: complete from 40,000,000 bytes on.
        CustomWhisperModelCatalog::add("Mine", "ggerganov/whisper.cpp", variant, 50, defaults);
        defaults.setValue(ModelDownloadService::repositoryAddressKey, repository.baseURL());
        repository.setFallback([this](const LoopbackHTTPServer::Request& request) {
            return Reply::redirect(302, files.baseURL().toUtf8() + request.target);
        });
        files.setFallback([this](const LoopbackHTTPServer::Request& request) { return serve(request); });
        // The scan at start, which would drop the progress of a download begun before it.
        QCoreApplication::processEvents();
    }

    Reply serve(const LoopbackHTTPServer::Request& request)
    {
        if (!served.contains(request.target)) {
            return Reply::raw(404, "not here", "text/plain");
        }
        const QByteArray& body = served.value(request.target);
        if (nextReply) {
            return *std::exchange(nextReply, std::nullopt);
        }
        const QByteArray range = request.header("range").value_or(QByteArray());
        if (!range.startsWith("bytes=")) {
            return Reply::raw(200, body, "application/octet-stream");
        }
        const qsizetype from = range.mid(6, range.indexOf('-') - 6).toLongLong();
        Reply partial = Reply::raw(206, body.mid(from), "application/octet-stream");
        partial.headers.append({"Content-Range",
                                "bytes " + QByteArray::number(from) + '-' + QByteArray::number(body.size() - 1) + '/'
                                    + QByteArray::number(body.size())});
        return partial;
    }

    bool finished(const QString& model) const
    {
        return service.downloadProgress().value(model) == 1.0 || service.downloadError().contains(model);
    }

    // Waits for the condition as long as downloads move: a busy machine takes long over a large
    // model, so only ten seconds without progress give up.
    bool waitFor(const std::function<bool()>& condition)
    {
        int progressReports = 0;
        const auto counting = QObject::connect(&service, &ModelDownloadService::downloadProgressChanged, &service,
                                               [&progressReports] { ++progressReports; });
        const auto stopCounting = qScopeGuard([&counting] { QObject::disconnect(counting); });
        for (;;) {
            const int before = progressReports;
            if (!QTest::qWaitFor([&] { return condition() || progressReports != before; }, 10000)) {
                return false;
            }
            if (condition()) {
                return true;
            }
        }
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    LoopbackHTTPServer repository;
    LoopbackHTTPServer files;
    QHash<QByteArray, QByteArray> served;
    std::optional<Reply> nextReply;
    ModelDownloadService service {defaults, folder.filePath("data")};
};

}

TEST_F(ModelDownloadsTest, AModelArrivesThroughTheRedirectWithItsProgressAsAFraction)
{
    served.insert(modelPath, whisperModel(2'000'000));
    QList<double> progress;
    QObject::connect(&service, &ModelDownloadService::downloadProgressChanged, &service,
                     [&] { progress.append(service.downloadProgress().value(variant, -1)); });

    service.downloadModel(variant);
    EXPECT_TRUE(service.isDownloading(variant));
    ASSERT_TRUE(waitFor([&] { return finished(variant); }));

    EXPECT_FALSE(service.downloadError().contains(variant));
    EXPECT_FALSE(service.isDownloading(variant));
    ASSERT_GE(progress.size(), 3);
    EXPECT_EQ(progress.first(), 0.0);
    EXPECT_EQ(progress.last(), 1.0);
    for (qsizetype index = 1; index + 1 < progress.size(); ++index) {
        EXPECT_GT(progress.at(index), 0.0);
        EXPECT_LT(progress.at(index), 1.0);
    }
    EXPECT_EQ(repository.requests().at(0).target, modelPath);
    EXPECT_EQ(files.requests().at(0).target, modelPath);
    EXPECT_EQ(folder.readFile(modelFolder + "/my-model.bin"), served.value(modelPath));
    EXPECT_EQ(folder.entries(modelFolder), QStringList({"config.json", "my-model.bin"}));
}

TEST_F(ModelDownloadsTest, CancellingStopsTheTransferAndRemovesThePartialFiles)
{
    const QByteArray model = whisperModel(2'000'000);
    served.insert(modelPath, model);
    nextReply = Reply::truncated(200, model.left(500'000), model.size(), false);

    service.downloadModel(variant);
    ASSERT_TRUE(waitFor([&] { return service.downloadProgress().value(variant) > 0.0; }));
    service.downloadModel(variant);
    EXPECT_EQ(repository.requests().size(), 1u) << "a second download of the same variant started";

    service.cancelDownload(variant);
    EXPECT_FALSE(service.isDownloading(variant));
    EXPECT_EQ(service.downloadProgress().value(variant, -1), 0.0);
    EXPECT_FALSE(service.downloadError().contains(variant));
    EXPECT_FALSE(folder.exists(modelFolder));

    QTest::qWait(200);
    EXPECT_EQ(service.downloadProgress().value(variant, -1), 0.0);
    EXPECT_FALSE(service.downloadError().contains(variant));
    EXPECT_FALSE(folder.exists(modelFolder));
}

TEST_F(ModelDownloadsTest, ADownloadCutOffAt85PercentIsIncompleteAndResumesWhereItStopped)
{
    const QByteArray model = whisperModel(40'000'000);
    const qsizetype cut = model.size() * 85 / 100;
    served.insert(modelPath, model);
    nextReply = Reply::truncated(200, model.left(cut), model.size(), true);

    service.downloadModel(variant);
    ASSERT_TRUE(waitFor([&] { return finished(variant); }));
    EXPECT_TRUE(service.downloadError().value(variant).endsWith("\n\n(Try Trash icon to clean cache)"));
    EXPECT_EQ(service.downloadProgress().value(variant, -1), 0.0);
    EXPECT_FALSE(service.isModelDownloaded(variant));
    EXPECT_FALSE(folder.exists(modelFolder + "/my-model.bin"));
    EXPECT_EQ(QFileInfo(folder.filePath(modelFolder + "/my-model.bin.part")).size(), cut);

    service.downloadModel(variant);
    EXPECT_FALSE(service.downloadError().contains(variant));
    ASSERT_TRUE(waitFor([&] { return finished(variant); }));
    EXPECT_EQ(service.downloadError().value(variant), "");
    EXPECT_EQ(files.requests().back().header("range"), "bytes=" + QByteArray::number(cut) + '-');
    EXPECT_TRUE(service.isModelDownloaded(variant));
    EXPECT_EQ(folder.readFile(modelFolder + "/my-model.bin"), model);
}

TEST_F(ModelDownloadsTest, DuplicateModelFilesAreClearedAndTheDownloadRetriedOnce)
{
    served.insert(modelPath, whisperModel(2'000'000));
    folder.writeFile(modelFolder + "/ggml-old.bin", "old");
    folder.writeFile(modelFolder + "/ggml-older.bin", "older");
    QStringList notices;
    QObject::connect(&service, &ModelDownloadService::downloadErrorChanged, &service,
                     [&] { notices.append(service.downloadError().value(variant, "none")); });

    service.downloadModel(variant);
    ASSERT_TRUE(waitFor([&] { return service.downloadError().value(variant) == "Cleaning duplicates..."; }));
    EXPECT_FALSE(folder.exists(modelFolder));
    service.downloadModel(variant);
    ASSERT_TRUE(waitFor([&] { return service.downloadProgress().value(variant) == 1.0; }));

    EXPECT_EQ(notices, QStringList({"Cleaning duplicates...", "Retrying download...", "none"}));
    EXPECT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(folder.entries(modelFolder), QStringList({"config.json", "my-model.bin"}));
    EXPECT_FALSE(service.isDownloading(variant));
}

TEST_F(ModelDownloadsTest, AFailedRetryEndsTheDownloadWithoutAnotherOne)
{
    folder.writeFile(modelFolder + "/ggml-old.bin", "old");
    folder.writeFile(modelFolder + "/ggml-older.bin", "older");

    service.downloadModel(variant);
    ASSERT_TRUE(waitFor([&] { return service.downloadError().value(variant).startsWith("Error: "); }));
    EXPECT_EQ(service.downloadError().value(variant),
              "Error: The download of my-model.bin failed: the server answered 404.\n\n"
              "Try clicking the trash icon to manually clean cache.");
    EXPECT_EQ(files.requests().size(), 1u);
    EXPECT_EQ(service.downloadProgress().value(variant, -1), 0.0);
}

TEST_F(ModelDownloadsTest, CancellingDuringThePauseBeforeTheRetryEndsTheDownload)
{
    served.insert(modelPath, whisperModel(2'000'000));
    folder.writeFile(modelFolder + "/ggml-old.bin", "old");
    folder.writeFile(modelFolder + "/ggml-older.bin", "older");

    service.downloadModel(variant);
    ASSERT_EQ(service.downloadError().value(variant), "Cleaning duplicates...");
    service.cancelDownload(variant);
    QTest::qWait(ModelDownloadService::retryPauseMilliseconds + 500);

    EXPECT_TRUE(files.requests().empty());
    EXPECT_FALSE(service.downloadError().contains(variant));
    EXPECT_EQ(service.downloadProgress().value(variant, -1), 0.0);
    EXPECT_FALSE(service.isDownloading(variant));
}

TEST_F(ModelDownloadsTest, ANameThatWouldLeaveTheModelsFolderIsRefused)
{
    service.downloadModel("../escape");
    ASSERT_TRUE(waitFor([&] { return finished("../escape"); }));
    EXPECT_TRUE(service.downloadError().value("../escape").contains("not a plain file name"));
    EXPECT_TRUE(repository.requests().empty());
    EXPECT_FALSE(folder.exists("data/models/ggerganov/escape.bin.part"));
}

TEST_F(ModelDownloadsTest, AParakeetModelIsConvertedAndInPlaceBeforeItCompletes)
{
    const QString parakeet = QStringLiteral("parakeet-tdt-0.6b-v2");
    const QByteArray base = "/mlx-community/parakeet-tdt-0.6b-v2/resolve/main/";
    served.insert(base + "config.json", fixture("parakeet/parakeet-micro-mlx/config.json"));
    served.insert(base + "model.safetensors", fixture("parakeet/parakeet-micro-mlx/model.safetensors"));
    const auto target =
        Speech::parakeetCacheFolder(Speech::ParakeetModelVersion::tdt06bV2, folder.filePath("data").toStdString());
    std::optional<bool> inPlaceAtCompletion;
    QObject::connect(&service, &ModelDownloadService::downloadProgressChanged, &service, [&] {
        if (service.downloadProgress().value(parakeet) == 1.0 && !inPlaceAtCompletion) {
            inPlaceAtCompletion = Speech::ParakeetModelFiles::exist(target, Speech::ParakeetEncoderPrecision::int8)
                && !QFileInfo::exists(QString::fromStdString(target.string()) + ".download");
        }
    });

    service.downloadModel(parakeet);
    ASSERT_TRUE(waitFor([&] { return finished(parakeet); }));
    EXPECT_EQ(service.downloadError().value(parakeet), "");
    EXPECT_EQ(inPlaceAtCompletion, true);
    EXPECT_TRUE(service.isModelDownloaded(parakeet));
}
