#include "App/UpdateLaunchCheck.h"

#include "Services/UpdateService.h"
#include "Support/AwaitTask.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/ProcessNetworkSessions.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestCertificateAuthority.h"
#include "Utilities/DefaultsStore.h"

#include <gtest/gtest.h>

namespace {

class UpdateLaunchCheckTest : public ::testing::Test {
protected:
    void TearDown() override { finishProcessNetworkSessions(); }

    UpdateLaunchCheckTest()
    {
        server.route(
            "GET", "/updates/latest.json",
            LoopbackHTTPServer::Reply::json(
                200,
                {{"version", "99.1"}, {"url", server.baseURL() + "/Tarvik.tar.xz"}, {"sha256", std::string(64, 'a')}}));
        UpdateServiceOptions options;
        options.website = QUrl(server.baseURL());
        options.systemVersion = {2, 36, 0};
        options.extraCertificateAuthorities = {authority.authority()};
        service = std::make_unique<UpdateService>(defaults, std::move(options));
    }

    int launch()
    {
        int windows = 0;
        awaitTask(runLaunchUpdateCheck(*service, defaults, [&windows] { ++windows; }));
        return windows;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    TestCertificateAuthority authority;
    LoopbackHTTPServer server {authority.serverConfiguration()};
    std::unique_ptr<UpdateService> service;
};

TEST_F(UpdateLaunchCheckTest, ChecksOnceAndAsksOnceForTheWindow)
{
    EXPECT_EQ(launch(), 1);
    EXPECT_EQ(server.requests().size(), 1U);

    EXPECT_EQ(launch(), 0);
    EXPECT_EQ(server.requests().size(), 1U);
}

TEST_F(UpdateLaunchCheckTest, DoesNotCheckWithAutomaticUpdatesOff)
{
    UpdateService::setAutoUpdateEnabled(defaults, false);
    EXPECT_EQ(launch(), 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdateLaunchCheckTest, APostponedReminderShowsNoWindow)
{
    service->markReminderShown();
    EXPECT_EQ(launch(), 0);
    EXPECT_TRUE(service->availableUpdate());
}

}
