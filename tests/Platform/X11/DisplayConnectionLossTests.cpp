#include "Platform/X11/DisplayConnectionLoss.h"

#include <gtest/gtest.h>

TEST(DisplayConnectionLoss, OnlyQtsReportOfABrokenConnectionCounts)
{
    int losses = 0;
    DisplayConnectionLoss::watch([&losses] { ++losses; });
    qWarning("QXcbConnection: XCB error: 3 (BadWindow)");
    qInfo("The X11 connection broke, said in passing");
    EXPECT_EQ(losses, 0);

    qWarning("The X11 connection broke (error 1). Did the X11 server die?");
    qWarning("The X11 connection broke: I/O error (code 1)");
    EXPECT_EQ(losses, 2);

    // Watching again (a second watcher in the same process) neither loops nor loses messages.
    DisplayConnectionLoss::watch([&losses] { losses += 10; });
    qWarning("The X11 connection broke (error 2). Did the X11 server die?");
    EXPECT_EQ(losses, 12);
}
