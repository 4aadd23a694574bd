#include "Constants/BuildConfig.h"
#include "Models/AppTheme.h"
#include "Models/HistoryItemList.h"
#include "Models/HotkeyOption.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Platform/X11/X11Properties.h"
#include "Platform/X11/X11WindowCapture.h"
#include "Platform/X11/XcbHandles.h"
#include "Services/AudioRecordingService.h"
#include "Services/Backup/PreferencesBackup.h"
#include "Services/HistoryService.h"
#include "Services/ModelDownloadService.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Support/DesktopEntryExec.h"
#include "Support/FakeInput.h"
#include "Support/FakeSettingsPortal.h"
#include "Support/FakeStatusNotifierWatcher.h"
#include "Support/HelperProcess.h"
#include "Support/LoopbackHTTPServer.h"
#include "Support/PrivateBusService.h"
#include "Support/PulseAudioPipeMicrophone.h"
#include "Support/ScopedUmask.h"
#include "Support/Speech/GeneratedWhisperModels.h"
#include "Support/TemporaryFolder.h"
#include "Support/ToneMicrophone.h"
#include "Support/WindowManagerProcess.h"
#include "Theme/Palette.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRect>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QStandardPaths>
#include <QTest>
#include <algorithm>
#include <csignal>
#include <functional>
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

    // Started on the test's session bus unless the environment names another, then given here.
    void startTarvik(QDBusConnection bus = QDBusConnection::sessionBus(),
                     QProcess::ProcessChannelMode channels = QProcess::ForwardedChannels)
    {
        running.setProcessEnvironment(environment);
        running.setProcessChannelMode(channels);
        running.start(QStringLiteral(TARVIK_APP), {});
        ASSERT_TRUE(running.waitForStarted());
        const QString name = QString::fromLatin1(BuildConfig::appIdentifier);
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return bus.interface()->isServiceRegistered(name).value(); }, startMilliseconds))
            << "Tarvik never took its name on the session bus";
    }

    // Written to Tarvik's own defaults file, as an earlier run would have left it.
    void storeBeforeLaunch(const QString& key, const QVariant& value)
    {
        DefaultsStore store(environment.value(QStringLiteral("XDG_CONFIG_HOME"))
                            + QStringLiteral("/Tarvik/defaults.json"));
        store.setValue(key, value);
        store.synchronize();
    }

    // Tarvik's own data folder in the test's home.
    QString dataFolder() const
    {
        return environment.value(QStringLiteral("XDG_DATA_HOME")) + QLatin1Char('/')
            + AppEnvironment::dataFolderName(QString::fromLatin1(BuildConfig::appIdentifier));
    }

    // Dictation as a user has it set up, on the microphone of the given sound server: the chosen
    // speech model is the micro test model, in a folder as a finished download of the tiny one
    // leaves it (its manifest, and a sparse file that brings it to the tiny model's size).
    void setUpDictation(const PulseAudioPipeMicrophone& pulse)
    {
        environment.insert(QStringLiteral("PULSE_SERVER"), QStringLiteral("unix:") + pulse.socketPath());
        const QString variant = QStringLiteral("openai_whisper-tiny");
        const QString modelFolder = dataFolder() + QStringLiteral("/models/ggerganov/whisper.cpp/") + variant;
        ASSERT_TRUE(QDir().mkpath(modelFolder));
        ASSERT_TRUE(QFile::copy(generatedWhisperModel("micro", true, "f32"),
                                modelFolder + QStringLiteral("/ggml-tiny.bin")));
        QFile manifest(modelFolder + QLatin1Char('/') + ModelDownloadService::manifestFileName);
        ASSERT_TRUE(manifest.open(QIODevice::WriteOnly));
        manifest.write(R"({"repository":"ggerganov/whisper.cpp"})");
        QFile padding(modelFolder + QStringLiteral("/padding"));
        ASSERT_TRUE(padding.open(QIODevice::WriteOnly));
        ASSERT_TRUE(padding.resize(40'000'000));
        storeBeforeLaunch(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
        // Chosen, as a set-up install has it: a finished setup with no key stored is an earlier
        // version's, whose key was Fn.
        storeBeforeLaunch(QString::fromLatin1(HotkeySettings::selectedHotkeyKey), toRaw(HotkeyOption::rightOption));
        storeBeforeLaunch(QString::fromLatin1(AudioRecordingService::selectedDeviceKey),
                          PulseAudioPipeMicrophone::sourceName);
        storeBeforeLaunch(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey), variant);
    }

    // Sends SIGTERM, as a logout does, and expects Tarvik to end as from Quit; what it printed on a
    // merged channel, if the test reads one, goes to `output` and into the failure.
    void expectACleanQuitOnATerminationSignal(QByteArray* output = nullptr)
    {
        ::kill(pid_t(running.processId()), SIGTERM);
        ASSERT_TRUE(running.waitForFinished(startMilliseconds));
        const std::string printed = output ? (*output += running.readAll()).toStdString() : std::string();
        EXPECT_EQ(running.exitStatus(), QProcess::NormalExit) << printed;
        EXPECT_EQ(running.exitCode(), 0) << printed;
    }

    // Presses the dictation key (Right Alt) and holds it once the microphone is opening, as the
    // given check sees it; `details` go into the failure. Tarvik takes its name on the bus before
    // it watches the key: a press that came first is let go and made again.
    void holdTheDictationKey(const std::function<bool()>& microphoneIsOpening, const QByteArray& details = {})
    {
        bool isOpening = false;
        for (int attempt = 0; attempt < 10 && !isOpening; ++attempt) {
            input.key(QStringLiteral("RALT"), true);
            isOpening = QTest::qWaitFor(microphoneIsOpening, 3000);
            if (!isOpening) {
                input.key(QStringLiteral("RALT"), false);
                QTest::qWait(300);
            }
        }
        ASSERT_TRUE(isOpening) << "the dictation key never opened the microphone\n" << details.toStdString();
    }

    // Until the server has the recording stream.
    void holdTheDictationKey(const PulseAudioPipeMicrophone& pulse)
    {
        holdTheDictationKey([&] { return pulse.recordingStreams() > 0; });
    }

    // Whether the main window draws in the dark palette: its sidebar background, the most of its
    // area, in the dark palette's colour rather than the light one's. None before it drew either.
    std::optional<bool> mainWindowIsDark()
    {
        const std::optional<std::uint32_t> window = mainWindow();
        X11WindowCapture capture;
        const std::optional<ScreenCapture::Image> shot = window ? capture.capture(*window) : std::nullopt;
        if (!shot) {
            return std::nullopt;
        }
        const QRgb dark = Palette(true).bgSidebar().rgb();
        const QRgb light = Palette(false).bgSidebar().rgb();
        int darkPixels = 0;
        int lightPixels = 0;
        for (int y = 0; y < shot->image.height(); y += 4) {
            for (int x = 0; x < shot->image.width(); x += 4) {
                const QRgb pixel = shot->image.pixel(x, y) | 0xff000000;
                darkPixels += pixel == dark ? 1 : 0;
                lightPixels += pixel == light ? 1 : 0;
            }
        }
        if (darkPixels == lightPixels) {
            return std::nullopt;
        }
        return darkPixels > lightPixels;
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

    // Every launch opens the main window, with a tray or without.
    void expectTheMainWindowAtLaunch()
    {
        ASSERT_TRUE(QTest::qWaitFor([&] { return mainWindowIsActive(); }, startMilliseconds))
            << "the main window did not come up at launch";
    }

    // Closes the main window that launch opened, which leaves Tarvik running.
    void closeTheMainWindow()
    {
        ASSERT_NO_FATAL_FAILURE(expectTheMainWindowAtLaunch());
        // A close request reaches only a window the window manager has taken on, which it
        // focuses first; one that came too early is asked again.
        bool isClosed = false;
        for (int attempt = 0; attempt < 5 && !isClosed; ++attempt) {
            // Active is not yet listed: the window manager updates its lists a moment apart.
            std::optional<std::uint32_t> window;
            ASSERT_TRUE(QTest::qWaitFor([&] { return (window = mainWindow()).has_value(); }, 10000));
            ASSERT_NO_FATAL_FAILURE(closeWindow(*window));
            isClosed = QTest::qWaitFor([&] { return !mainWindow(); }, 4000);
        }
        ASSERT_TRUE(isClosed);
        QTest::qWait(300);
        ASSERT_EQ(running.state(), QProcess::Running) << "closing the main window quit Tarvik";
    }

    void expectRaisedAfterClosing(const std::function<void()>& raise)
    {
        ASSERT_NO_FATAL_FAILURE(closeTheMainWindow());
        raise();
        EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindowIsActive(); }, 10000));
    }

    // Only the guide of a first run starts a download by itself.
    void expectTheSetupGuideFetchingASpeechModel()
    {
        ASSERT_NO_FATAL_FAILURE(expectTheMainWindowAtLaunch());
        EXPECT_TRUE(QTest::qWaitFor(
            [this] {
                return std::ranges::any_of(fetched,
                                           [](const QByteArray& target) { return target.contains("/resolve/"); });
            },
            startMilliseconds))
            << "asked the repository for: " << QByteArrayList(fetched).join(", ").toStdString();
    }

    // A tray host of the StatusNotifierItem kind on a private bus, which Tarvik is started on.
    void startTarvikWithATray(FakeStatusNotifierWatcher& watcher, PrivateBusService& bus)
    {
        ASSERT_TRUE(bus.start()) << "no D-Bus daemon for a private bus";
        ASSERT_TRUE(bus.serve(QString::fromLatin1(FakeStatusNotifierWatcher::service),
                              QString::fromLatin1(FakeStatusNotifierWatcher::path), &watcher));
        environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
        ASSERT_NO_FATAL_FAILURE(startTarvik(bus.client()));
        ASSERT_TRUE(QTest::qWaitFor([&] { return !watcher.items().isEmpty(); }, startMilliseconds))
            << "Tarvik put no tray icon on the bus";
    }

    // The running Tarvik's popup on screen: a mapped override-redirect child of the root window
    // with its process id; nothing when there is none.
    std::optional<QRect> popupGeometry()
    {
        const XcbConnection connection(xcb_connect(nullptr, nullptr));
        if (xcb_connection_has_error(connection.get())) {
            return std::nullopt;
        }
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        const XcbReply<xcb_query_tree_reply_t> tree(
            xcb_query_tree_reply(connection.get(), xcb_query_tree(connection.get(), root), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        const std::uint32_t pidAtom = X11Properties::atom(connection.get(), "_NET_WM_PID");
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
            const XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
                connection.get(), xcb_get_window_attributes(connection.get(), children[index]), nullptr));
            if (!attributes || !attributes->override_redirect || attributes->map_state != XCB_MAP_STATE_VIEWABLE) {
                continue;
            }
            const std::vector<std::uint32_t> pid =
                X11Properties::words(connection.get(), children[index], pidAtom, XCB_ATOM_CARDINAL);
            if (pid.empty() || pid.front() != std::uint32_t(running.processId())) {
                continue;
            }
            const XcbReply<xcb_get_geometry_reply_t> geometry(
                xcb_get_geometry_reply(connection.get(), xcb_get_geometry(connection.get(), children[index]), nullptr));
            if (geometry && geometry->width > 100) {
                return QRect(geometry->x, geometry->y, geometry->width, geometry->height);
            }
        }
        return std::nullopt;
    }

    // Moves the pointer there and clicks, as a mouse does.
    void clickAt(const QPoint& place)
    {
        const XcbConnection connection(xcb_connect(nullptr, nullptr));
        ASSERT_EQ(xcb_connection_has_error(connection.get()), 0);
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        xcb_warp_pointer(connection.get(), XCB_NONE, root, 0, 0, 0, 0, std::int16_t(place.x()),
                         std::int16_t(place.y()));
        const XcbReply<xcb_get_input_focus_reply_t> handled(
            xcb_get_input_focus_reply(connection.get(), xcb_get_input_focus(connection.get()), nullptr));
        input.click(1);
    }

    // The open popover's "Open" button raises the main window in the same process, and the
    // popover is gone.
    void expectOpenRaisesTheMainWindow(const QRect& popover)
    {
        ASSERT_FALSE(mainWindow()) << "the main window closed before the popover opened is back";
        // The header's "Open" button, at the popover's top right inside its 16-point margin.
        ASSERT_NO_FATAL_FAILURE(clickAt(popover.topLeft() + QPoint(popover.width() - 16 - 20, 16 + 20)));
        EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindowIsActive(); }, 10000));
        EXPECT_FALSE(popupGeometry());
        EXPECT_EQ(running.state(), QProcess::Running);
    }

    static inline std::unique_ptr<WindowManagerProcess> windowManager;
    TemporaryFolder folder;
    LoopbackHTTPServer repository;
    QList<QByteArray> fetched;
    QProcessEnvironment environment;
    X11ClientWindows windows;
    QProcess running;
    FakeInput input;
};

