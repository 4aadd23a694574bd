#include "Platform/Desktop/AppIcons.h"
#include "Platform/Desktop/DesktopEntryName.h"
#include "Support/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <QUuid>
#include <gtest/gtest.h>

namespace {

// A data folder with one app whose entry names `icon`; the id is new to this process, so the
// process-wide cache knows nothing of it yet.
struct AppFolder {
    explicit AppFolder(const QString& icon)
    {
        QDir().mkpath(folder.filePath(QStringLiteral("applications")));
        QFile entry(folder.filePath(QStringLiteral("applications/%1.desktop").arg(id)));
        entry.open(QIODevice::WriteOnly);
        entry.write(QStringLiteral("[Desktop Entry]\nName=Sample Editor\nIcon=%1\n").arg(icon).toUtf8());
    }

    QStringList folders() const { return {folder.path()}; }

    TemporaryFolder folder;
    QString id = QStringLiteral("org.example.App%1").arg(QUuid::createUuid().toString(QUuid::Id128));
};

}

TEST(AppIconsTest, AnAbsoluteIconPathIsReadOnceAndKept)
{
    TemporaryFolder pictures;
    const QString path = pictures.filePath(QStringLiteral("icon.png"));
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(picture.save(path));
    AppFolder app(path);
    EXPECT_EQ(DesktopEntryName::ofApp(app.id, app.folders()), QStringLiteral("Sample Editor"));

    const QImage first = AppIcons::icon(app.id, QSize(26, 26), app.folders());
    ASSERT_FALSE(first.isNull());
    EXPECT_EQ(first.pixelColor(5, 5), QColor(Qt::red));
    ASSERT_TRUE(QFile::remove(path));
    EXPECT_EQ(AppIcons::icon(app.id, QSize(26, 26), app.folders()), first) << "the second card reuses the icon";
}

TEST(AppIconsTest, AnAppNotFoundIsLookedUpAgain)
{
    TemporaryFolder pictures;
    const QString path = pictures.filePath(QStringLiteral("late.png"));
    AppFolder app(path);
    EXPECT_TRUE(AppIcons::icon(app.id, QSize(26, 26), app.folders()).isNull());

    QImage picture(16, 16, QImage::Format_ARGB32);
    picture.fill(Qt::blue);
    ASSERT_TRUE(picture.save(path));
    EXPECT_FALSE(AppIcons::icon(app.id, QSize(26, 26), app.folders()).isNull()) << "misses are not cached";
    EXPECT_TRUE(AppIcons::icon(QStringLiteral("../escape"), QSize(26, 26), app.folders()).isNull());
}
