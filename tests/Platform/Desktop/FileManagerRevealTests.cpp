#include "Platform/Desktop/FileManagerReveal.h"
#include "Support/PrivateBusService.h"

#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMutex>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The desktop's file manager, recording what it is asked to show.
class FakeFileManager : public QDBusVirtualObject {
public:
    QString introspect(const QString&) const override { return {}; }

    bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override
    {
        {
            const QMutexLocker lock(&mutex_);
            calls_.append(message.member() + QLatin1Char(' ') + message.arguments().value(0).toStringList().join(','));
        }
        connection.send(message.createReply());
        return true;
    }

    QStringList calls() const
    {
        const QMutexLocker lock(&mutex_);
        return calls_;
    }

private:
    mutable QMutex mutex_;
    QStringList calls_;
};

}

TEST(FileManagerRevealTest, TheFileManagerIsAskedToShowTheFileByItsUri)
{
    PrivateBusService bus;
    ASSERT_TRUE(bus.start()) << "the test needs dbus-daemon";
    FakeFileManager manager;
    ASSERT_TRUE(bus.serve(QStringLiteral("org.freedesktop.FileManager1"),
                          QStringLiteral("/org/freedesktop/FileManager1"), &manager));
    QList<QUrl> opened;
    FileManagerReveal reveal(bus.client(), [&](const QUrl& folder) { opened.append(folder); });

    reveal.reveal(QStringLiteral("/tmp/History Audio/rec 1.wav"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !manager.calls().isEmpty(); }, 5000));
    EXPECT_EQ(manager.calls(), QStringList {QStringLiteral("ShowItems file:///tmp/History%20Audio/rec%201.wav")});
    QTest::qWait(100);
    EXPECT_TRUE(opened.isEmpty());
}

TEST(FileManagerRevealTest, WithoutAFileManagerTheFolderOpens)
{
    PrivateBusService bus;
    ASSERT_TRUE(bus.start()) << "the test needs dbus-daemon";
    QList<QUrl> opened;
    FileManagerReveal reveal(bus.client(), [&](const QUrl& folder) { opened.append(folder); });

    reveal.reveal(QStringLiteral("/tmp/History Audio/rec 1.wav"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !opened.isEmpty(); }, 5000));
    EXPECT_EQ(opened, QList<QUrl> {QUrl::fromLocalFile(QStringLiteral("/tmp/History Audio"))});
}
