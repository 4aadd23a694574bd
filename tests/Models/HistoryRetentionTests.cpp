#include "Models/DictationRetention.h"
#include "Models/HistoryRetentionPlan.h"
#include "Models/HistoryRetentionSummary.h"
#include "Models/RecordingRetention.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

const QTimeZone oslo(QByteArrayLiteral("Europe/Oslo"));
const QLocale english(QLocale::English, QLocale::UnitedStates);

// Six days after the clocks in Oslo went forward (29 March 2026, 02:00 → 03:00).
const QDateTime now(QDate(2026, 4, 4), QTime(12, 0), oslo);

int nextNumber = 0;

HistoryItem itemAt(const QDateTime& date, bool withRecording = true)
{
    HistoryItem item;
    item.id = QUuid::createUuid();
    item.date = date;
    item.transcript = QStringLiteral("dictation %1").arg(++nextNumber);
    if (withRecording) {
        item.audioFileURL = QUrl::fromLocalFile(QStringLiteral("/tmp/recording-%1.wav").arg(nextNumber));
    }
    return item;
}

QSet<QUuid> idsOf(std::initializer_list<const HistoryItem*> items)
{
    QSet<QUuid> ids;
    for (const HistoryItem* item : items) {
        ids.insert(item->id);
    }
    return ids;
}

}

TEST(HistoryRetention, ChoicesLoadByExactRawValueElseTheirDefaults)
{
    TemporaryFolder folder;
    DefaultsStore defaults(folder.filePath("defaults.json"));
    EXPECT_EQ(loadDictationRetention(defaults), DictationRetention::fourteenDays);
    EXPECT_EQ(loadRecordingRetention(defaults), RecordingRetention::sevenDays);

    for (const DictationRetention retention : allDictationRetentions) {
        defaults.setValue("historyRetention", toRaw(retention));
        EXPECT_EQ(loadDictationRetention(defaults), retention) << toRaw(retention).toStdString();
    }
    for (const RecordingRetention retention : allRecordingRetentions) {
        defaults.setValue("recordingRetention", toRaw(retention));
        EXPECT_EQ(loadRecordingRetention(defaults), retention) << toRaw(retention).toStdString();
    }
    for (const QVariant& stored : {QVariant("days15"), QVariant("Days7"), QVariant(7), QVariant(true)}) {
        defaults.setValue("historyRetention", stored);
        defaults.setValue("recordingRetention", stored);
        EXPECT_EQ(loadDictationRetention(defaults), DictationRetention::fourteenDays)
            << stored.toString().toStdString();
        EXPECT_EQ(loadRecordingRetention(defaults), RecordingRetention::sevenDays) << stored.toString().toStdString();
    }
    EXPECT_EQ(title(DictationRetention::last1000), "The last 1,000");
    EXPECT_EQ(title(RecordingRetention::none), "Don't keep");
}

TEST(HistoryRetention, DaysAreCalendarDaysAcrossADaylightSavingChange)
{
    ASSERT_TRUE(oslo.isValid());
    // Seven calendar days before noon on 4 April is noon on 28 March, in winter time: 11:00 UTC,
    // an hour later than 7 × 24 hours before now (10:00 UTC).
    const QDateTime cutoff(QDate(2026, 3, 28), QTime(12, 0), oslo);
    ASSERT_EQ(cutoff.toUTC().time(), QTime(11, 0));
    const HistoryItem atCutoff = itemAt(cutoff, false);
    const HistoryItem secondEarlier = itemAt(cutoff.addSecs(-1), false);
    const HistoryItem inTheShiftedHour = itemAt(cutoff.addSecs(-30 * 60), false);
    ASSERT_GT(inTheShiftedHour.date, now.addSecs(-7 * 24 * 3600));

    const auto plan =
        HistoryRetentionPlan::make({atCutoff, secondEarlier, inTheShiftedHour}, DictationRetention::sevenDays,
                                   RecordingRetention::withDictation, now, oslo);
    EXPECT_EQ(plan.expiredItems, idsOf({&secondEarlier, &inTheShiftedHour}));
    EXPECT_TRUE(plan.expiredAudio.isEmpty());

    // Recordings by age: at or before the cut-off (inclusive), never an expired entry as well.
    const HistoryItem oldDictation = itemAt(now.addDays(-20));
    const HistoryItem recordedAtCutoff = itemAt(cutoff);
    const HistoryItem recent = itemAt(now.addDays(-1).addSecs(60));
    const HistoryItem noRecording = itemAt(now.addDays(-12), false);
    const auto recordings =
        HistoryRetentionPlan::make({recent, recordedAtCutoff, oldDictation, noRecording},
                                   DictationRetention::fourteenDays, RecordingRetention::sevenDays, now, oslo);
    EXPECT_EQ(recordings.expiredItems, idsOf({&oldDictation}));
    EXPECT_EQ(recordings.expiredAudio, idsOf({&recordedAtCutoff}));
}

