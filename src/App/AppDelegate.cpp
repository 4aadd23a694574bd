#include "App/AppDelegate.h"

#include "App/AppPages.h"
#include "App/AppSetupGuides.h"
#include "App/AppWritingCompanion.h"
#include "App/DesktopAccessibilityPermission.h"
#include "App/DictationKeyMonitor.h"
#include "App/RecorderWindowControl.h"
#include "App/TrayIconLook.h"
#include "App/UpdateLaunchCheck.h"
#include "Constants/AppSignals.h"
#include "Controllers/DictationDesktop.h"
#include "Controllers/MenuBarPopover.h"
#include "Controllers/MiniRecorderWindowController.h"
#include "Controllers/UpdateWindowController.h"
#include "Controllers/WritingNoticePanel.h"
#include "Controllers/WritingSuggestionPanel.h"
#include "Models/TrayIconSetting.h"
#include "Platform/AtSpi/AtSpiFocusTracker.h"
#include "Platform/Desktop/PortalColorScheme.h"
#include "Platform/X11/DisplayConnectionLoss.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Platform/X11/X11RawInputReader.h"
#include "Platform/X11/X11StartupNotification.h"
#include "Platform/X11/XTestKeyboard.h"
#include "Services/AgentHarness/AgentHarnessProcessRunner.h"
#include "Services/AudioRecordingService.h"
#include "Services/Backup/KnowledgeBackupService.h"
#include "Services/Backup/PreferencesBackup.h"
#include "Services/ClipboardService.h"
#include "Services/Companion/SuggestionTally.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Services/Fields/WebAppAccessibility.h"
#include "Services/HistoryService.h"
#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/CorrectionHandOn.h"
#include "Services/Learning/CorrectionObserver.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/Learning/StyleLearningService.h"
#include "Services/ModelDownloadService.h"
#include "Services/Transcription/FileTranscriptionJob.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Services/Transcription/TranscriptionFileCopy.h"
#include "Services/UpdateService.h"
#include "Theme/AppFonts.h"
#include "Theme/Theme.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/WorkerThread.h"
#include "Views/AppNavigator.h"
#include "Views/FirstModelRedirect.h"
#include "Views/MainWindow.h"
#include "Views/PageTable.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Setup/SetupGuideMaker.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMenu>
#include <QThread>
#include <QThreadPool>
#include <QWindow>
#include <cstdio>
#include <cstdlib>

namespace {

// The first style-learning check waits until launching has long settled.
constexpr double launchStyleCheckSeconds = 120;
// A dictation's transcription ends within seconds; a long file's may take minutes, which a
// logout does not wait for.
constexpr std::chrono::seconds speechWorkDeadline {5};
// Closing the microphone takes a moment; a sound server that does not answer would hold the
// close, behind a start stuck in the sound library, until the library gives up half a minute on.
constexpr std::chrono::seconds captureCloseDeadline {3};

// Work still running as the process ends would be deep in a library that the end unloads or
// waits for under it. When it did not end in time, the process leaves without its static
// destructors: the stores are on disk by now.
void leaveUnlessEnded(bool hasEnded, const QString& warning, const QLoggingCategory& category)
{
    if (hasEnded) {
        return;
    }
    AppLogger::warning(warning, category);
    std::fflush(nullptr);
    std::_Exit(0);
}
}

AppDelegate::AppDelegate(QObject* parent)
    : QObject(parent)
    , quitSequence_(std::make_unique<QuitSequence>(quitSteps()))
{
    connect(&quitSignals_, &QuitSignalNotifier::quitRequested, this, [this] { requestQuit(); });
    quitSequence_->acceptRequestsFrom(AppSignals::shared());
    connect(
        qApp, &QCoreApplication::aboutToQuit, this, [this] { quitSequence_->terminate(); }, Qt::DirectConnection);
    DisplayConnectionLoss::watch([this] { quitAfterLosingTheDisplay(); });
}

AppDelegate::~AppDelegate() = default;

