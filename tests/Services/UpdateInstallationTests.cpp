#include "Services/UpdateService.h"

#include "App/QuitSequence.h"
#include "Constants/AppSignals.h"
#include "Services/ReleaseArchive.h"
#include "Services/TestSigningKey.h"
#include "Services/UpdateSignature.h"
#include "Support/AwaitTask.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/ProcessNetworkSessions.h"
#include "Support/TemporaryFolder.h"
#include "Support/TestCertificateAuthority.h"
#include "Utilities/DefaultsStore.h"

#include <QCryptographicHash>
#include <QDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QByteArray oldExecutable = "#!/bin/sh\necho old\n";
const QByteArray newExecutable = "#!/bin/sh\necho new\n";
const QString version = QStringLiteral("99.1");

QString digestOf(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

// Public, so the table of failures can arrange each case on the fixture.
class UpdateInstallationTest : public ::testing::Test {
public:
    void TearDown() override { finishProcessNetworkSessions(); }

    UpdateInstallationTest()
    {
        // Downloads go to the temporary folder; this test's own shows what is left behind.
        qputenv("TMPDIR", QFile::encodeName(folder.filePath("tmp")));
        QDir().mkpath(folder.filePath("tmp"));
        folder.writeFile("opt/Tarvik/bin/tarvik", oldExecutable);
        folder.writeFile("opt/Tarvik/tarvik-install.json", R"({"id":"no.kelmora.tarvik","version":"0.1.0"})");
        serveRelease(ReleaseArchive::release("Tarvik-99.1", newExecutable));
    }
    ~UpdateInstallationTest() override { qunsetenv("TMPDIR"); }

    // The archive and its signature, as the maker would publish them.
    void serveRelease(const ReleaseArchive& archive)
    {
        archiveBytes = archive.bytes();
        serveArchive(LoopbackHTTPServer::Reply::raw(200, archiveBytes, "application/x-xz"));
        serveSignature(key.sign(UpdateSignature::signedMessage(version, digestOf(archiveBytes))));
    }
    void serveArchive(LoopbackHTTPServer::Reply reply) { server.route("GET", "/Tarvik-99.1.tar.xz", std::move(reply)); }
    void serveSignature(const QByteArray& signature)
    {
        server.route("GET", "/Tarvik-99.1.tar.xz.sig", LoopbackHTTPServer::Reply::raw(200, signature, "text/plain"));
    }

    AppVersion offer() const
    {
        return {
            version, {"Faster"}, QUrl(server.baseURL() + "/Tarvik-99.1.tar.xz"), digestOf(archiveBytes), std::nullopt};
    }

    std::unique_ptr<UpdateService> makeService()
    {
        UpdateServiceOptions options;
        options.website = QUrl(server.baseURL());
        options.extraCertificateAuthorities = {authority.authority()};
        options.executablePath = folder.filePath("opt/Tarvik/bin/tarvik");
        options.updatePublicKey = publicKey;
        if (exchangeFailure) {
            options.exchangeFolders = [this](const QString&, const QString&) { return *exchangeFailure; };
        }
        options.relaunch = [this](const QString& executable, const QString& oldCopy) {
            relaunches.push_back({executable, oldCopy});
        };
        if (!usesAppQuit) {
            options.quit = [this] { ++quits; };
        }
        return std::make_unique<UpdateService>(defaults, std::move(options));
    }

    void install(UpdateService& service, const AppVersion& update) { awaitTask(service.installUpdate(update), 20s); }

    void expectFailed(const UpdateService& service, const QString& message, const char* name)
    {
        EXPECT_FALSE(service.isInstalling()) << name;
        EXPECT_EQ(service.installError(), message) << name;
        EXPECT_EQ(service.installPhase(), "") << name;
        EXPECT_EQ(service.installStatus(), "") << name;
        EXPECT_EQ(folder.readFile("opt/Tarvik/bin/tarvik"), oldExecutable) << name;
        EXPECT_EQ(folder.entries("opt"), QStringList {"Tarvik"}) << name;
        EXPECT_TRUE(folder.entries("tmp").isEmpty()) << name;
        EXPECT_TRUE(relaunches.empty()) << name;
        EXPECT_EQ(quits, 0) << name;
    }

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    TestCertificateAuthority authority;
    LoopbackHTTPServer server {authority.serverConfiguration()};
    TestSigningKey key;
    QByteArray publicKey = key.publicKey();
    QByteArray archiveBytes;
    std::optional<QString> exchangeFailure;
    // The service keeps its own quit, the app's deferred one.
    bool usesAppQuit = false;
    std::vector<std::pair<QString, QString>> relaunches;
    int quits = 0;
};

TEST_F(UpdateInstallationTest, InstallsASignedReleaseInPlaceOfThisOne)
{
    // A link that climbs first and then descends stays inside, as release tools write them.
    serveRelease(ReleaseArchive::release("Tarvik-99.1", newExecutable)
                     .symlink("Tarvik-99.1/bin/install.json", "../tarvik-install.json"));
    const auto service = makeService();
    QStringList phases;
    QObject::connect(service.get(), &UpdateService::installStateChanged, [&] {
        if (phases.isEmpty() || phases.last() != service->installPhase()) {
            phases.append(service->installPhase());
        }
    });

    install(*service, offer());

    EXPECT_EQ(service->installError(), "");
    EXPECT_TRUE(service->isInstalling());
    EXPECT_EQ(service->installPhase(), "Relaunching");
    EXPECT_EQ(service->installStatus(), "Finishing update…");
    EXPECT_EQ(phases, (QStringList {"Downloading", "Verifying", "Unpacking", "Installing", "Relaunching"}));
    EXPECT_EQ(folder.readFile("opt/Tarvik/bin/tarvik"), newExecutable);
    EXPECT_EQ(folder.readFile("opt/Tarvik/bin/install.json"), folder.readFile("opt/Tarvik/tarvik-install.json"));
    ASSERT_EQ(relaunches.size(), 1U);
    EXPECT_EQ(relaunches[0].first, folder.filePath("opt/Tarvik/bin/tarvik"));
    const QString oldCopy = relaunches[0].second;
    EXPECT_TRUE(oldCopy.startsWith(folder.filePath("opt/.tarvik-update-")));
    QFile replaced(oldCopy + "/Tarvik-99.1/bin/tarvik");
    ASSERT_TRUE(replaced.open(QIODevice::ReadOnly));
    EXPECT_EQ(replaced.readAll(), oldExecutable);
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(folder.entries("tmp").isEmpty());
}

// The hand-over ends through the app's deferred quit, never a bare stop of the loop: following
// is given its time to finish, and the stores are flushed before the loop stops.
TEST_F(UpdateInstallationTest, HandsOverThroughTheAppsDeferredQuit)
{
    QStringList steps;
    std::function<void()> followingFinished;
    QuitSequence::Steps quitSteps;
    quitSteps.finishFollowing = [&](std::function<void()> completion) {
        steps.append("following asked to finish");
        followingFinished = std::move(completion);
    };
    quitSteps.flushes = {[&] { steps.append("stores flushed"); }};
    quitSteps.quit = [&] { steps.append("loop stopped"); };
    QuitSequence sequence(std::move(quitSteps));
    sequence.acceptRequestsFrom(AppSignals::shared());
    usesAppQuit = true;
    const auto service = makeService();

    install(*service, offer());
    ASSERT_EQ(relaunches.size(), 1U);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !steps.isEmpty(); }, 5000)) << "the update never asked to quit";
    QTest::qWait(200);
    EXPECT_EQ(steps, QStringList {"following asked to finish"});

    followingFinished();
    EXPECT_EQ(steps, (QStringList {"following asked to finish", "stores flushed", "loop stopped"}));
}

