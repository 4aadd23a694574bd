#pragma once

#include "Services/Transcription/TranscriptionManager.h"
#include "Support/FakeSpeechEngine.h"
#include "Support/TestScheduler.h"
#include "Views/Components/FakeSpeechDownloadSource.h"
#include "Views/Components/SpeechModelRowModel.h"
#include "Views/Screens/Models/SpeechModelsTabModel.h"

#include <QTest>
#include <memory>

// What the rows of a speech-model list share, over downloads set by hand and a real manager
// whose Whisper engine holds every load until the test finishes it.
struct SpeechModelRowFakes {
    explicit SpeechModelRowFakes(DefaultsStore& store)
        : defaults(store)
    {
        whisper.holdsLoads = true;
    }

    // Ends the loads still held, so that no load is left waiting when the manager goes.
    ~SpeechModelRowFakes()
    {
        for (int turn = 0; turn < 10 && (whisper.isLoading() || transcription.isLoading()); ++turn) {
            whisper.finish();
            QTest::qWait(10);
        }
    }

    // Waits until the engine has been asked for that many loads.
    [[nodiscard]] bool loadsReach(qsizetype count)
    {
        return QTest::qWaitFor([&] { return whisper.loads.size() >= count; }, 5000);
    }

    static AIModel model(const QString& variant, const QString& name)
    {
        AIModel model;
        model.name = name;
        model.variant = variant;
        model.details = QStringLiteral("Fast and light; good for short dictations in English.");
        model.size = QStringLiteral("142 MB");
        model.speed = 9;
        model.accuracy = 7.5;
        model.minimumRAMGB = 4;
        return model;
    }

    SpeechModelRowModel::Services services()
    {
        return {downloads, transcription, defaults, scheduler, [this] { return scheduler.now(); }, 16};
    }

    // The speech tab's, on a computer with 16 GB.
    SpeechModelsTabModel::Services tabServices()
    {
        return {
            .defaults = defaults,
            .downloads = downloads,
            .transcription = transcription,
            .scheduler = scheduler,
            .now = [this] { return scheduler.now(); },
            .capability = DeviceCapability::fromFacts(16LL << 30, QStringLiteral("Intel(R) Core(TM) i7-8700"), 6),
        };
    }

    std::unique_ptr<SpeechModelRowModel> makeRow(const QString& variant, const QString& name = QStringLiteral("Base"))
    {
        return std::make_unique<SpeechModelRowModel>(model(variant, name), services());
    }

    DefaultsStore& defaults;
    FakeSpeechDownloadSource downloads;
    FakeSpeechEngine whisper;
    FakeSpeechEngine parakeet;
    TranscriptionManager transcription {&whisper, &parakeet, defaults};
    TestScheduler scheduler {QDateTime(QDate(2026, 3, 2), QTime(9, 0), Qt::UTC)};
};
