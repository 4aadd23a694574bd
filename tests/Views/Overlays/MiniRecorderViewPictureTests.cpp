#include "Views/Overlays/MiniRecorderViewFixture.h"

#include <QSignalSpy>

TEST_F(MiniRecorderViewTest, FrameFollowsPhaseHoverAndStatusText)
{
    pill->setTextMeasure([](const QString& text) { return 7.0 * double(text.size()); });
    QSignalSpy measures(pill.get(), &MiniRecorderView::measuresChanged);
    EXPECT_EQ(pill->pillWidth(), 58);
    EXPECT_EQ(pill->pillHeight(), 24);
    EXPECT_EQ(pill->cornerRadius(), 12);

    pill->setIsListening(true);
    EXPECT_EQ(pill->pillWidth(), 250);
    EXPECT_EQ(pill->shadowRadius(), 14);
    pill->setExpanded(true);
    EXPECT_EQ(pill->pillWidth(), 460);

    pill->setIsProcessing(true);
    pill->setStatusMessage(QString(40, QLatin1Char('x')));
    EXPECT_EQ(pill->pillWidth(), 320) << "280 measured + 40";
    EXPECT_GE(measures.count(), 4);
}

TEST_F(MiniRecorderViewTest, RecordingStartFollowsListeningAndDrivesTheElapsedTime)
{
    EXPECT_EQ(pill->elapsedString(), QStringLiteral("0:00"));
    const QDateTime before = QDateTime::currentDateTime();
    pill->setIsListening(true);
    ASSERT_TRUE(pill->recordingStart().has_value());
    EXPECT_GE(*pill->recordingStart(), before);
    EXPECT_EQ(pill->elapsedString(), QStringLiteral("0:00"));
    pill->setIsListening(false);
    EXPECT_FALSE(pill->recordingStart().has_value());
}
