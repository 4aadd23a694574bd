#pragma once

#include "Constants/AppSignals.h"
#include "Services/HistoryService.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Home/HomeViewModel.h"
#include "Views/Screens/Rewriting/SampleRewritingSettings.h"

#include <QCoreApplication>
#include <QCoroTimer>
#include <QDateTime>
#include <QDeadlineTimer>
#include <QTemporaryDir>
#include <QThread>
#include <QThreadPool>
#include <QTimeZone>
#include <memory>

// What the Home page works on, real and private to a test or the gallery: the history over
// defaults in a temporary folder, learning and knowledge stores that keep nothing on disk, settings
// of their own, a navigator and notifications of their own, and a clock the test sets. Copies and model
// loads are noted; a load takes `loadTime` and fails when `loadsFail` is set.
struct HomePageServices {
    // A load may outlive the page that started it, never the services it runs on.
    ~HomePageServices()
    {
        const QDeadlineTimer deadline(10000);
        while (loadsEnded < loads.size() && !deadline.hasExpired()) {
            QCoreApplication::processEvents();
            QThread::msleep(1);
        }
        QThreadPool::globalInstance()->waitForDone();
    }

    // Sends the user elsewhere through `shownBy`, or the services' own navigator.
    std::unique_ptr<HomeViewModel> makeViewModel(AppNavigator* shownBy = nullptr)
    {
        return std::make_unique<HomeViewModel>(HomeViewModel::Collaborators {
            .history = history,
            .learning = learning,
            .knowledge = knowledge,
            .settings = *rewriting.model,
            .defaults = defaults,
            .navigator = shownBy ? *shownBy : navigator,
            .appSignals = appSignals,
            .copy = [this](const QString& text) { copied.append(text); },
            .loadModel = [this](QString variant) { return load(std::move(variant)); },
            .clock = [this] { return now; },
        });
    }

    // A dictation stored `secondsAgo` before now.
    void dictate(const QString& transcript, qint64 secondsAgo = 0, double duration = 3)
    {
        backdate = secondsAgo;
        history.addItem(transcript, duration);
        backdate = 0;
    }

    QCoro::Task<> load(QString variant)
    {
        loads.append(variant);
        co_await QCoro::sleepFor(loadTime);
        ++loadsEnded;
        if (loadsFail) {
            throw std::runtime_error("the model could not be loaded");
        }
    }

    QTemporaryDir folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    QDateTime now = QDateTime(QDate(2026, 3, 18), QTime(15, 30), QTimeZone::utc());
    qint64 backdate = 0; // seconds before now that the history stores a dictation at
    HistoryService history {defaults, folder.filePath(QStringLiteral("History")),
                            [this] { return now.addSecs(-backdate); }};
    PromptHistoryStore prompts {std::nullopt};
    LearningStore learning {std::nullopt, prompts, now, [](const std::optional<QString>&) { return false; },
                            [](const QString&, const QString&) { return true; }};
    KnowledgeStore knowledge;
    SampleRewritingSettings rewriting;
    AppNavigator navigator {defaults};
    AppSignals appSignals;
    QStringList copied;
    QStringList loads;
    int loadsEnded = 0;
    std::chrono::milliseconds loadTime {0};
    bool loadsFail = false;
};