TEST(HistoryRetention, CountsKeepTheNewestAndTheLaterOfEqualDatesGoesFirst)
{
    std::vector<HistoryItem> items;
    for (int index = 0; index < 100; ++index) {
        items.push_back(itemAt(now.addSecs(-60 * index)));
    }
    EXPECT_TRUE(
        HistoryRetentionPlan::make(items, DictationRetention::last100, RecordingRetention::withDictation, now, oslo)
            .removesNothing());

    // 101 entries, two of which share the oldest date: the one given later is the one that goes.
    items.pop_back();
    const HistoryItem tiedFirst = itemAt(now.addDays(-30));
    const HistoryItem tiedSecond = itemAt(now.addDays(-30));
    items.insert(items.begin() + 10, tiedFirst);
    items.push_back(tiedSecond);
    const auto plan =
        HistoryRetentionPlan::make(items, DictationRetention::last100, RecordingRetention::withDictation, now, oslo);
    EXPECT_EQ(plan.expiredItems, idsOf({&tiedSecond}));
    EXPECT_TRUE(plan.expiredAudio.isEmpty());
}

TEST(HistoryRetention, RecordingsKeptByChoice)
{
    const HistoryItem justNow = itemAt(now);
    const HistoryItem inTheFuture = itemAt(now.addSecs(5));
    const HistoryItem ancient = itemAt(now.addYears(-3));
    const HistoryItem silent = itemAt(now.addDays(-2), false);
    const std::vector<HistoryItem> items {justNow, inTheFuture, ancient, silent};

    const auto none =
        HistoryRetentionPlan::make(items, DictationRetention::always, RecordingRetention::none, now, oslo);
    EXPECT_TRUE(none.expiredItems.isEmpty());
    EXPECT_EQ(none.expiredAudio, idsOf({&justNow, &ancient})) << "a recording made exactly now goes too";

    const auto withDictation =
        HistoryRetentionPlan::make(items, DictationRetention::always, RecordingRetention::withDictation, now, oslo);
    EXPECT_EQ(withDictation, HistoryRetentionPlan {});

    const auto oneYear =
        HistoryRetentionPlan::make(items, DictationRetention::oneYear, RecordingRetention::none, now, oslo);
    EXPECT_EQ(oneYear.expiredItems, idsOf({&ancient}));
    EXPECT_EQ(oneYear.expiredAudio, idsOf({&justNow}));
}

TEST(HistoryRetention, SummarySentenceForEveryPairOfChoices)
{
    using D = DictationRetention;
    using R = RecordingRetention;
    const struct {
        D dictations;
        R recordings;
        const char* sentence;
    } cases[] = {
        {D::sevenDays, R::withDictation, "Dictations and their recordings are kept for 7 days."},
        {D::fourteenDays, R::none, "Dictations are kept for 14 days. Recordings are not kept."},
        {D::oneYear, R::oneDay, "Dictations are kept for a year, and recordings for 1 day."},
        {D::sevenDays, R::sevenDays, "Dictations and their recordings are kept for 7 days."},
        {D::fourteenDays, R::sevenDays, "Dictations are kept for 14 days, and recordings for 7 days."},
        {D::ninetyDays, R::sevenDays, "Dictations are kept for 90 days, and recordings for 7 days."},
        {D::fourteenDays, R::thirtyDays, "Dictations and their recordings are kept for 14 days."},
        {D::thirtyDays, R::thirtyDays, "Dictations and their recordings are kept for 30 days."},
        {D::oneYear, R::thirtyDays, "Dictations are kept for a year, and recordings for 30 days."},
        {D::last100, R::withDictation, "The last 100 dictations are kept, with their recordings."},
        {D::last500, R::none, "The last 500 dictations are kept. Recordings are not kept."},
        {D::last1000, R::oneDay, "The last 1,000 dictations are kept, and recordings for 1 day."},
        {D::last1000, R::thirtyDays, "The last 1,000 dictations are kept, and recordings for 30 days."},
        {D::always, R::none, "Dictations are kept until you delete them. Recordings are not kept."},
        {D::always, R::withDictation, "Dictations and recordings are kept until you delete them."},
        {D::always, R::sevenDays, "Dictations are kept until you delete them, and recordings for 7 days."},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(HistoryRetentionSummary::text(example.dictations, example.recordings, english), example.sentence)
            << toRaw(example.dictations).toStdString() << " " << toRaw(example.recordings).toStdString();
    }
    EXPECT_EQ(HistoryRetentionSummary::text(D::last1000, R::oneDay, QLocale(QLocale::German, QLocale::Germany)),
              "The last 1.000 dictations are kept, and recordings for 1 day.");
}

TEST(HistoryRetention, RemovalPhrasesCountWhatWouldGo)
{
    const struct {
        int dictations;
        int recordings;
        const char* phrase;
    } cases[] = {
        {1, 0, "1 dictation"},
        {0, 2, "2 recordings"},
        {0, 0, ""},
        {-1, 0, ""},
        {3, 1, "3 dictations and 1 recording"},
        {1200, 0, "1,200 dictations"},
        {2, 1500, "2 dictations and 1,500 recordings"},
    };
    for (const auto& example : cases) {
        EXPECT_EQ(HistoryRetentionSummary::removal(example.dictations, example.recordings, english), example.phrase)
            << example.dictations << " " << example.recordings;
    }
}
