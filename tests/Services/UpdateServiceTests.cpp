#include "Services/UpdateService.h"

#include "Support/AwaitTask.h"
#include "Support/LogCapture.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/ProcessNetworkSessions.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestCertificateAuthority.h"
#include "Utilities/DefaultsStore.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QDateTime start(QDate(2026, 1, 10), QTime(12, 0), Qt::UTC);
const QString checkFailure = QStringLiteral("Could not check for updates");

// How many error lines report a failed check.
long failedCheckLines(const LogCapture& log)
{
    return std::count_if(log.entries().cbegin(), log.entries().cend(), [](const LogCapture::Entry& entry) {
        return entry.type == QtCriticalMsg && entry.text.contains(checkFailure);
    });
}

class UpdateServiceTest : public ::testing::Test {
protected:
    void TearDown() override { finishProcessNetworkSessions(); }

    std::unique_ptr<UpdateService> makeService(std::optional<QUrl> website)
    {
        UpdateServiceOptions options;
        options.website = std::move(website);
        options.now = [this] { return now; };
        options.systemVersion = {2, 36, 0};
        options.extraCertificateAuthorities = {authority.authority()};
        auto service = std::make_unique<UpdateService>(defaults, std::move(options));
        QObject::connect(service.get(), &UpdateService::showUpdateWindowPublisher,
                         [this](const AppVersion& version) { shownVersions.append(version.version); });
        return service;
    }
    std::unique_ptr<UpdateService> makeService() { return makeService(QUrl(server.baseURL())); }

    Json::json manifest(const QString& version) const
    {
        return {{"version", version},
                {"url", server.baseURL() + "/downloads/Tarvik-" + version + ".tar.xz"},
                {"sha256", std::string(64, 'a')},
                {"notes", {"Faster start"}}};
    }
    void serve(LoopbackHTTPServer::Reply reply) { server.route("GET", "/updates/latest.json", std::move(reply)); }
    void serveVersion(const QString& version) { serve(LoopbackHTTPServer::Reply::json(200, manifest(version))); }
    void check(UpdateService& service, bool silent) { awaitTask(service.checkForUpdates(silent)); }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    TestCertificateAuthority authority;
    LoopbackHTTPServer server {authority.serverConfiguration()};
    QDateTime now = start;
    QStringList shownVersions;
};

TEST_F(UpdateServiceTest, DueChecksFollowTheLastCheckOnTheClock)
{
    struct Case {
        const char* name;
        QVariant stored;
        bool due;
    };
    const std::vector<Case> cases = {
        {"never checked", QVariant(), true},
        {"exactly a day ago", start.addSecs(-24 * 3600), true},
        {"23:59 ago", start.addSecs(-(23 * 3600 + 59 * 60)), false},
        {"an hour from now", start.addSecs(3600), false},
        {"not a date", QStringLiteral("yesterday"), true},
    };
    for (const Case& test : cases) {
        defaults.setValue("lastUpdateCheckDate", test.stored);
        EXPECT_EQ(makeService()->shouldCheckForUpdates(), test.due) << test.name;
    }
    defaults.setValue("lastUpdateCheckDate", start.addSecs(3600));
    const auto service = makeService();
    now = start.addSecs(25 * 3600);
    EXPECT_TRUE(service->shouldCheckForUpdates());
}

TEST_F(UpdateServiceTest, RegistersAutomaticUpdatesWithoutWritingThem)
{
    const auto service = makeService();
    EXPECT_TRUE(UpdateService::isAutoUpdateEnabled(defaults));
    EXPECT_FALSE(defaults.persistedValue("autoUpdate"));
    defaults.setValue("autoUpdate", QStringLiteral("no"));
    EXPECT_TRUE(UpdateService::isAutoUpdateEnabled(defaults));
    UpdateService::setAutoUpdateEnabled(defaults, false);
    EXPECT_FALSE(UpdateService::isAutoUpdateEnabled(defaults));
}

TEST_F(UpdateServiceTest, PublishesANewerReleaseAndAsksForTheWindowOnce)
{
    serveVersion("99.1");
    const auto service = makeService();

    check(*service, true);

    ASSERT_TRUE(service->availableUpdate());
    EXPECT_EQ(service->availableUpdate()->version, "99.1");
    EXPECT_EQ(service->availableUpdate()->releaseNotes, QStringList {"Faster start"});
    EXPECT_EQ(shownVersions, QStringList {"99.1"});
    EXPECT_FALSE(service->isCheckingForUpdates());
    EXPECT_EQ(service->lastCheckDate(), start);
    EXPECT_EQ(defaults.persistedValue("lastUpdateCheckDate"), QVariant(start));
    ASSERT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(server.requests().at(0).header("User-Agent"), "Tarvik/" + AppVersion::currentVersion().toUtf8());
    EXPECT_EQ(server.requests().at(0).header("Accept"), "application/json");
    EXPECT_TRUE(service->shouldShowReminder());
}

