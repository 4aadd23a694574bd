#include "Platform/Desktop/PortalColorScheme.h"
#include "Support/FakeSettingsPortal.h"
#include "Support/PrivateBusService.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

namespace {

class PortalColorSchemeTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!bus.start()) {
            GTEST_SKIP() << "needs dbus-daemon";
        }
    }

    void startPortal()
    {
        ASSERT_TRUE(bus.serve(QString::fromLatin1(PortalColorScheme::portalService),
                              QString::fromLatin1(PortalColorScheme::portalPath), &portal));
    }

    // Declared first, so it goes last: the portal must outlive the bus's thread.
    FakeSettingsPortal portal;
    PrivateBusService bus;
};

}

TEST_F(PortalColorSchemeTest, ReadsTheSchemeBeforeTheFirstWindow)
{
    startPortal();
    const std::pair<uint, std::optional<bool>> cases[] = {{1, true}, {2, false}, {0, std::nullopt}, {7, std::nullopt}};
    for (const auto& [value, expected] : cases) {
        portal.scheme = value;
        PortalColorScheme scheme(bus.client());
        EXPECT_EQ(scheme.prefersDark(), expected) << value;
    }
}

TEST_F(PortalColorSchemeTest, WithoutAPortalTheDesktopStatesNoPreference)
{
    PortalColorScheme scheme(bus.client());
    EXPECT_EQ(scheme.prefersDark(), std::nullopt);
}

TEST_F(PortalColorSchemeTest, FollowsTheSchemeTheDesktopAnnounces)
{
    startPortal();
    portal.scheme = 2;
    PortalColorScheme scheme(bus.client());
    ASSERT_EQ(scheme.prefersDark(), false);
    QSignalSpy changed(&scheme, &DesktopColorScheme::changed);
    portal.announce(bus.service(), 1);
    ASSERT_TRUE(changed.wait(5000));
    EXPECT_EQ(scheme.prefersDark(), true);
}