TEST_F(AppLaunchDesktopTest, ASecondLaunchRaisesTheRunningWindowAndLeavesAndATerminationSignalQuitsCleanly)
{
    ASSERT_NO_FATAL_FAILURE(startTarvik());
    ASSERT_NO_FATAL_FAILURE(expectRaisedAfterClosing([this] {
        environment.insert(QStringLiteral("DESKTOP_STARTUP_ID"), QStringLiteral("test-launch_TIME0"));
        EXPECT_EQ(launch(QStringLiteral(TARVIK_APP), {QStringLiteral("tarvik://open")}), 0);
    }));

    expectACleanQuitOnATerminationSignal();
}

// System monitors, top, pgrep -x, ps -C and pkill know Tarvik by its name, also once it has started
// itself again to set its numeric runtime's waits.
TEST_F(AppLaunchDesktopTest, TheRunningAppGoesByItsOwnNameAndArguments)
{
    environment.remove(QStringLiteral("GOMP_SPINCOUNT"));
    environment.remove(QStringLiteral("OMP_WAIT_POLICY"));
    ASSERT_NO_FATAL_FAILURE(startTarvik());
    const QString process = QStringLiteral("/proc/%1/").arg(running.processId());

    QFile name(process + QStringLiteral("comm"));
    ASSERT_TRUE(name.open(QIODevice::ReadOnly));
    EXPECT_EQ(name.readAll(), "tarvik\n");
    QFile commandLine(process + QStringLiteral("cmdline"));
    ASSERT_TRUE(commandLine.open(QIODevice::ReadOnly));
    EXPECT_EQ(commandLine.readAll().split('\0').first(), QFile::encodeName(QStringLiteral(TARVIK_APP)));
    EXPECT_EQ(QFileInfo(process + QStringLiteral("exe")).symLinkTarget(),
              QFileInfo(QStringLiteral(TARVIK_APP)).canonicalFilePath());
}

