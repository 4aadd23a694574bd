#pragma once

#include "App/QuitSequence.h"
#include "App/QuitSignalNotifier.h"
#include "Services/PermissionMonitor.h"

#include <QObject>
#include <QPointer>
#include <QSystemTrayIcon>
#include <memory>

class AccessibilityPermissionRequester;
class AppWritingCompanion;
class DictationKeyMonitor;
class FirstModelRedirect;
class MainWindow;
class MenuBarPopover;
class MiniRecorderWindowController;
class PageTable;
class RecorderWindowControl;
class SetupGuideMaker;
class UpdateWindowController;
class XTestKeyboard;
class QMenu;

// Starts Tarvik's services in their order once the application object exists, owns the recorder,
// the key watch, the main window and the tray item with its popover, and stops everything through
// one quit sequence. Closing the main window never quits: only the tray's Quit, Ctrl+Q in the main
// window, a termination signal or the session's end do.
class AppDelegate : public QObject {
    Q_OBJECT

public:
    explicit AppDelegate(QObject* parent = nullptr);
    ~AppDelegate() override;

    void applicationDidFinishLaunching();
    // Brings the main window forward, with the startup id of the launch that asked, if any.
    void openDashboard(const QString& startupId = QString());
    void requestQuit() { quitSequence_->requestQuit(); }

private:
    // The display's connection broke: the stores are flushed and the process ends with success.
    [[noreturn]] void quitAfterLosingTheDisplay();
    // The fonts and the one theme every view draws with, before any view loads.
    void setUpAppearance();
    void setUpMainWindow();
    void setUpTrayIcon();
    // Shows or hides the tray icon as its setting says, making it the first time.
    void showTrayIconAsSet();
    void makeTrayIcon();
    // Style and knowledge learning, which followed dictations and the recorder reach through the hand-on.
    void startLearning();
    // Field observation and the companion, told of settings, dictations and the draft key.
    void startWritingCompanion();
    void observeAppSignals();
    // Checks accessibility once a second until it is granted, then re-arms the key watch.
    void watchAccessibilityUntilGranted();
    void showUpdateWindow();
    QuitSequence::Steps quitSteps();

    std::unique_ptr<QuitSequence> quitSequence_;
    QuitSignalNotifier quitSignals_;
    // Before the recorder, whose alert asks through it.
    std::unique_ptr<AccessibilityPermissionRequester> accessibilityPermission_;
    // Before the recorder and the key watch, which hold it.
    std::unique_ptr<AppWritingCompanion> writingCompanion_;
    std::unique_ptr<MiniRecorderWindowController> miniRecorderController_;
    std::unique_ptr<RecorderWindowControl> recorderControl_;
    // Declared before the key monitor, which uses it until it goes.
    std::unique_ptr<XTestKeyboard> inertKeyboard_;
    std::unique_ptr<DictationKeyMonitor> keyMonitor_;
    std::unique_ptr<PermissionMonitor::Subscription> accessibilityWatch_;
    std::unique_ptr<UpdateWindowController> updateWindow_;
    // Before the main window, whose view holds the open page's view model from it.
    std::unique_ptr<PageTable> pages_;
    std::unique_ptr<SetupGuideMaker> setupGuides_;
    std::unique_ptr<MainWindow> mainWindow_;
    std::unique_ptr<FirstModelRedirect> firstModelRedirect_;
    std::unique_ptr<QMenu> trayMenu_;
    // The tray icon's click opens and closes it; the menu stays on the other button.
    std::unique_ptr<MenuBarPopover> menuBarPopover_;
    QPointer<QSystemTrayIcon> trayIcon_;
};
