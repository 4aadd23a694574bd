#pragma once

#include "Services/AudioPlayerService.h"
#include "Services/HistoryService.h"
#include "Support/FakeAudioPlayerBackend.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestScheduler.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/History/HistoryViewModel.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <memory>

// The history page's collaborators: a real history service on a folder of its own, the shared
// player over a fake sound system, the navigator, and a scheduler on the test's clock; copies,
// exports and reveals are recorded.
class HistoryPageServices {
public:
    HistoryPageServices()
    {
        auto fake = std::make_unique<FakeAudioPlayerBackend>();
        backend = fake.get();
        player = std::make_unique<AudioPlayerService>(std::move(fake));
    }

    std::unique_ptr<HistoryViewModel> makeViewModel()
    {
        return std::make_unique<HistoryViewModel>(HistoryViewModel::Collaborators {
            .history = history,
            .player = *player,
            .navigator = navigator,
            .scheduler = scheduler,
            .copy = [this](const QString& text) { copied.append(text); },
            .exportHistory = [this] { ++exports; },
            .revealFile = [this](const QString& path) { revealed.append(path); },
        });
    }

    // A recording file where the history keeps them.
    QUrl recording(const QString& name)
    {
        QDir().mkpath(history.historyAudioDirectory());
        const QString path = history.historyAudioDirectory() + QLatin1Char('/') + name;
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write("RIFF");
        return QUrl::fromLocalFile(path);
    }

    // Stored at the front of the history, as dictations are.
    QUuid add(const QString& transcript, std::optional<HistoryStages> stages = std::nullopt,
              std::optional<QUrl> audio = std::nullopt, std::optional<QString> application = std::nullopt)
    {
        return *history.addItem(transcript, 12.5, audio, QStringLiteral("Whisper Base"), std::nullopt,
                                std::move(stages), std::move(application));
    }

    static HistoryStages stages(const QString& heard, const QString& transcript,
                                std::optional<QString> finished = std::nullopt)
    {
        HistoryStages made;
        made.heard = heard;
        made.transcript = transcript;
        made.finished = std::move(finished);
        return made;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    HistoryService history {defaults, folder.filePath(QStringLiteral("data"))};
    FakeAudioPlayerBackend* backend = nullptr;
    std::unique_ptr<AudioPlayerService> player;
    AppNavigator navigator {defaults};
    TestScheduler scheduler {QDateTime::currentDateTimeUtc()};
    QStringList copied;
    int exports = 0;
    QStringList revealed;
};