// An earlier install made the data folder and the folders of the user's words and sound with the
// session's umask; from the next start they are the user's only, as the settings are.
TEST_F(AppLaunchDesktopTest, AnEarlierInstallsDataBecomesTheUsersOnlyAtStart)
{
    const char* const files[] = {"Recordings/recording-1.wav", "HistoryAudio/6F1C0C3A.mp4", "Learning/learning.json",
                                 "Knowledge/knowledge.json", "Writing/memory.json"};
    {
        const ScopedUmask earlierSession(022);
        for (const char* name : files) {
            const QString path = dataFolder() + QLatin1Char('/') + QString::fromLatin1(name);
            ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
            QFile file(path);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        }
    }
    ASSERT_EQ(posixMode(dataFolder()), 0755u);

    ASSERT_NO_FATAL_FAILURE(startTarvik());
    const auto isPrivate = [&](const char* name) {
        const QString path = dataFolder() + QLatin1Char('/') + QString::fromLatin1(name);
        return posixMode(path) == 0600u && posixMode(QFileInfo(path).absolutePath()) == 0700u;
    };
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return std::all_of(std::begin(files), std::end(files), isPrivate); }, startMilliseconds));
    EXPECT_EQ(posixMode(dataFolder()), 0700u);
    for (const char* name : files) {
        EXPECT_TRUE(isPrivate(name)) << name;
    }
}

