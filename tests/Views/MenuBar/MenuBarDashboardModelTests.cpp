#include "Models/HistoryItem.h"
#include "Services/HistoryService.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/MenuBar/MenuBarDashboardModel.h"

#include <QSignalSpy>
#include <QThreadPool>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The popover's view model over a real history in a temporary folder, both on a clock the test
// moves, with its actions recorded.
class MenuBarDashboardModelTest : public testing::Test {
protected:
    ~MenuBarDashboardModelTest() override { QThreadPool::globalInstance()->waitForDone(); }

    std::unique_ptr<MenuBarDashboardModel> open()
    {
        return std::make_unique<MenuBarDashboardModel>(history,
                                                       MenuBarDashboardModel::Actions {
                                                           .openDashboard = [this] { ++opened; },
                                                           .quit = [this] { ++quitted; },
                                                           .copy = [this](const QString& text) { copied.append(text); },
                                                       },
                                                       [this] { return now; });
    }

    // A dictation stored `minutesAgo` before now.
    void dictate(const QString& transcript, int minutesAgo = 0)
    {
        const QDateTime then = now;
        now = now.addSecs(-60 * minutesAgo);
        ASSERT_TRUE(history.addItem(transcript, 2));
        now = then;
    }

    static QString row(const MenuBarDashboardModel& model, int index, const char* key)
    {
        return model.recentRows().at(index).toMap().value(QString::fromLatin1(key)).toString();
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    QDateTime now = QDateTime(QDate(2026, 3, 18), QTime(15, 30));
    HistoryService history {defaults, folder.filePath("History"), [this] { return now; }};
    int opened = 0;
    int quitted = 0;
    QStringList copied;
};

}

TEST(MenuBarDashboardFormatsTest, AbbreviatesCountsAndSavedTimeWithAPointInAnyLocale)
{
    const std::pair<qint64, const char*> counts[] = {{0, "0"},        {999, "999"},       {1000, "1K"},
                                                     {1050, "1.1K"},  {1500, "1.5K"},     {999999, "1000K"},
                                                     {2000000, "2M"}, {12345678, "12.3M"}};
    const std::pair<qint64, const char*> minutes[] = {{0, "0m"}, {59, "59m"}, {60, "1h"}, {90, "1.5h"}, {600, "10h"}};
    const QLocale previous;
    for (const QLocale& locale : {QLocale(QLocale::English), QLocale(QLocale::German)}) {
        SCOPED_TRACE(locale.name().toStdString());
        QLocale::setDefault(locale);
        for (const auto& [count, text] : counts) {
            EXPECT_EQ(MenuBarDashboardModel::abbreviatedCount(count), text);
        }
        for (const auto& [minute, text] : minutes) {
            EXPECT_EQ(MenuBarDashboardModel::formatTimeSaved(minute), text);
        }
    }
    QLocale::setDefault(previous);
}

TEST(MenuBarDashboardFormatsTest, TheSummaryCountsTodaysTranscriptsAndAllWords)
{
    EXPECT_EQ(MenuBarDashboardModel::summaryLine(0, 0, 0), "Ready when you are");
    EXPECT_EQ(MenuBarDashboardModel::summaryLine(1, 1, 7), "1 transcript today \u2022 7 words total");
    EXPECT_EQ(MenuBarDashboardModel::summaryLine(0, 4, 1200), "0 transcripts today \u2022 1.2K words total");
    EXPECT_EQ(MenuBarDashboardModel::summaryLine(3, 9, 12), "3 transcripts today \u2022 12 words total");
}

TEST_F(MenuBarDashboardModelTest, AnEmptyHistoryIsReadyWithZeroFigures)
{
    const auto model = open();
    EXPECT_EQ(model->summaryLine(), "Ready when you are");
    EXPECT_EQ(QStringList({model->todayValue(), model->totalValue(), model->wordsValue(), model->savedValue()}),
              QStringList({"0", "0", "0", "0m"}));
    EXPECT_TRUE(model->recentRows().isEmpty());
}

TEST_F(MenuBarDashboardModelTest, FiguresCountStatisticsAndSavedTimeIsWordsAtFortyAMinute)
{
    dictate(QStringLiteral("one two three four five six seven"));
    const auto model = open();
    EXPECT_EQ(model->summaryLine(), "1 transcript today \u2022 7 words total");
    EXPECT_EQ(model->savedValue(), "0m");

    const std::pair<int, const char*> words[] = {{2399, "59m"}, {2400, "1h"}, {3600, "1.5h"}};
    for (const auto& [count, saved] : words) {
        TemporaryFolder other;
        DefaultsStore otherDefaults(other.filePath("defaults.json"));
        HistoryService otherHistory(otherDefaults, other.filePath("History"), [this] { return now; });
        ASSERT_TRUE(otherHistory.addItem(QStringLiteral("w ").repeated(count), 60));
        const MenuBarDashboardModel counted(otherHistory, {}, [this] { return now; });
        EXPECT_EQ(counted.savedValue(), saved) << count << " words";
    }
    QThreadPool::globalInstance()->waitForDone();
}

