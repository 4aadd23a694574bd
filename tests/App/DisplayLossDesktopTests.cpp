#include "Constants/BuildConfig.h"
#include "Services/ModelDownloadService.h"
#include "Support/HelperProcess.h"
#include "Support/PrivateSessionBus.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/AppEnvironment.h"
#include "Utilities/DefaultsStore.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Tarvik on an X server of the test's own, which the test then kills as a crashed server or a
// logout would, with a session bus of its own so no other test's Tarvik answers for it.
TEST(DisplayLossDesktopTest, LosingTheDisplayQuitsInOrderWithSuccess)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("Xvfb")).isEmpty()) << "Xvfb is not installed";
    ASSERT_TRUE(PrivateSessionBus::isAvailable()) << "dbus-daemon is not installed";
    TemporaryFolder folder;
    QProcess server;
    const auto stopServer = qScopeGuard([&] { stopProcess(server); });
    server.start(QStringLiteral("Xvfb"),
                 {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                  QStringLiteral("1280x1024x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForReadyRead(20000)) << "Xvfb never said its display";
    const QString display = QStringLiteral(":") + QString::fromUtf8(server.readLine()).trimmed();

    PrivateSessionBus bus;
    const QString busAddress = bus.start();
    ASSERT_FALSE(busAddress.isEmpty()) << "no private session bus";
    const QDBusConnection busClient = QDBusConnection::connectToBus(busAddress, QStringLiteral("display-loss"));
    const auto disconnect = qScopeGuard([] { QDBusConnection::disconnectFromBus(QStringLiteral("display-loss")); });

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME", "XDG_STATE_HOME"}) {
        const QString path = folder.filePath(QString::fromLatin1(variable));
        QDir().mkpath(path);
        environment.insert(QString::fromLatin1(variable), path);
    }
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), busAddress);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    DefaultsStore stored(
        folder.filePath(QStringLiteral("XDG_CONFIG_HOME/%1/defaults.json")
                            .arg(AppEnvironment::dataFolderName(QString::fromLatin1(BuildConfig::appIdentifier)))));
    // Nothing to fetch: a refused loopback port stands for the model repository.
    stored.setValue(ModelDownloadService::repositoryAddressKey, QStringLiteral("http://127.0.0.1:9/"));
    stored.synchronize();

    QProcess tarvik;
    const auto stopTarvik = qScopeGuard([&] { stopProcess(tarvik); });
    tarvik.setProcessEnvironment(environment);
    tarvik.setProcessChannelMode(QProcess::MergedChannels);
    tarvik.start(QStringLiteral(TARVIK_APP), {QStringLiteral("--uitesting")});
    ASSERT_TRUE(tarvik.waitForStarted());
    const QString name = QString::fromLatin1(BuildConfig::appIdentifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return busClient.interface()->isServiceRegistered(name).value(); }, 30000))
        << "Tarvik never took its name on its session bus";
    // Settled into idle: its launch work done, its threads reading.
    QTest::qWait(3000);

    server.kill();
    ASSERT_TRUE(tarvik.waitForFinished(30000)) << "Tarvik kept running without its display";
    const QString output = QString::fromUtf8(tarvik.readAll());
    EXPECT_EQ(tarvik.exitStatus(), QProcess::NormalExit) << output.toStdString();
    EXPECT_EQ(tarvik.exitCode(), 0) << output.toStdString();
    EXPECT_TRUE(output.contains(QStringLiteral("The display is gone; quitting"))) << output.toStdString();
    EXPECT_FALSE(output.contains(QStringLiteral("AddressSanitizer"))) << output.toStdString();
}

}
