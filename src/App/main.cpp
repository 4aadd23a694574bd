#include "App/AppDelegate.h"
#include "App/SingleInstance.h"
#include "Constants/BuildConfig.h"
#include "Models/HotkeyOption.h"
#include "Platform/Speech/NumericRuntimeWaits.h"
#include "Services/Backup/PreferencesBackup.h"
#include "Services/Input/SystemInputActivity.h"
#include "Services/PrivateUserData.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QQuickWindow>
#include <QUrl>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// --version and --help answer without a display, so they work over ssh and in scripts.
bool asksOnlyForInformation(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        for (const char* option : {"--version", "-v", "--help", "-h", "--help-all"}) {
            if (std::strcmp(argv[i], option) == 0) {
                return true;
            }
        }
    }
    return false;
}

// "tarvik://open" is the only address Tarvik takes; anything else is refused and launches plainly.
void refuseUnknownAddresses(const QStringList& arguments)
{
    for (const QString& argument : arguments) {
        const QUrl url(argument);
        if (url.scheme() != QStringLiteral("tarvik") || url.host() != QStringLiteral("open")) {
            std::fprintf(stderr, "Tarvik opens only tarvik://open; ignoring \"%s\".\n", qPrintable(argument));
        }
    }
}

// The steps that need the defaults store ready before any window or service reads it.
void prepareDefaults(const QCommandLineParser& parser, const QCommandLineOption& uiTesting)
{
    PreferencesBackup::shared().start();
    HotkeySettings::keepEarlierDefault(AppEnvironment::defaults());
    if (parser.isSet(uiTesting)) {
        AppEnvironment::defaults().setValue(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
    }
}

}

int main(int argc, char** argv)
{
    Speech::restartWithShortNumericWaits(argv);
    // The views use no shaders, and the software scene graph draws them alike while keeping a GL
    // stack (a third of the idle app's memory under a software GL driver) out of the process.
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND")) {
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
    }
    std::unique_ptr<QCoreApplication> app;
    if (asksOnlyForInformation(argc, argv)) {
        app = std::make_unique<QCoreApplication>(argc, argv);
    } else {
        app = std::make_unique<QApplication>(argc, argv);
    }
    QCoreApplication::setApplicationName(QStringLiteral("Tarvik"));
    QCoreApplication::setApplicationVersion(QString::fromLatin1(BuildConfig::appVersion));
    QGuiApplication::setDesktopFileName(QString::fromLatin1(BuildConfig::appIdentifier));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Dictation and writing assistant"));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption uiTesting(QStringLiteral("uitesting"), QStringLiteral("Skip the setup guide."));
    parser.addOption(uiTesting);
    parser.addPositionalArgument(QStringLiteral("url"), QStringLiteral("tarvik://open brings up the main window."),
                                 QStringLiteral("[url]"));
    parser.process(*app);
    if (!qobject_cast<QApplication*>(app.get())) {
        // An information option after "--" is no option to the parser, which then answered
        // nothing; the usage answers it, still without a display.
        parser.showHelp(0);
    }
    refuseUnknownAddresses(parser.positionalArguments());

    const QString startupId = qEnvironmentVariable("DESKTOP_STARTUP_ID");
    SingleInstance instance(QDBusConnection::sessionBus(), QString::fromLatin1(BuildConfig::appIdentifier));
    if (!instance.claim()) {
        if (instance.activateRunning(startupId)) {
            return 0;
        }
        std::fprintf(stderr, "Tarvik could not claim its name on the session bus; running without it.\n");
    }
    static_cast<QApplication*>(app.get())->setQuitOnLastWindowClosed(false);

    // Before any service writes there.
    PrivateUserData::secure(AppEnvironment::dataDirectory());
    // Registered up front, so every service that asks for the input activity finds it.
    SystemInputActivity::shared();
    prepareDefaults(parser, uiTesting);

    int exitCode = 0;
    {
        AppDelegate delegate;
        QObject::connect(&instance, &SingleInstance::activationRequested, &delegate, &AppDelegate::openDashboard);
        delegate.applicationDidFinishLaunching();
        // Every launch opens the main window, the setup guide on a first run, tray or not: an
        // icon alone tells a new user nothing. A second launch raises this same window.
        delegate.openDashboard(startupId);
        exitCode = app->exec();
    }
    return exitCode;
}