TEST_F(UpdateServiceTest, AFailedCheckLogsOneLineAndChangesNothingElse)
{
    Json::json numberInNotes = manifest("99.2");
    numberInNotes["notes"] = {"Fine", 3};
    Json::json plainDownload = manifest("99.2");
    plainDownload["url"] = "http://127.0.0.1/Tarvik.tar.xz";
    const std::vector<std::pair<const char*, LoopbackHTTPServer::Reply>> cases = {
        {"204", LoopbackHTTPServer::Reply::raw(204, {})},
        {"304", LoopbackHTTPServer::Reply::raw(304, {})},
        {"404", LoopbackHTTPServer::Reply::json(404, manifest("99.2"))},
        {"number in notes", LoopbackHTTPServer::Reply::json(200, numberInNotes)},
        {"refused manifest", LoopbackHTTPServer::Reply::json(200, plainDownload)},
        {"connection dropped", LoopbackHTTPServer::Reply::dropConnection()},
    };
    serveVersion("99.1");
    const auto service = makeService();
    check(*service, false);
    const std::optional<AppVersion> offer = service->availableUpdate();
    now = start.addDays(2);

    for (const auto& [name, reply] : cases) {
        serve(reply);
        LogCapture log;
        check(*service, false);
        EXPECT_EQ(failedCheckLines(log), 1) << name;
        EXPECT_EQ(service->availableUpdate(), offer) << name;
        EXPECT_EQ(service->lastCheckDate(), start) << name;
        EXPECT_FALSE(service->isCheckingForUpdates()) << name;
    }
    EXPECT_EQ(shownVersions, QStringList {"99.1"});
}

TEST_F(UpdateServiceTest, ASilentCheckPassesOverTheSkippedVersionOnly)
{
    defaults.setValue("skippedVersion", QStringLiteral("99.1"));
    serveVersion("99.1");
    const auto service = makeService();

    check(*service, true);
    EXPECT_FALSE(service->availableUpdate());
    EXPECT_TRUE(shownVersions.isEmpty());
    EXPECT_EQ(service->lastCheckDate(), start);

    check(*service, false);
    EXPECT_EQ(service->availableUpdate()->version, "99.1");
    EXPECT_EQ(shownVersions, QStringList {"99.1"});

    serveVersion("99.2");
    check(*service, true);
    EXPECT_EQ(service->availableUpdate()->version, "99.2");
    EXPECT_EQ(shownVersions, (QStringList {"99.1", "99.2"}));
}

TEST_F(UpdateServiceTest, SkippingClearsTheOfferWithoutAWindow)
{
    serveVersion("99.1");
    const auto service = makeService();
    check(*service, true);

    service->skipVersion("99.1");

    EXPECT_FALSE(service->availableUpdate());
    EXPECT_EQ(defaults.persistedValue("skippedVersion"), QVariant(QStringLiteral("99.1")));
    EXPECT_EQ(shownVersions.size(), 1);
    EXPECT_FALSE(service->shouldShowReminder());
}

TEST_F(UpdateServiceTest, APostponedReminderHoldsBackOnlyTheReminder)
{
    serveVersion("99.1");
    const auto service = makeService();
    now = start.addSecs(-3600);
    service->markReminderShown();
    now = start;
    EXPECT_EQ(defaults.persistedValue("lastUpdateReminderDate"), QVariant(start.addSecs(-3600)));

    check(*service, true);

    EXPECT_EQ(shownVersions, QStringList {"99.1"});
    EXPECT_FALSE(service->shouldShowReminder());
    now = start.addSecs(23 * 3600);
    EXPECT_TRUE(service->shouldShowReminder());
}

TEST_F(UpdateServiceTest, AnOfferOfTheRunningVersionClearsTheOfferAndRecordsTheCheck)
{
    serveVersion("99.1");
    const auto service = makeService();
    check(*service, false);
    now = start.addSecs(60);

    serveVersion(AppVersion::currentVersion());
    check(*service, false);

    EXPECT_FALSE(service->availableUpdate());
    EXPECT_EQ(service->lastCheckDate(), start.addSecs(60));
    EXPECT_EQ(shownVersions.size(), 1);
}

TEST_F(UpdateServiceTest, ASecondCheckWhileOneRunsSendsNoRequest)
{
    LoopbackHTTPServer::Reply slow = LoopbackHTTPServer::Reply::json(200, manifest("99.1"));
    slow.delay = 200ms;
    serve(slow);
    const auto service = makeService();

    QCoro::Task<> first = service->checkForUpdates(false);
    EXPECT_TRUE(service->isCheckingForUpdates());
    check(*service, false);
    awaitTask(std::move(first));

    EXPECT_EQ(server.requests().size(), 1U);
    EXPECT_EQ(shownVersions.size(), 1);
}

TEST_F(UpdateServiceTest, WithoutAnAddressACheckClearsTheOfferAndLogsNothing)
{
    const auto service = makeService(std::nullopt);
    LogCapture log;

    check(*service, false);

    EXPECT_FALSE(service->availableUpdate());
    EXPECT_FALSE(service->lastCheckDate());
    EXPECT_EQ(failedCheckLines(log), 0);
    EXPECT_TRUE(server.requests().empty());
}

TEST_F(UpdateServiceTest, NeverTrustsAServerItCannotVerify)
{
    serveVersion("99.1");
    UpdateServiceOptions options;
    options.website = QUrl(server.baseURL());
    options.now = [this] { return now; };
    UpdateService service(defaults, std::move(options));
    LogCapture log;

    check(service, false);

    EXPECT_FALSE(service.availableUpdate());
    EXPECT_EQ(failedCheckLines(log), 1);
}

}