QuitSequence::Steps AppDelegate::quitSteps()
{
    QuitSequence::Steps steps;
    steps.finishFollowing = [](std::function<void()> completion) {
        CorrectionObserver::shared().finishBeforeTermination(std::move(completion));
    };
    steps.flushes = {
        // An instruction edit may still wait for its delayed save.
        [] { RewritingSettingsModel::shared().flushSettings(); },
        [] { PreferencesBackup::shared().checkpoint(true); },
        [] { PromptHistoryStore::shared().flush(); },
        [] { LearningStore::shared().flush(); },
        [] { KnowledgeStore::shared().flush(); },
        [] { SuggestionTally::shared().flush(); },
    };
    steps.quit = [] { QCoreApplication::quit(); };
    // The flushes again, for what changed since, each store on disk before any step that can
    // wait on another process or the sound server; then the reading thread stopped while the
    // application object still exists.
    steps.terminationSteps = {
        [] { PreferencesBackup::shared().checkpoint(true); },
        [] { RewritingSettingsModel::shared().flushSettings(); },
        [] { PromptHistoryStore::shared().flush(); },
        [] { LearningStore::shared().flush(); },
        [] { KnowledgeStore::shared().flush(); },
        [] { SuggestionTally::shared().flush(); },
        [] { AppEnvironment::defaults().synchronize(); },
        [] { AgentHarnessProcessRunner::shared().terminateAll(); },
        [] { WebAppAccessibility::shared().withdrawBeforeTermination(); },
        [] { X11RawInputReader::shared().stop(); },
        // After the steps above, so that the tools had them to obey SIGTERM.
        [] { AgentHarnessProcessRunner::shared().killRemaining(); },
        // The shared recorder, made at launch, goes after the application object, which an open
        // microphone needs.
        [this] {
            if (miniRecorderController_) {
                leaveUnlessEnded(AudioRecordingService::shared().closeCapture(captureCloseDeadline),
                                 QStringLiteral("The microphone did not close in time; quitting without it"),
                                 AppLogger::audio());
            }
        },
        [] {
            const bool hasEnded = WorkerThread::finish(speechWorkDeadline);
            // The file transcriptions waiting on that work never resume now that the event loop
            // has stopped: what they would have done with it is done here, and their copies go.
            HistoryService::shared().finishAudioCopiesAtQuit();
            FileTranscriptionJob::removeWorkingCopiesAtQuit();
            AppEnvironment::defaults().synchronize();
            leaveUnlessEnded(hasEnded, QStringLiteral("A transcription did not end in time; quitting without it"),
                             AppLogger::transcription());
        },
    };
    return steps;
}

void AppDelegate::quitAfterLosingTheDisplay()
{
    if (QThread::currentThread() != thread()) {
        // A drawing thread met the broken connection first. The stores belong to the main
        // thread, so the quit runs there; this thread may not return, since Qt ends the process
        // as soon as it does. Should the main thread be stuck waiting for this one, the process
        // ends without the flushes rather than in a crash.
        QMetaObject::invokeMethod(this, &AppDelegate::quitAfterLosingTheDisplay, Qt::QueuedConnection);
        QThread::sleep(10);
        std::_Exit(1);
    }
    AppLogger::warning(QStringLiteral("The display is gone; quitting"), AppLogger::service());
    quitSequence_->finishNow();
    std::fflush(nullptr);
    // The stores are on disk and the reading thread and child processes are stopped; leaving
    // without the static destructors keeps them from running under the threads still going.
    std::_Exit(0);
}

