#include "Constants/BuildConfig.h"

#include <QApplication>
#include <QCommandLineParser>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tarvik"));
    QApplication::setApplicationVersion(QString::fromLatin1(BuildConfig::appVersion));
    QApplication::setDesktopFileName(QString::fromLatin1(BuildConfig::appIdentifier));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Dictation and writing assistant"));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    // Nothing to run yet: the app starts and quits cleanly.
    QMetaObject::invokeMethod(&app, &QCoreApplication::quit, Qt::QueuedConnection);
    return app.exec();
}