// A logout sends SIGTERM whatever the user is doing. With the dictation key held the microphone
// is open, and the quit closes it while the application can still do so.
TEST_F(AppLaunchDesktopTest, ATerminationSignalWhileTheDictationKeyIsHeldQuitsCleanly)
{
    ASSERT_TRUE(input.isAvailable()) << "no XTest on the display";
    PulseAudioPipeMicrophone pulse;
    if (pulse.problem()) {
        GTEST_SKIP() << "no PulseAudio server for the capture: " << pulse.problem()->toStdString();
    }
    // A microphone that delivers, if only silence: a pipe nobody writes gives the sound server nothing to record.
    ToneMicrophone microphone(pulse.pipePath());
    ASSERT_TRUE(microphone.isOpen());
    ASSERT_NO_FATAL_FAILURE(setUpDictation(pulse));
    ASSERT_NO_FATAL_FAILURE(startTarvik());

    const auto letGo = qScopeGuard([this] { input.key(QStringLiteral("RALT"), false); });
    ASSERT_NO_FATAL_FAILURE(holdTheDictationKey(pulse));
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return !QDir(dataFolder() + QStringLiteral("/Recordings")).entryList({QStringLiteral("*.wav")}).isEmpty();
        },
        startMilliseconds))
        << "no recording began";

    expectACleanQuitOnATerminationSignal();
}