void AppDelegate::applicationDidFinishLaunching()
{
    DefaultsStore& defaults = AppEnvironment::defaults();
    setUpAppearance();
    // Made first, so the services that read the language-model settings read its records.
    RewritingSettingsModel::shared();
    miniRecorderController_ = std::make_unique<MiniRecorderWindowController>();
    accessibilityPermission_ =
        std::make_unique<DesktopAccessibilityPermission>(DictationDesktop::standard().requestAccessibilityPermission);
    miniRecorderController_->setAccessibilityPermissionRequester(accessibilityPermission_.get());
    recorderControl_ = std::make_unique<RecorderWindowControl>(*miniRecorderController_);
    startLearning();
    startWritingCompanion();

    // A run that crashed left the copies of the files it was transcribing; none of this run's is older.
    QThreadPool::globalInstance()->start([launched = QDateTime::currentDateTimeUtc()] {
        TranscriptionFileCopy::removeLeftovers(QDir::tempPath(), launched);
    });
    WebAppAccessibility::shared().start();
    KnowledgeBackupService::shared().start();
    miniRecorderController_->showIdleRecorder();
    SelectedModelWarmupService::shared().start();
    observeAppSignals();

    keyMonitor_ = std::make_unique<DictationKeyMonitor>(X11RawInputReader::shared(), defaults,
                                                        [] { return AudioRecordingService::shared().isRecording(); });
    keyMonitor_->setRecorderControl(recorderControl_.get());
    keyMonitor_->setCaptureAhead({
        .open = [] { AudioRecordingService::shared().openCaptureAhead(); },
        .release = [] { AudioRecordingService::shared().stopSessionIfIdle(); },
    });
    keyMonitor_->setCompanion(writingCompanion_.get());
    inertKeyboard_ = std::make_unique<XTestKeyboard>();
    keyMonitor_->setLoneModifierMask([keyboard = inertKeyboard_.get()] { return keyboard->tapInertKey(); });
    keyMonitor_->setupHotkeyMonitoring();
    // Granted from the setup guide while the user was in the desktop's settings: Tarvik comes
    // back to the front with the guide.
    connect(&AppSignals::shared(), &AppSignals::accessibilityPermissionGranted, this, [this] {
        keyMonitor_->setupHotkeyMonitoring();
        openDashboard();
    });
    watchAccessibilityUntilGranted();

    UpdateService& updates = UpdateService::shared();
    updateWindow_ = std::make_unique<UpdateWindowController>(updates, defaults);
    connect(&updates, &UpdateService::showUpdateWindowPublisher, this, [this] { showUpdateWindow(); });
    runLaunchUpdateCheck(updates, defaults, [this] { showUpdateWindow(); });

    setUpMainWindow();
    setUpTrayIcon();
}

void AppDelegate::setUpAppearance()
{
    AppFonts::registerBundledFonts();
    // App-long, like the panels that draw with it.
    auto* desktop = new PortalColorScheme(QDBusConnection::sessionBus(),
                                          QString::fromLatin1(PortalColorScheme::portalService), qApp);
    Theme::install(new Theme(&AppEnvironment::defaults(), desktop, qApp));
}

void AppDelegate::startLearning()
{
    StyleLearningService& styleLearning = StyleLearningService::shared();
    CorrectionHandOn::shared().styleLearning = &styleLearning;
    styleLearning.scheduleCheck(launchStyleCheckSeconds);
    CorrectionHandOn::shared().knowledgeLearning = &KnowledgeLearningService::shared();
}

void AppDelegate::startWritingCompanion()
{
    // Field observation asks the focus tracker which object has the focus.
    AtSpiFocusTracker::shared().start();
    // App-long, like the companion: the panels' windows are made when first shown.
    WritingCompanionService::setSharedPanels(new WritingSuggestionPanel(), new WritingNoticePanel());
    WritingCompanionService& companion = WritingCompanionService::shared();
    writingCompanion_ = std::make_unique<AppWritingCompanion>(companion);
    RewritingSettingsModel::shared().setCompanionHooks({
        .settingsChanged = [&companion] { companion.settingsChanged(); },
        .forgetEverything = [&companion] { companion.forgetEverything(); },
    });
    miniRecorderController_->setWritingCompanion(writingCompanion_.get());
    companion.settingsChanged();
}

void AppDelegate::observeAppSignals()
{
    AppSignals& appSignals = AppSignals::shared();
    MiniRecorderWindowController* controller = miniRecorderController_.get();
    connect(&appSignals, &AppSignals::dashboardDictationRequested, controller, [controller] {
        if (!AudioRecordingService::shared().isRecording()) {
            controller->startRecording();
        }
    });
    connect(&appSignals, &AppSignals::recorderIdleVisibilityChanged, controller,
            &MiniRecorderWindowController::applyIdleVisibilityPreference);
    connect(&appSignals, &AppSignals::recorderPillPositionChanged, controller,
            &MiniRecorderWindowController::applyPillPosition);
    auto watchScreen = [controller](QScreen* screen) {
        connect(screen, &QScreen::geometryChanged, controller,
                &MiniRecorderWindowController::handleScreenParametersChanged);
    };
    for (QScreen* screen : QGuiApplication::screens()) {
        watchScreen(screen);
    }
    connect(qApp, &QGuiApplication::screenAdded, controller, [controller, watchScreen](QScreen* screen) {
        watchScreen(screen);
        controller->handleScreenParametersChanged();
    });
    connect(qApp, &QGuiApplication::screenRemoved, controller,
            &MiniRecorderWindowController::handleScreenParametersChanged);
}

