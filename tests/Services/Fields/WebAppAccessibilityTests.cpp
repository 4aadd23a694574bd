#include "Models/WritingContextSettings.h"
#include "Platform/X11/ActiveWindowWatcher.h"
#include "Services/Fields/WebAppAccessibility.h"
#include "Support/FieldWindowProcess.h"
#include "Support/HelperProcess.h"
#include "Support/PrivateSessionBus.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The desktop's accessibility status, alone on a private bus, counting every attempt to set it.
class FakeStatusService : public QDBusVirtualObject {
public:
    bool isEnabled = true;
    int sets = 0;

    QString introspect(const QString&) const override { return {}; }
    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        if (message.member() == QLatin1String("Set")) {
            ++sets;
            connection.send(message.createReply());
            return true;
        }
        const QString name = message.arguments().value(1).toString();
        const bool value = name == QLatin1String("IsEnabled") && isEnabled;
        connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
        return true;
    }
};

// Generous: these waits end as soon as the process answers, and a loaded test machine can take
// seconds to start a Python interpreter.
constexpr int processStartMilliseconds = 20000;

class WebAppAccessibilityTest : public testing::Test {
protected:
    void SetUp() override
    {
        if (!PrivateSessionBus::isAvailable()) {
            GTEST_SKIP() << "needs dbus-daemon";
        }
        const QString address = daemon.start();
        ASSERT_FALSE(address.isEmpty());
        bus = std::make_unique<QDBusConnection>(QDBusConnection::connectToBus(address, QStringLiteral("status")));
        ASSERT_TRUE(bus->isConnected());
        ASSERT_TRUE(bus->registerService(QStringLiteral("org.a11y.Bus")));
        ASSERT_TRUE(bus->registerVirtualObject(QStringLiteral("/org/a11y/bus"), &status));

        WritingContextSettings settings;
        settings.isEnabled = true;
        settings.save(defaults);
        folder.writeFile(QStringLiteral("resources/app.asar"), QByteArray(4096, 'a'));
    }

    void TearDown() override
    {
        if (bus) {
            bus->unregisterObject(QStringLiteral("/org/a11y/bus"));
            QDBusConnection::disconnectFromBus(QStringLiteral("status"));
        }
        stopProcess(app);
    }

    // A process that maps an Electron app archive, as Electron apps do.
    qint64 startElectronLike()
    {
        app.start(QStringLiteral("python3"),
                  {QStringLiteral("-c"),
                   QStringLiteral("import mmap,sys;f=open(sys.argv[1],'rb');"
                                  "m=mmap.mmap(f.fileno(),0,access=mmap.ACCESS_READ);print('ready',flush=True);"
                                  "sys.stdin.read()"),
                   folder.filePath(QStringLiteral("resources/app.asar"))});
        EXPECT_TRUE(app.waitForReadyRead(processStartMilliseconds));
        return app.processId();
    }

    WebAppAccessibility::Preparation prepared(WebAppAccessibility& service, qint64 pid, const QString& identity)
    {
        QSignalSpy outcomes(&service, &WebAppAccessibility::prepared);
        service.prepare(pid, identity);
        EXPECT_TRUE(outcomes.wait(processStartMilliseconds));
        return outcomes.isEmpty() ? WebAppAccessibility::Preparation::notAsked
                                  : outcomes.first().first().value<WebAppAccessibility::Preparation>();
    }

    PrivateSessionBus daemon;
    QProcess app;
    std::unique_ptr<QDBusConnection> bus;
    FakeStatusService status;
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
};

}

TEST_F(WebAppAccessibilityTest, PreparingAnElectronAppNeverWritesTheSwitch)
{
    WebAppAccessibility service(defaults, *bus);
    const qint64 pid = startElectronLike();
    const QString identity = QStringLiteral("com.example.chat");

    status.isEnabled = true;
    EXPECT_EQ(prepared(service, pid, identity), WebAppAccessibility::Preparation::alreadyOn);
    EXPECT_EQ(prepared(service, pid, identity), WebAppAccessibility::Preparation::alreadyOn);
    EXPECT_EQ(prepared(service, pid, QStringLiteral("code")), WebAppAccessibility::Preparation::notAsked);
    EXPECT_EQ(prepared(service, daemon.processId(), identity), WebAppAccessibility::Preparation::notWebEngine);

    status.isEnabled = false;
    EXPECT_EQ(prepared(service, pid, identity), WebAppAccessibility::Preparation::notAsked);

    defaults.setValue(QStringLiteral("readsWebAppText"), false);
    status.isEnabled = true;
    EXPECT_EQ(prepared(service, pid, identity), WebAppAccessibility::Preparation::notAsked);
    EXPECT_EQ(status.sets, 0);
}