// SIGTERM while a dictation is being transcribed: the process must not end under the worker,
// which the quit waits for, a while, before it lets the process end.
TEST_F(AppLaunchDesktopTest, ATerminationSignalDuringATranscriptionQuitsCleanly)
{
    ASSERT_TRUE(input.isAvailable()) << "no XTest on the display";
    PulseAudioPipeMicrophone pulse;
    if (pulse.problem()) {
        GTEST_SKIP() << "no PulseAudio server for the capture: " << pulse.problem()->toStdString();
    }
    ToneMicrophone microphone(pulse.pipePath());
    ASSERT_TRUE(microphone.isOpen());
    microphone.startToneNow();
    environment.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("no.kelmora.tarvik.*.debug=true"));
    environment.insert(QStringLiteral("QT_FORCE_STDERR_LOGGING"), QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(setUpDictation(pulse));
    ASSERT_NO_FATAL_FAILURE(startTarvik(QDBusConnection::sessionBus(), QProcess::MergedChannels));

    ASSERT_NO_FATAL_FAILURE(holdTheDictationKey(pulse));
    QTest::qWait(2000);
    input.key(QStringLiteral("RALT"), false);
    QByteArray output;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            output += running.readAll();
            return output.contains("Transcription started");
        },
        startMilliseconds))
        << "no transcription began:\n"
        << output.toStdString();

    expectACleanQuitOnATerminationSignal(&output);
}

// A sound server that stops answering leaves the capture the dictation key opens stuck in the
// sound library until the library gives up, half a minute on; a logout does not wait that long.
TEST_F(AppLaunchDesktopTest, ATerminationSignalWhileTheSoundServerDoesNotAnswerQuitsSoon)
{
    ASSERT_TRUE(input.isAvailable()) << "no XTest on the display";
    PulseAudioPipeMicrophone pulse;
    if (pulse.problem()) {
        GTEST_SKIP() << "no PulseAudio server for the capture: " << pulse.problem()->toStdString();
    }
    ASSERT_NO_FATAL_FAILURE(setUpDictation(pulse));
    ASSERT_NO_FATAL_FAILURE(startTarvik(QDBusConnection::sessionBus(), QProcess::MergedChannels));
    // Connected, as the server had answered until now; one that never answered leaves no
    // microphone to open.
    ASSERT_TRUE(QTest::qWaitFor([&] { return pulse.isConnected(running.processId()); }, startMilliseconds));
    pulse.stopAnswering();

    const auto letGo = qScopeGuard([this] { input.key(QStringLiteral("RALT"), false); });
    QByteArray output;
    ASSERT_NO_FATAL_FAILURE(holdTheDictationKey(
        [&] {
            output += running.readAll();
            return output.contains("Starting capture session");
        },
        output));

    ::kill(pid_t(running.processId()), SIGTERM);
    // Far less than the sound library's own wait, and ample for the quit's bounded waits.
    ASSERT_TRUE(running.waitForFinished(15000)) << "the quit waited for the sound server";
    output += running.readAll();
    EXPECT_EQ(running.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(running.exitCode(), 0) << output.toStdString();
}

TEST_F(AppLaunchDesktopTest, AFirstLaunchOpensTheSetupGuideWhichFetchesASpeechModel)
{
    ASSERT_NO_FATAL_FAILURE(startTarvik());
    expectTheSetupGuideFetchingASpeechModel();
}

// A tray could hold Tarvik, yet a new user meets the guide rather than an icon alone.
TEST_F(AppLaunchDesktopTest, AFirstLaunchWithATrayOpensTheSetupGuideToo)
{
    FakeStatusNotifierWatcher watcher;
    PrivateBusService bus;
    ASSERT_NO_FATAL_FAILURE(startTarvikWithATray(watcher, bus));
    expectTheSetupGuideFetchingASpeechModel();
    stopProcess(running);
}

TEST_F(AppLaunchDesktopTest, OpeningTheAddressThroughTheDesktopRaisesTheRunningWindow)
{
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty()) {
        GTEST_SKIP() << "xdg-open is not installed";
    }
    // Installed where a desktop looks for this user's launchers.
    const QString prefix = folder.filePath(QStringLiteral("prefix"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), prefix + QStringLiteral("/share"));
    ASSERT_EQ(
        launch(QStringLiteral(TARVIK_SCRIPTS "/install-desktop-entry.sh"), {QStringLiteral(TARVIK_BUILD_DIR), prefix}),
        0);
    ASSERT_NO_FATAL_FAILURE(startTarvik());
    ASSERT_NO_FATAL_FAILURE(expectRaisedAfterClosing(
        [this] { EXPECT_EQ(launch(QStringLiteral("xdg-open"), {QStringLiteral("tarvik://open")}), 0); }));
}