void AppDelegate::watchAccessibilityUntilGranted()
{
    PermissionMonitor& monitor = PermissionMonitor::shared();
    accessibilityWatch_ = monitor.subscribe(1.0);
    connect(&monitor, &PermissionMonitor::checked, this, [this, &monitor] {
        if (accessibilityWatch_ && monitor.accessibilityTrusted() == true) {
            accessibilityWatch_.reset();
            keyMonitor_->setupHotkeyMonitoring();
        }
    });
}

void AppDelegate::showUpdateWindow()
{
    const std::optional<AppVersion> update = UpdateService::shared().availableUpdate();
    if (update) {
        updateWindow_->show(*update);
    }
}

void AppDelegate::setUpMainWindow()
{
    pages_ = makeAppPages();
    setupGuides_ = makeSetupGuides();
    mainWindow_ =
        std::make_unique<MainWindow>(AppNavigator::shared(), *pages_, *setupGuides_, AppEnvironment::defaults());
    firstModelRedirect_ = std::make_unique<FirstModelRedirect>(ModelDownloadService::shared(),
                                                               AppEnvironment::defaults(), AppNavigator::shared());
    connect(mainWindow_.get(), &MainWindow::shown, firstModelRedirect_.get(), &FirstModelRedirect::mainViewAppeared);
    connect(mainWindow_.get(), &MainWindow::quitRequested, this, &AppDelegate::requestQuit);
}

void AppDelegate::setUpTrayIcon()
{
    // The Settings page turns the icon on and off while the app runs.
    connect(&AppEnvironment::defaults(), &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == QLatin1String(TrayIconSetting::key)) {
            showTrayIconAsSet();
        }
    });
    showTrayIconAsSet();
}

void AppDelegate::showTrayIconAsSet()
{
    if (!TrayIconSetting::isShown(AppEnvironment::defaults()) || !QSystemTrayIcon::isSystemTrayAvailable()) {
        if (trayIcon_) {
            menuBarPopover_->close();
            trayIcon_->hide();
        }
        return;
    }
    if (!trayIcon_) {
        makeTrayIcon();
    }
    trayIcon_->show();
}

void AppDelegate::makeTrayIcon()
{
    trayMenu_ = std::make_unique<QMenu>();
    connect(trayMenu_->addAction(QStringLiteral("Open Tarvik")), &QAction::triggered, this,
            [this] { openDashboard(); });
    connect(trayMenu_->addAction(QStringLiteral("Quit")), &QAction::triggered, this, &AppDelegate::requestQuit);
    trayIcon_ = new QSystemTrayIcon(this);
    new TrayIconLook(*trayIcon_, WritingCompanionService::shared());
    trayIcon_->setContextMenu(trayMenu_.get());
    menuBarPopover_ =
        std::make_unique<MenuBarPopover>(HistoryService::shared(),
                                         MenuBarPopover::Actions {
                                             .openDashboard = [this] { openDashboard(); },
                                             .quit = [this] { requestQuit(); },
                                             .copy = [](const QString& text) { ClipboardService::shared().copy(text); },
                                         });
    connect(trayIcon_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
        if (reason == QSystemTrayIcon::Trigger) {
            menuBarPopover_->toggle(trayIcon_->geometry());
        }
    });
}

void AppDelegate::openDashboard(const QString& startupId)
{
    if (!mainWindow_) {
        return;
    }
    mainWindow_->showNormal();
    mainWindow_->raise();
    mainWindow_->requestActivate();
    if (QGuiApplication::platformName() == QStringLiteral("xcb")) {
        // Asked as a pager asks: a window manager that prevents focus stealing would otherwise
        // only flag the window, since the request that raised it came from another process.
        X11ClientWindows::shared().activate(std::uint32_t(mainWindow_->winId()));
        X11StartupNotification::complete(startupId, *mainWindow_);
    }
}
