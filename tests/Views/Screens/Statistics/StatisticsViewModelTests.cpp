#include "Views/Screens/Statistics/StatisticsPageServices.h"
#include "Views/Screens/Statistics/StatisticsViewModel.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

// The page's view model over a history holding one dictation of a minute, shown at 15:00.
class StatisticsViewModelTest : public testing::Test {
protected:
    void SetUp() override
    {
        services.dictate(now.addDays(-1), 12, 60);
        viewModel->setShown(true);
    }

    double recordedSeconds() const { return viewModel->summary().recordedSeconds; }
    bool ticks() const { return services.scheduler.nextDelay().has_value(); }

    OsloLocalTime localTime;
    const QDateTime now = OsloLocalTime::at(2026, 3, 18, 15);
    StatisticsPageServices services {now};
    std::unique_ptr<StatisticsViewModel> viewModel = services.makeViewModel();
};

}

TEST_F(StatisticsViewModelTest, ARecordingsTimeGrowsWithEachTickAndLeavesWhenItStops)
{
    EXPECT_TRUE(ticks());
    services.recorder.start(services.scheduler.now());
    EXPECT_DOUBLE_EQ(recordedSeconds(), 60);
    services.scheduler.advance(1);
    EXPECT_DOUBLE_EQ(recordedSeconds(), 61);
    services.scheduler.advance(0.5);
    EXPECT_DOUBLE_EQ(recordedSeconds(), 61);
    services.scheduler.advance(2);
    EXPECT_DOUBLE_EQ(recordedSeconds(), 63);
    EXPECT_EQ(viewModel->formattedDuration(), "1m");

    // The stop is the one refresh until the next recording: its time is gone, the clock stopped.
    QSignalSpy refreshes(viewModel.get(), &StatisticsViewModel::figuresChanged);
    services.recorder.stop();
    EXPECT_DOUBLE_EQ(recordedSeconds(), 60);
    EXPECT_FALSE(ticks());
    services.scheduler.advance(30);
    EXPECT_EQ(refreshes.count(), 1);

    // The next recording starts the ticks again and counts from its own start.
    services.recorder.start(services.scheduler.now());
    EXPECT_DOUBLE_EQ(recordedSeconds(), 60);
    EXPECT_TRUE(ticks());
    services.scheduler.advance(2);
    EXPECT_DOUBLE_EQ(recordedSeconds(), 62);
}

TEST_F(StatisticsViewModelTest, ARecordingBegunBeforeThePeriodAddsNothing)
{
    services.recorder.start(now.addDays(-7));
    services.scheduler.advance(1);
    EXPECT_DOUBLE_EQ(recordedSeconds(), 60);
    viewModel->setSelectedPeriod(StatisticsPeriod::month);
    EXPECT_DOUBLE_EQ(recordedSeconds(), 60 + 7 * 86400 + 1);
}

TEST_F(StatisticsViewModelTest, NothingTicksWhileThePageIsOutOfSight)
{
    viewModel->setShown(false);
    EXPECT_FALSE(ticks());
    services.recorder.start(services.scheduler.now());
    EXPECT_FALSE(ticks());
    services.scheduler.advance(5);
    EXPECT_DOUBLE_EQ(recordedSeconds(), 60);

    // In sight again, the recording counts from the moment it is seen.
    viewModel->setShown(true);
    EXPECT_DOUBLE_EQ(recordedSeconds(), 65);
    EXPECT_TRUE(ticks());
    services.scheduler.advance(1);
    EXPECT_DOUBLE_EQ(recordedSeconds(), 66);
}

TEST_F(StatisticsViewModelTest, TheFiguresFollowTheHistoryAndThePeriod)
{
    EXPECT_EQ(viewModel->selectedPeriodRaw(), "Week");
    EXPECT_EQ(viewModel->headerLine(), "12 words dictated this week");
    EXPECT_EQ(viewModel->dictationsLine(), "1 dictation");

    QSignalSpy series(viewModel.get(), &StatisticsViewModel::seriesChanged);
    services.dictate(now.addSecs(-60), 3, 2);
    EXPECT_EQ(viewModel->headerLine(), "15 words dictated this week");
    EXPECT_EQ(viewModel->transcriptionCount(), "2");
    EXPECT_EQ(viewModel->dictationsLine(), "2 dictations");
    EXPECT_EQ(series.count(), 1);
    // A tick that changes no bar leaves the chart alone.
    services.scheduler.advance(1);
    EXPECT_EQ(series.count(), 1);

    viewModel->setSelectedPeriodRaw(QStringLiteral("Year"));
    EXPECT_EQ(viewModel->headerLine(), "15 words dictated this year");
    EXPECT_EQ(viewModel->barValues().size(), 13);
    viewModel->setSelectedPeriodRaw(QStringLiteral("Decade"));
    EXPECT_EQ(viewModel->selectedPeriod(), StatisticsPeriod::year);
}