// The theme reaches the running app: the stored choice wins over the desktop, and under "System"
// the desktop's scheme from the settings portal is followed, also when it changes. The app runs on a bus of its own,
// where the only settings portal is the test's; the X server's default palette is light.
TEST_F(AppLaunchDesktopTest, TheMainWindowDrawsInTheStoredThemeOrTheDesktops)
{
    FakeSettingsPortal portal;
    PrivateBusService bus;
    ASSERT_TRUE(bus.start()) << "no D-Bus daemon for a private bus";
    ASSERT_TRUE(bus.serve(QString::fromLatin1(PortalColorScheme::portalService),
                          QString::fromLatin1(PortalColorScheme::portalPath), &portal));
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), bus.address());
    storeBeforeLaunch(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);

    portal.scheme = 2;
    storeBeforeLaunch(QString::fromLatin1(appThemeKey), toRaw(AppTheme::dark));
    ASSERT_NO_FATAL_FAILURE(startTarvik(bus.client()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindowIsDark() == true; }, startMilliseconds))
        << "\"Dark\" was stored, yet the main window is not dark";
    stopProcess(running);

    portal.scheme = 1;
    storeBeforeLaunch(QString::fromLatin1(appThemeKey), toRaw(AppTheme::system));
    ASSERT_NO_FATAL_FAILURE(startTarvik(bus.client()));
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindowIsDark() == true; }, startMilliseconds))
        << "under \"System\" the desktop prefers dark, yet the main window is not dark";
    // The desktop switches to light while Tarvik runs.
    portal.announce(bus.service(), 2);
    EXPECT_TRUE(QTest::qWaitFor([&] { return mainWindowIsDark() == false; }, startMilliseconds))
        << "the desktop switched to light, yet the main window stayed dark";
    stopProcess(running);
}