TEST_F(MenuBarDashboardModelTest, YesterdaysEntriesCountInTheTotalsButNotToday)
{
    dictate(QStringLiteral("late last night"), 16 * 60);
    dictate(QStringLiteral("the evening before"), 20 * 60);
    const auto model = open();
    EXPECT_EQ(model->summaryLine(), "0 transcripts today \u2022 6 words total");
    EXPECT_EQ(model->todayValue(), "0");
    EXPECT_EQ(model->totalValue(), "2");
}

TEST_F(MenuBarDashboardModelTest, AfterMidnightANewOpeningShowsNoneToday)
{
    now = QDateTime(QDate(2026, 3, 18), QTime(23, 58));
    dictate(QStringLiteral("just before midnight"));
    EXPECT_EQ(open()->todayValue(), "1");
    now = now.addSecs(3 * 60);
    const auto reopened = open();
    EXPECT_EQ(reopened->todayValue(), "0");
    EXPECT_EQ(reopened->totalValue(), "1");
    EXPECT_EQ(row(*reopened, 0, "date"), "3 min. ago");
}

TEST_F(MenuBarDashboardModelTest, ShowsTheFiveNewestRowsWithTheirAgeAndWordCount)
{
    for (int index = 7; index >= 1; --index) {
        dictate(QStringLiteral("dictation %1").arg(index), index * 10);
    }
    dictate(QStringLiteral("lone"), 0);
    const auto model = open();
    ASSERT_EQ(model->recentRows().size(), MenuBarDashboardModel::recentLimit);
    EXPECT_EQ(row(*model, 0, "text"), "lone");
    EXPECT_EQ(row(*model, 0, "words"), "1 word");
    EXPECT_EQ(row(*model, 0, "date"), "0 sec. ago");
    EXPECT_EQ(row(*model, 1, "text"), "dictation 1");
    EXPECT_EQ(row(*model, 1, "words"), "2 words");
    EXPECT_EQ(row(*model, 1, "date"), "10 min. ago");
    EXPECT_EQ(row(*model, 4, "text"), "dictation 4");
}

TEST(MenuBarDashboardRowTest, AnEmptyTranscriptSaysSoWithNoWords)
{
    const QDateTime now(QDate(2026, 3, 18), QTime(15, 30));
    HistoryItem item;
    item.date = now.addSecs(-120);
    const QVariantMap empty = MenuBarDashboardModel::row(item, now);
    EXPECT_EQ(empty.value("text").toString(), "Empty transcription");
    EXPECT_EQ(empty.value("words").toString(), "0 words");
    EXPECT_EQ(empty.value("date").toString(), "2 min. ago");
    item.transcript = QStringLiteral("tabs\tand\u2028line  breaks \n count as one gap");
    EXPECT_EQ(MenuBarDashboardModel::row(item, now).value("words").toString(), "8 words");
}

TEST_F(MenuBarDashboardModelTest, CopiesTheWholeTranscriptAndPassesOpenAndQuitOn)
{
    // Far longer than the two lines a row shows.
    const QString lines = QStringLiteral("A sentence that goes on for a while. ").repeated(12).trimmed();
    dictate(lines);
    const auto model = open();
    model->copyTranscript(0);
    model->copyTranscript(1);
    model->copyTranscript(-1);
    EXPECT_EQ(copied, QStringList {lines});
    model->openDashboard();
    model->quit();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(quitted, 1);
}

TEST_F(MenuBarDashboardModelTest, DeletingOrClearingTheHistoryKeepsTheFiguresAndFollowsTheRows)
{
    dictate(QStringLiteral("first of three"), 30);
    dictate(QStringLiteral("second of three"), 20);
    dictate(QStringLiteral("third of three"), 10);
    const auto model = open();
    const QStringList figures {model->todayValue(), model->totalValue(), model->wordsValue(), model->savedValue()};
    QSignalSpy changed(model.get(), &MenuBarDashboardModel::changed);

    history.deleteItem(history.items().front().id, true);
    EXPECT_GE(changed.size(), 1);
    ASSERT_EQ(model->recentRows().size(), 2);
    EXPECT_EQ(row(*model, 0, "text"), "second of three");
    history.clearAll();
    EXPECT_TRUE(model->recentRows().isEmpty());
    EXPECT_EQ(QStringList({model->todayValue(), model->totalValue(), model->wordsValue(), model->savedValue()}),
              figures);
    EXPECT_EQ(figures, QStringList({"3", "3", "9", "0m"}));
}
