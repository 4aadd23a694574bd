#pragma once

#include "Services/FakeRecorderState.h"
#include "Services/HistoryService.h"
#include "Support/TestScheduler.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/Statistics/OsloLocalTime.h"
#include "Views/Screens/Statistics/StatisticsViewModel.h"

#include <QDateTime>
#include <QTemporaryDir>
#include <memory>

// What the Statistics page works on, private to a test: the history over defaults
// in a temporary folder, a fake recorder, and a clock of its own that stands at `now` until moved.
struct StatisticsPageServices {
    explicit StatisticsPageServices(const QDateTime& now)
        : scheduler(now)
        , entryDate(now)
    {
    }

    // Stores a dictation of that many words and seconds of recording, dated `date`.
    void dictate(const QDateTime& date, int words, double seconds = 0)
    {
        entryDate = date;
        history.addItem(QStringLiteral("word ").repeated(words).trimmed(), seconds);
        entryDate = scheduler.now();
    }

    // The page's view model as the app makes it, on this clock.
    std::unique_ptr<StatisticsViewModel> makeViewModel()
    {
        return std::make_unique<StatisticsViewModel>(history, recorder, scheduler, [this] { return scheduler.now(); });
    }

    TestScheduler scheduler;
    QDateTime entryDate;
    QTemporaryDir folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    HistoryService history {defaults, folder.path(), [this] { return entryDate; }};
    FakeRecorderState recorder;
};