// The build's install rules, as a user installs Tarvik for themselves: a prefix with a space
// and a per cent sign shows the desktop entry's Exec quoted as a launcher reads it.
TEST(AppInstallTest, InstallingGivesTheBinaryADesktopEntryAndTheIcon)
{
    TemporaryFolder folder;
    const QString prefix = folder.filePath(QStringLiteral("my apps 100%"));
    QProcess install;
    install.setProcessChannelMode(QProcess::MergedChannels);
    install.start(QStringLiteral("cmake"),
                  {QStringLiteral("--install"), QStringLiteral(TARVIK_BUILD_DIR), QStringLiteral("--prefix"), prefix});
    ASSERT_TRUE(install.waitForFinished(120000));
    ASSERT_EQ(install.exitCode(), 0) << install.readAll().toStdString();

    const QString binary = prefix + QStringLiteral("/bin/tarvik");
    EXPECT_TRUE(QFileInfo(binary).isExecutable());
    const QString icon = prefix + QStringLiteral("/share/icons/hicolor/scalable/apps/no.kelmora.tarvik.svg");
    QFile iconFile(icon);
    ASSERT_TRUE(iconFile.open(QIODevice::ReadOnly)) << icon.toStdString();
    EXPECT_TRUE(iconFile.readAll().contains("<svg"));

    const QString entryPath = prefix + QStringLiteral("/share/applications/no.kelmora.tarvik.desktop");
    QFile entryFile(entryPath);
    ASSERT_TRUE(entryFile.open(QIODevice::ReadOnly | QIODevice::Text)) << entryPath.toStdString();
    const QStringList entry = QString::fromUtf8(entryFile.readAll()).split(QLatin1Char('\n'));
    EXPECT_TRUE(entry.contains(QStringLiteral("Icon=no.kelmora.tarvik")));
    const QStringList exec = entry.filter(QRegularExpression(QStringLiteral("^Exec=")));
    ASSERT_EQ(exec.size(), 1);
    EXPECT_EQ(parsedDesktopEntryExec(exec.first().mid(5)), (QStringList {binary, QStringLiteral("%u")}));

    QProcess validate;
    validate.setProcessChannelMode(QProcess::MergedChannels);
    validate.start(QStringLiteral("desktop-file-validate"), {entryPath});
    ASSERT_TRUE(validate.waitForFinished(30000)) << "desktop-file-validate did not run";
    EXPECT_EQ(validate.exitCode(), 0) << validate.readAll().toStdString();
}

// A click on the tray icon opens the popover beside it, in the running process. Trayer is an
// XEmbed tray across the top right of the screen, where its one icon sits.
TEST_F(AppLaunchDesktopTest, ClickingTheTrayIconOpensThePopoverBesideIt)
{
    const QString trayerPath = QStandardPaths::findExecutable(QStringLiteral("trayer"));
    ASSERT_FALSE(trayerPath.isEmpty()) << "trayer is not installed (scripts/install-deps.sh installs it)";
    ASSERT_TRUE(input.isAvailable()) << "no XTest on the display";
    QProcess trayer;
    trayer.start(trayerPath,
                 {QStringLiteral("--edge"), QStringLiteral("top"), QStringLiteral("--align"), QStringLiteral("right"),
                  QStringLiteral("--widthtype"), QStringLiteral("request"), QStringLiteral("--height"),
                  QStringLiteral("24")});
    ASSERT_TRUE(trayer.waitForStarted());
    storeBeforeLaunch(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
    ASSERT_NO_FATAL_FAILURE(startTarvik());
    ASSERT_NO_FATAL_FAILURE(closeTheMainWindow());

    const XcbConnection connection(xcb_connect(nullptr, nullptr));
    const int screenWidth = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->width_in_pixels;
    const QPoint icon(screenWidth - 12, 12);
    std::optional<QRect> popover;
    // The icon docks a moment after launch; a click before that reaches only the tray.
    for (int attempt = 0; attempt < 20 && !popover; ++attempt) {
        ASSERT_NO_FATAL_FAILURE(clickAt(icon));
        static_cast<void>(QTest::qWaitFor([&] { return (popover = popupGeometry()).has_value(); }, 1000));
    }
    ASSERT_TRUE(popover) << "clicking the tray icon showed no popover";
    EXPECT_EQ(popover->width(), 388);
    EXPECT_GE(popover->top(), 24) << "the popover covers the tray";
    EXPECT_LE(popover->right(), screenWidth - 1);
    EXPECT_GE(popover->right(), screenWidth - 60) << "the popover is not beside the icon";

    expectOpenRaisesTheMainWindow(*popover);
    stopProcess(running);
    stopProcess(trayer);
}

// A tray host of the StatusNotifierItem kind reports no icon geometry: activating the icon over
// the bus opens the popover by the pointer.
TEST_F(AppLaunchDesktopTest, ActivatingAStatusNotifierIconOpensThePopoverByThePointer)
{
    ASSERT_TRUE(input.isAvailable()) << "no XTest on the display";
    FakeStatusNotifierWatcher watcher;
    PrivateBusService bus;
    storeBeforeLaunch(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
    ASSERT_NO_FATAL_FAILURE(startTarvikWithATray(watcher, bus));
    ASSERT_NO_FATAL_FAILURE(closeTheMainWindow());

    const QPoint pointer(500, 400);
    {
        const XcbConnection connection(xcb_connect(nullptr, nullptr));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection.get())).data->root;
        xcb_warp_pointer(connection.get(), XCB_NONE, root, 0, 0, 0, 0, std::int16_t(pointer.x()),
                         std::int16_t(pointer.y()));
        xcb_flush(connection.get());
        QDBusMessage activation =
            QDBusMessage::createMethodCall(watcher.items().first(), QStringLiteral("/StatusNotifierItem"),
                                           QStringLiteral("org.kde.StatusNotifierItem"), QStringLiteral("Activate"));
        activation << pointer.x() << pointer.y();
        const QDBusMessage reply = bus.client().call(activation, QDBus::Block, 5000);
        ASSERT_NE(reply.type(), QDBusMessage::ErrorMessage) << reply.errorMessage().toStdString();
    }
    std::optional<QRect> popover;
    ASSERT_TRUE(QTest::qWaitFor([&] { return (popover = popupGeometry()).has_value(); }, 10000))
        << "activating the tray icon showed no popover";
    EXPECT_EQ(popover->width(), 388);
    EXPECT_EQ(popover->left(), pointer.x() - 388 / 2);
    EXPECT_EQ(popover->top(), pointer.y() + 4);

    expectOpenRaisesTheMainWindow(*popover);
    stopProcess(running);
}
}

