#include "Platform/X11/FrontApplication.h"

#include "Platform/X11/AppIdentity.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Support/FieldWindowFixture.h"

namespace {

class FrontApplicationTest : public FieldWindowFixture { };

}

TEST_F(FrontApplicationTest, FollowsTheActivatedWindowWithItsIdentity)
{
    ASSERT_TRUE(becomesFront(window->processId()));

    FieldWindowProcess second;
    ASSERT_TRUE(second.failure().isEmpty()) << second.failure().toStdString();
    ASSERT_TRUE(becomesFront(second.processId()));
    const std::optional<FrontApplication::App> front = FrontApplication::shared().current();
    ASSERT_TRUE(front.has_value());
    EXPECT_EQ(front->processIdentifier, second.processId());
    ASSERT_TRUE(front->bundleIdentifier.has_value());
    EXPECT_EQ(front->bundleIdentifier, AppIdentity::shared().identifier(second.processId()));

    const std::vector<std::uint32_t> firstWindows = X11ClientWindows::shared().windows(window->processId());
    ASSERT_FALSE(firstWindows.empty());
    ASSERT_TRUE(X11ClientWindows::shared().activate(firstWindows.front()));
    EXPECT_TRUE(becomesFront(window->processId()));
}
