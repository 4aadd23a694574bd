#include "Support/QmlSceneFixture.h"
#include "Views/Screens/Statistics/StatisticsPageServices.h"
#include "Views/Screens/Statistics/StatisticsViewModel.h"

#include <QQuickItem>
#include <gtest/gtest.h>

namespace {

// The Statistics page over one dictation of yesterday, on a Wednesday in March.
class StatisticsPageQmlTest : public QmlSceneFixture {
protected:
    void SetUp() override
    {
        QmlSceneFixture::SetUp();
        services.dictate(now.addDays(-1), 12, 75);
        loadPage(QStringLiteral("Views/Screens/Statistics/StatisticsPage.qml"), viewModel.get());
    }

    QString text(const QString& name) const
    {
        const QQuickItem* found = item(name);
        return found ? found->property("text").toString() : QStringLiteral("<no %1>").arg(name);
    }
    QString cardValue(const QString& card) const
    {
        const QQuickItem* found = item(card);
        const QQuickItem* value = found ? itemNamed(const_cast<QQuickItem*>(found), QStringLiteral("value")) : nullptr;
        return value ? value->property("text").toString() : QStringLiteral("<no %1>").arg(card);
    }
    QObject* chartPart(const char* name) const
    {
        const QQuickItem* chart = item(QStringLiteral("chart"));
        return chart ? chart->property(name).value<QObject*>() : nullptr;
    }

    OsloLocalTime localTime;
    const QDateTime now = OsloLocalTime::at(2026, 3, 18, 15);
    StatisticsPageServices services {now};
    std::unique_ptr<StatisticsViewModel> viewModel = services.makeViewModel();
};

}

TEST_F(StatisticsPageQmlTest, EachPeriodDrawsItsOwnBarsUnderDistinctLabelsAndNamesItInTheHeader)
{
    struct Case {
        const char* period;
        int bars;
        qsizetype marks;
        QString firstMark;
    };
    const Case cases[] = {
        {"Year", 13, 13, "Mar 2025"},
        {"Month", 30, 5, "Feb 17"},
        {"Week", 7, 7, "Mar 12"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.period);
        click(item(QStringLiteral("period-") + QString::fromLatin1(c.period)));
        EXPECT_EQ(viewModel->selectedPeriodRaw(), c.period);
        EXPECT_EQ(text(QStringLiteral("headerLine")),
                  QStringLiteral("12 words dictated this ") + QString::fromLatin1(c.period).toLower());
        const QObject* words = chartPart("bars");
        const QObject* axis = chartPart("marks");
        ASSERT_TRUE(words && axis);
        EXPECT_EQ(words->property("count").toInt(), c.bars);
        QStringList labels = axis->property("categoriesLabels").toStringList();
        ASSERT_EQ(labels.size(), c.marks) << labels.join(", ").toStdString();
        EXPECT_EQ(labels.front(), c.firstMark);
        EXPECT_EQ(labels.removeDuplicates(), 0);
    }
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(StatisticsPageQmlTest, TheCardsShowTheFiguresAndOneDictationInTheSingular)
{
    EXPECT_EQ(cardValue(QStringLiteral("totalWords")), "12");
    EXPECT_EQ(cardValue(QStringLiteral("dailyAverage")), "1");
    EXPECT_EQ(cardValue(QStringLiteral("bestDay")), "12");
    EXPECT_EQ(cardValue(QStringLiteral("dictations")), "1");
    EXPECT_EQ(text(QStringLiteral("dictationsLine")), "1 dictation");
    EXPECT_EQ(text(QStringLiteral("activityDuration")), "1m");
    EXPECT_EQ(cardValue(QStringLiteral("averageWords")), "12");
    EXPECT_EQ(cardValue(QStringLiteral("mostActiveDay")), "Mar 17");
    EXPECT_EQ(cardValue(QStringLiteral("totalDuration")), "1m");
    EXPECT_TRUE(warnings().isEmpty()) << warnings().join('\n').toStdString();
}

TEST_F(StatisticsPageQmlTest, TheClockTicksOnlyWhileTheWindowIsShown)
{
    EXPECT_TRUE(viewModel->isShown());
    EXPECT_TRUE(services.scheduler.nextDelay());
    window.hide();
    EXPECT_FALSE(viewModel->isShown());
    EXPECT_FALSE(services.scheduler.nextDelay());
    window.show();
    EXPECT_TRUE(viewModel->isShown());
}