TEST_F(AppLaunchDesktopTest, ACutSettingsFileLeavesEveryRecordingInPlace)
{
    const QString dataFolder = AppEnvironment::dataDirectory(environment.value(QStringLiteral("XDG_DATA_HOME")),
                                                             QString::fromLatin1(BuildConfig::appIdentifier));
    const QString settingsPath =
        environment.value(QStringLiteral("XDG_CONFIG_HOME")) + QStringLiteral("/Tarvik/defaults.json");
    const QDateTime yesterday = QDateTime::currentDateTimeUtc().addDays(-1);
    std::vector<HistoryItem> items;
    for (int index = 0; index < 2; ++index) {
        const QString recording = dataFolder + QStringLiteral("/Recordings/recording-%1.wav").arg(index);
        QDir().mkpath(QFileInfo(recording).absolutePath());
        QFile file(recording);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("RIFF");
        ASSERT_TRUE(file.setFileTime(yesterday, QFileDevice::FileModificationTime));
        HistoryItem item;
        item.id = QUuid::createUuid();
        item.date = yesterday;
        item.transcript = QStringLiteral("Dictated yesterday.");
        item.audioFileURL = QUrl::fromLocalFile(recording);
        items.push_back(item);
    }
    {
        DefaultsStore settings(settingsPath);
        settings.setValue(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
        settings.setValue(QString::fromLatin1(HistoryService::saveKey), HistoryItemList::write(items).value());
        // The recovery copy brings the finished setup back, so no guide fetches a model from elsewhere.
        PreferencesBackup(settings, dataFolder + QStringLiteral("/Settings/preferences.json")).checkpoint(true);
        settings.synchronize();
    }
    QFile settingsFile(settingsPath);
    ASSERT_TRUE(settingsFile.open(QIODevice::ReadWrite));
    ASSERT_TRUE(settingsFile.resize(settingsFile.size() - 15));
    settingsFile.close();
    const auto recordings = [&] { return QDir(dataFolder + QStringLiteral("/Recordings")).entryList(QDir::Files); };
    ASSERT_EQ(recordings().size(), 2);

    ASSERT_NO_FATAL_FAILURE(startTarvik());
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            return QFileInfo(settingsPath).dir().entryList({QStringLiteral("defaults.unreadable-*.json")}).size() == 1;
        },
        startMilliseconds))
        << "the cut file was not set aside";
    // The sweep, when there is one, runs in the background right after the history is loaded.
    QTest::qWait(3000);
    EXPECT_EQ(recordings().size(), 2);
}
