#include "Constants/BuildConfig.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Platform/X11/X11Properties.h"
#include "Platform/X11/XcbHandles.h"
#include "Services/ModelDownloadService.h"
#include "Support/HelperProcess.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/TemporaryFolder.h"
#include "Support/WindowManagerProcess.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <gtest/gtest.h>
#include <memory>
#include <xcb/xcb.h>

namespace {

constexpr int startMilliseconds = 30000;

// Tarvik itself, started the way a desktop starts it, with a home of its own.
class AppLaunchDesktopTest : public ::testing::Test {
protected:
    // One window manager for the suite: one started right after another stopped can find the
    // old one's traces on the root window and leave the display unmanaged.
    static void SetUpTestSuite() { windowManager = std::make_unique<WindowManagerProcess>(); }
    static void TearDownTestSuite() { windowManager.reset(); }

    void SetUp() override
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY") || !QDBusConnection::sessionBus().isConnected()) {
            GTEST_SKIP() << "needs an X display and a session bus";
        }
        ASSERT_TRUE(windowManager->failure().isEmpty()) << windowManager->failure().toStdString();
        environment = QProcessEnvironment::systemEnvironment();
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
            const QString path = folder.filePath(QString::fromLatin1(variable));
            QDir().mkpath(path);
            environment.insert(QString::fromLatin1(variable), path);
        }
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The GL driver under Xvfb leaves allocations behind that the leak check reports at exit,
        // failing a clean quit for no fault of the app; the software scene graph draws the same views.
        environment.insert(QStringLiteral("QT_QUICK_BACKEND"), QStringLiteral("software"));
        environment.remove(QStringLiteral("XDG_CURRENT_DESKTOP"));

        // A first launch's setup guide downloads a speech model: from this stub, never the internet.
        repository.setFallback([this](const LoopbackHTTPServer::Request& request) {
            fetched.append(request.target);
            return LoopbackHTTPServer::Reply::raw(404, "not here", "text/plain");
        });
        DefaultsStore stored(
            folder.filePath(QStringLiteral("XDG_CONFIG_HOME/%1/defaults.json")
                                .arg(AppEnvironment::dataFolderName(QString::fromLatin1(BuildConfig::appIdentifier)))));
        stored.setValue(ModelDownloadService::repositoryAddressKey, repository.baseURL());
    }

    void TearDown() override { stopProcess(running); }

    void startTarvik()
    {
        running.setProcessEnvironment(environment);
        running.setProcessChannelMode(QProcess::ForwardedChannels);
        running.start(QStringLiteral(TARVIK_APP), {});
        ASSERT_TRUE(running.waitForStarted());
        const QString name = QString::fromLatin1(BuildConfig::appIdentifier);
        ASSERT_TRUE(QTest::qWaitFor(
            [&name] { return QDBusConnection::sessionBus().interface()->isServiceRegistered(name).value(); },
            startMilliseconds))
            << "Tarvik never took its name on the session bus";
    }

    // Tarvik's main window once the window manager lists it.
    std::optional<std::uint32_t> mainWindow()
    {
        for (const std::uint32_t window : windows.windows(running.processId())) {
            if (windows.title(window) == QStringLiteral("Tarvik") && windows.isListed(window)) {
                return window;
            }
        }
        return std::nullopt;
    }

    bool mainWindowIsActive()
    {
        const std::optional<std::uint32_t> active = windows.activeWindow();
        return active && windows.processId(*active) == running.processId()
            && windows.title(*active) == QStringLiteral("Tarvik");
    }

    // Closes the window as its close button does, through the window manager.
    void closeWindow(std::uint32_t window)
    {
        const XcbConnection connection(xcb_connect(nullptr, nullptr));
        ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        xcb_client_message_event_t message {};
        message.response_type = XCB_CLIENT_MESSAGE;
        message.format = 32;
        message.window = window;
        message.type = X11Properties::atom(connection.get(), "_NET_CLOSE_WINDOW");
        message.data.data32[1] = 2;
        xcb_send_event(connection.get(), 0, root,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&message));
        // A busy server that finds the connection closed may drop what was still unread on it,
        // so the request is known to be handled before the connection goes.
        const XcbReply<xcb_get_input_focus_reply_t> handled(
            xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
    }

    // Runs a launch to its end; its exit code, or nothing when it did not end in time.
    std::optional<int> launch(const QString& program, const QStringList& arguments)
    {
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::ForwardedChannels);
        process.start(program, arguments);
        if (!process.waitForFinished(startMilliseconds) || process.exitStatus() != QProcess::NormalExit) {
            stopProcess(process);
            return std::nullopt;
        }
        return process.exitCode();
    }

    void expectRaisedAfterClosing(const std::function<void()>& raise)
    {
        std::optional<std::uint32_t> window;
        ASSERT_TRUE(QTest::qWaitFor([&] { return (window = mainWindow()).has_value(); }, startMilliseconds))
            << "with no tray to hold it, the main window shows at launch";
        // A close request reaches only a window the window manager has taken on, which it
        // focuses first; one that came too early is asked again.
        ASSERT_TRUE(QTest::qWaitFor([&] { return mainWindowIsActive(); }, 10000));
        bool isClosed = false;
        for (int attempt = 0; attempt < 5 && !isClosed; ++attempt) {
            ASSERT_NO_FATAL_FAILURE(closeWindow(*window));
            isClosed = QTest::qWaitFor([&] { return !mainWindow(); }, 4000);
        }
        ASSERT_TRUE(isClosed);
        QTest::qWait(300);
        ASSERT_EQ(running.state(), QProcess::Running) << "closing the main window quit Tarvik";

        raise();
        EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindowIsActive(); }, 10000));
    }

    static inline std::unique_ptr<WindowManagerProcess> windowManager;
    TemporaryFolder folder;
    LoopbackHTTPServer repository;
    QList<QByteArray> fetched;
    QProcessEnvironment environment;
    X11ClientWindows windows;
    QProcess running;
};

