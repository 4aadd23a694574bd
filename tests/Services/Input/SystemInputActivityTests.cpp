#include "Services/Input/SystemInputActivity.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

struct MonitorsRecord {
    bool isTrusted = true;
    bool gives = true;
    int installs = 0;
    int removals = 0;
    int activationObservers = 0;
    InputMonitors::Handlers handlers;
    std::function<void()> activation;
};

class RecordingMonitors : public InputMonitors {
public:
    explicit RecordingMonitors(MonitorsRecord& record)
        : record_(record)
    {
    }

    bool isTrusted() override { return record_.isTrusted; }
    bool install(Handlers handlers) override
    {
        ++record_.installs;
        record_.handlers = std::move(handlers);
        return record_.gives;
    }
    void remove() override { ++record_.removals; }
    void observeActivations(std::function<void()> handler) override
    {
        ++record_.activationObservers;
        record_.activation = std::move(handler);
    }

private:
    MonitorsRecord& record_;
};

class SystemInputActivityTest : public testing::Test {
protected:
    // What `start` reported, once it has.
    std::optional<bool> started()
    {
        std::optional<bool> reported;
        activity.start([&](bool isWatched) { reported = isWatched; });
        EXPECT_TRUE(QTest::qWaitFor([&] { return reported.has_value(); }, 10000));
        return reported;
    }

    MonitorsRecord record;
    SystemInputActivity activity {std::make_unique<RecordingMonitors>(record)};
};

}

TEST_F(SystemInputActivityTest, FreshActivityHasSeenNothing)
{
    EXPECT_EQ(activity.currentRevision(), 0u);
    EXPECT_FALSE(activity.isAvailable());
    EXPECT_FALSE(activity.cannotWatch());
    EXPECT_FALSE(activity.latest().key.isValid());
    EXPECT_FALSE(activity.latest().mouse.isValid());
}

TEST_F(SystemInputActivityTest, WithoutTrustNothingIsInstalledUntilTrustIsGiven)
{
    record.isTrusted = false;
    EXPECT_EQ(started(), false);
    EXPECT_EQ(record.installs, 0);
    EXPECT_EQ(record.activationObservers, 0);
    EXPECT_FALSE(activity.cannotWatch());

    record.isTrusted = true;
    EXPECT_EQ(started(), true);
    EXPECT_TRUE(activity.isAvailable());
}

TEST_F(SystemInputActivityTest, StartingTwiceInstallsOnce)
{
    EXPECT_EQ(started(), true);
    EXPECT_EQ(started(), true);
    EXPECT_EQ(record.installs, 1);
    EXPECT_EQ(record.activationObservers, 1);
}

TEST_F(SystemInputActivityTest, MonitorsTheDesktopWouldNotGiveAreDroppedAndTriedAgain)
{
    record.gives = false;
    EXPECT_EQ(started(), false);
    EXPECT_EQ(record.removals, 1);
    EXPECT_FALSE(activity.isAvailable());
    EXPECT_TRUE(activity.cannotWatch());

    record.gives = true;
    EXPECT_EQ(started(), true);
    EXPECT_FALSE(activity.cannotWatch());
    EXPECT_EQ(record.activationObservers, 1);
}

TEST_F(SystemInputActivityTest, KeysClicksAndActivationsEachRaiseTheRevisionOnce)
{
    ASSERT_EQ(started(), true);

    record.handlers.key();
    EXPECT_EQ(activity.currentRevision(), 1u);
    const InputActivity::Latest afterKey = activity.latest();
    EXPECT_TRUE(afterKey.key.isValid());
    EXPECT_FALSE(afterKey.mouse.isValid());

    record.handlers.click();
    EXPECT_EQ(activity.currentRevision(), 2u);
    EXPECT_TRUE(activity.latest().mouse.isValid());

    const InputActivity::Latest beforeActivation = activity.latest();
    record.activation();
    EXPECT_EQ(activity.currentRevision(), 3u);
    EXPECT_EQ(activity.latest().key, beforeActivation.key);
    EXPECT_EQ(activity.latest().mouse, beforeActivation.mouse);
}