TEST_F(UpdateInstallationTest, AnyFailureLeavesThisInstallAsItWas)
{
    struct Case {
        const char* name;
        std::function<void(UpdateInstallationTest&)> arrange;
        QString message;
    };
    const QString mismatch = "The downloaded update did not match the one Tarvik expected, so it was not installed.";
    const QString unsigned_ = "The downloaded update is not signed by the expected developer.";
    const QString unverified = "The downloaded update failed verification.";
    const QString unexpectedId = "Downloaded update has an unexpected bundle identifier.";
    const auto release = [](const QByteArray& installFile) {
        return [installFile](UpdateInstallationTest& test) {
            test.serveRelease(ReleaseArchive::release("Tarvik-99.1", newExecutable, installFile));
        };
    };
    const auto hostile = [](ReleaseArchive extra) {
        return [extra](UpdateInstallationTest& test) { test.serveRelease(extra); };
    };
    const std::vector<Case> cases = {
        {"404 page",
         [](UpdateInstallationTest& test) {
             test.serveArchive(LoopbackHTTPServer::Reply::raw(404, "<html>gone</html>", "text/html"));
         },
         mismatch},
        {"signature of another release",
         [](UpdateInstallationTest& test) {
             test.serveSignature(test.key.sign(UpdateSignature::signedMessage("99.2", digestOf(test.archiveBytes))));
         },
         unsigned_},
        {"missing signature",
         [](UpdateInstallationTest& test) {
             test.server.route("GET", "/Tarvik-99.1.tar.xz.sig", LoopbackHTTPServer::Reply::raw(404, "no"));
         },
         unsigned_},
        {"no key", [](UpdateInstallationTest& test) { test.publicKey.clear(); }, unsigned_},
        {"traversal", hostile(ReleaseArchive::release("Tarvik-99.1", newExecutable).file("../evil", "x")), unverified},
        {"link out",
         hostile(ReleaseArchive::release("Tarvik-99.1", newExecutable).symlink("Tarvik-99.1/lib", "../../etc")),
         unverified},
        // The unpack folder lies beside the install: after the exchange it is the install's parent.
        {"link to the unpack folder",
         hostile(ReleaseArchive::release("Tarvik-99.1", newExecutable).symlink("Tarvik-99.1/home", "..")), unverified},
        {"link beside the app folder",
         hostile(ReleaseArchive::release("Tarvik-99.1", newExecutable)
                     .symlink("Tarvik-99.1/bin/helper", "../../elsewhere/x")),
         unverified},
        {"absolute name", hostile(ReleaseArchive::release("Tarvik-99.1", newExecutable).file("/tmp/evil", "x")),
         unverified},
        {"chain of links",
         hostile(ReleaseArchive::release("Tarvik-99.1", newExecutable)
                     .symlink("Tarvik-99.1/s", ".")
                     .symlink("Tarvik-99.1/s/s/t", "../../x")),
         unverified},
        {"link out through a link",
         hostile(ReleaseArchive::release("Tarvik-99.1", newExecutable)
                     .symlink("Tarvik-99.1/s", ".")
                     .symlink("Tarvik-99.1/t", "s/s/s/../../../../etc/passwd")),
         unverified},
        {"hard link",
         hostile(ReleaseArchive::release("Tarvik-99.1", newExecutable)
                     .hardlink("Tarvik-99.1/copy", "Tarvik-99.1/bin/tarvik")),
         unverified},
        {"fifo", hostile(ReleaseArchive::release("Tarvik-99.1", newExecutable).fifo("Tarvik-99.1/pipe")), unverified},
        {"no app folder", hostile(ReleaseArchive().folder("Other").file("Other/readme", "hello")),
         "Could not find the app inside the downloaded update."},
        {"missing id", release(R"({"version":"99.1"})"), "Downloaded update is missing a bundle identifier."},
        {"other id", release(R"({"id":"org.example.other"})"), unexpectedId},
        {"development id", release(R"({"id":"no.kelmora.tarvik.dev"})"), unexpectedId},
        {"no install file",
         [](UpdateInstallationTest& test) { QFile::remove(test.folder.filePath("opt/Tarvik/tarvik-install.json")); },
         "Failed to install: this copy of Tarvik was not installed from a release archive."},
        {"swap refused", [](UpdateInstallationTest& test) { test.exchangeFailure = "Device or resource busy"; },
         "Device or resource busy"},
    };
    for (const Case& test : cases) {
        serveRelease(ReleaseArchive::release("Tarvik-99.1", newExecutable));
        folder.writeFile("opt/Tarvik/tarvik-install.json", R"({"id":"no.kelmora.tarvik","version":"0.1.0"})");
        publicKey = key.publicKey();
        exchangeFailure.reset();
        test.arrange(*this);
        const auto service = makeService();

        install(*service, offer());

        expectFailed(*service, test.message, test.name);
    }
}

