#include "Utilities/Scheduler.h"

#include <QTest>
#include <gtest/gtest.h>
#include <memory>

TEST(Scheduler, ADelayOfZeroOrLessFiresOnTheNextTurnNeverInsideTheCall)
{
    for (const double seconds : {0.0, -5.0}) {
        int fired = 0;
        std::unique_ptr<Scheduler::Call> call = Scheduler::standard().after(seconds, [&fired] { ++fired; });
        EXPECT_EQ(fired, 0) << seconds;
        EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired > 0; }, 10000)) << seconds;
        QTest::qWait(20);
        EXPECT_EQ(fired, 1) << seconds;
    }
}

TEST(Scheduler, ADroppedCallNeverFires)
{
    bool fired = false;
    std::unique_ptr<Scheduler::Call> call = Scheduler::standard().after(0.01, [&fired] { fired = true; });
    call.reset();
    QTest::qWait(100);
    EXPECT_FALSE(fired);
}

TEST(Scheduler, ACallbackMayDropItsOwnCall)
{
    std::unique_ptr<Scheduler::Call> call;
    bool fired = false;
    call = Scheduler::standard().after(0, [&call, &fired, text = QStringLiteral("still here")] {
        call.reset();
        fired = text == QStringLiteral("still here");
    });
    EXPECT_TRUE(QTest::qWaitFor([&fired] { return fired; }, 10000));
    EXPECT_EQ(call, nullptr);
}