namespace {

// Whether `spy` stays quiet for 0.8 s within about eight seconds; it is emptied on the way.
bool settles(QSignalSpy& spy)
{
    for (int attempt = 0; attempt < 10; ++attempt) {
        spy.clear();
        QTest::qWait(800);
        if (spy.isEmpty()) {
            return true;
        }
    }
    return false;
}

}

TEST_F(WebAppAccessibilityTest, FollowsActivationsAndSettingsWithoutEverWritingTheSwitch)
{
    using Preparation = WebAppAccessibility::Preparation;
    FieldWindowProcess first;
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        GTEST_SKIP() << first.failure().toStdString();
    }
    ASSERT_TRUE(first.failure().isEmpty()) << first.failure().toStdString();
    // The window too may still be activated again as it maps and takes focus; one start is
    // counted once those activations are over.
    QSignalSpy activations(&ActiveWindowWatcher::shared(), &ActiveWindowWatcher::activeWindowChanged);
    ASSERT_TRUE(settles(activations)) << "the first window's activations never settled";
    WebAppAccessibility service(defaults, *bus);
    QSignalSpy outcomes(&service, &WebAppAccessibility::prepared);

    service.start();
    service.start();
    ASSERT_TRUE(outcomes.wait(5000));
    QTest::qWait(200);
    ASSERT_EQ(outcomes.size(), 1) << "a second start does nothing";
    EXPECT_EQ(outcomes.takeFirst().first().value<Preparation>(), Preparation::notWebEngine)
        << "the front app is the test window";

    FieldWindowProcess second;
    ASSERT_TRUE(second.failure().isEmpty()) << second.failure().toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }, 5000)) << "another app was activated";
    // A new window can be activated more than once as it maps and takes focus; the timing checks
    // below need those activations to be over.
    ASSERT_TRUE(settles(outcomes)) << "the activations never settled";

    // Changes within a second cause one refresh, a second later.
    for (int value = 0; value < 3; ++value) {
        defaults.setValue(QStringLiteral("someSetting"), value);
    }
    QTest::qWait(500);
    EXPECT_TRUE(outcomes.isEmpty());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !outcomes.isEmpty(); }, 3000));
    QTest::qWait(1500);
    EXPECT_EQ(outcomes.size(), 1);

    // With the switch off a refresh only withdraws, and nothing is there to withdraw.
    outcomes.clear();
    status.isEnabled = false;
    defaults.setValue(QStringLiteral("someSetting"), 4);
    QTest::qWait(1500);
    EXPECT_TRUE(outcomes.isEmpty());
    service.withdrawAll();
    service.withdrawBeforeTermination();
    EXPECT_EQ(status.sets, 0);
}

TEST(WebAppAccessibilityEngineTest, TheEngineComesFromTheExecutableAndTheMappedFiles)
{
    using Engine = WebAppAccessibility::Engine;
    const struct {
        const char* executable;
        QStringList mapped;
        std::optional<Engine> engine;
    } cases[] {
        {"/opt/Chat/chat", {"/opt/Chat/resources/app.asar", "/opt/Chat/v8_context_snapshot.bin"}, Engine::electron},
        {"/usr/lib/electron/electron", {}, Engine::electron},
        {"/opt/game/launcher", {"/opt/game/libcef.so"}, Engine::webView},
        {"/usr/lib/chromium/chromium", {"/usr/lib/chromium/v8_context_snapshot.bin"}, Engine::webView},
        {"/usr/bin/gedit", {"/usr/lib/x86_64-linux-gnu/libgtk-3.so.0"}, std::nullopt},
    };
    for (const auto& testCase : cases) {
        SCOPED_TRACE(testCase.executable);
        EXPECT_EQ(WebAppAccessibility::engine(QString::fromLatin1(testCase.executable), testCase.mapped),
                  testCase.engine);
    }
}

TEST(WebAppAccessibilityEngineTest, TheSettingCountsAsOnUnlessABoolSaysOff)
{
    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    EXPECT_TRUE(WebAppAccessibility::isOn(defaults));
    defaults.setValue(QStringLiteral("readsWebAppText"), QStringLiteral("no"));
    EXPECT_TRUE(WebAppAccessibility::isOn(defaults));
    defaults.setValue(QStringLiteral("readsWebAppText"), false);
    EXPECT_FALSE(WebAppAccessibility::isOn(defaults));
}