TEST_F(AppLaunchDesktopTest, ASecondLaunchRaisesTheRunningWindowAndLeavesAndATerminationSignalQuitsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(startTarvik());
    ASSERT_NO_FATAL_FAILURE(expectRaisedAfterClosing([this] {
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("test-launch_TIME0"));
        EXPECT_EQ(launch(QStringLiteral(TARVIK_APP), {QStringLiteral("tarvik://open")}), 0);
    }));

    ::kill(pid_t(running.processId()), SIGTERM);
    ASSERT_TRUE(running.waitForFinished(startMilliseconds));
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(running.exitCode(), 0);
}

TEST_F(AppLaunchDesktopTest, AFirstLaunchOpensTheSetupGuideWhichFetchesASpeechModel)
{
    ASSERT_NO_FATAL_FAILURE(startTarvik());
    // Only the guide of a first run starts a download by itself.
    EXPECT_TRUE(QTest::qWaitFor(
        [this] {
            return std::ranges::any_of(fetched, [](const QByteArray& target) { return target.contains("/resolve/"); });
        },
        startMilliseconds))
        << "asked the repository for: " << QByteArrayList(fetched).join(", ").toStdString();
}

TEST_F(AppLaunchDesktopTest, OpeningTheAddressThroughTheDesktopRaisesTheRunningWindow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) {
        GTEST_SKIP() << "xdg-open is not installed";
    }
    ASSERT_EQ(launch(QStringLiteral(TARVIK_SCRIPTS "/install-desktop-entry.sh"), {QStringLiteral(TARVIK_APP)}), 0);
    ASSERT_NO_FATAL_FAILURE(startTarvik());
    ASSERT_NO_FATAL_FAILURE(expectRaisedAfterClosing(
        [this] { EXPECT_EQ(launch(QStringLiteral("xdg-open"), {QStringLiteral("tarvik://open")}), 0); }));
}

}
