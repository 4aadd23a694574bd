#include "Constants/BuildConfig.h"
#include "Services/Input/SystemInputActivity.h"

#include <QApplication>
#include <QCommandLineParser>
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

}

int main(int argc, char** argv)
{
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
    parser.process(*app);

    // Registered up front, so every service that asks for the input activity finds it.
    SystemInputActivity::shared();

    // Nothing to run yet: the app starts and quits cleanly.
    QMetaObject::invokeMethod(app.get(), &QCoreApplication::quit, Qt::QueuedConnection);
    return app->exec();
}