// A transfer that breaks off is a failed download, whether the server had begun its answer or
// not; only a whole answer, an error page too, goes on to the digest.
TEST_F(UpdateInstallationTest, AConnectionDroppedMidwayIsAFailedDownload)
{
    const std::pair<const char*, LoopbackHTTPServer::Reply> cases[] = {
        {"before the headers", LoopbackHTTPServer::Reply::dropConnection()},
        {"after the headers",
         LoopbackHTTPServer::Reply::truncated(200, archiveBytes.left(archiveBytes.size() / 2), archiveBytes.size(),
                                              true)},
        {"in an error page", LoopbackHTTPServer::Reply::truncated(404, "<html>go", 17, true)},
    };
    for (const auto& [name, reply] : cases) {
        serveArchive(reply);
        const auto service = makeService();

        install(*service, offer());

        EXPECT_TRUE(service->installError().startsWith("Failed to download update: "))
            << name << ": " << service->installError().toStdString();
        EXPECT_GT(service->installError().size(), QStringLiteral("Failed to download update: ").size()) << name;
        expectFailed(*service, service->installError(), name);
    }
}

TEST_F(UpdateInstallationTest, ASecondInstallWhileOneRunsDoesNothing)
{
    LoopbackHTTPServer::Reply slow = LoopbackHTTPServer::Reply::raw(200, archiveBytes, "application/x-xz");
    slow.delay = 300ms;
    serveArchive(slow);
    const auto service = makeService();

    QCoro::Task<> first = service->installUpdate(offer());
    install(*service, offer());
    awaitTask(std::move(first), 20s);

    const auto archiveRequests =
        std::count_if(server.requests().cbegin(), server.requests().cend(),
                      [](const auto& request) { return request.target == "/Tarvik-99.1.tar.xz"; });
    EXPECT_EQ(archiveRequests, 1);
    EXPECT_EQ(relaunches.size(), 1U);
}

}
