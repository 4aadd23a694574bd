#include "Support/TemporaryFolder.h"

#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

struct GalleryRun {
    int exitCode;
    QString errors;
};

// The gallery rendering one scene of QML text into a temporary folder.
GalleryRun renderWithGallery(const TemporaryFolder& folder, const char* scene)
{
    const QString file = folder.filePath(QStringLiteral("Scene.qml"));
    QFile written(file);
    EXPECT_TRUE(written.open(QIODevice::WriteOnly));
    written.write(scene);
    written.close();
    QProcess gallery;
    gallery.start(QStringLiteral(TARVIK_GALLERY), {QStringLiteral("--scene"), file, folder.path()});
    EXPECT_TRUE(gallery.waitForFinished(120000));
    return {gallery.exitCode(), QString::fromUtf8(gallery.readAllStandardError())};
}

}

TEST(GalleryTest, ASceneThatWarnsFailsTheRunWithTheWarning)
{
    struct Case {
        const char* name;
        const char* scene;
        const char* warning;
    };
    const Case cases[] = {
        {"binding error", "import QtQuick\nRectangle { width: 80; height: 40; color: noSuchColour.name }",
         "noSuchColour is not defined"},
        {"unknown symbol", "import QtQuick\nimport Tarvik\nSymbolIcon { symbol: \"no.such.symbol\" }",
         "no.such.symbol"},
        {"a face of no text style", "import QtQuick\nText { text: \"Write as yourself.\"; font.pixelSize: 30 }",
         "\"Write as yourself.\" in "},
        {"texts over each other",
         "import QtQuick\nimport Tarvik\nItem { width: 200; height: 80\n"
         "Text { text: \"this computer.\"; font: Theme.typography.captionSmall }\n"
         "Text { y: 4; text: \"Turned on by you.\"; font: Theme.typography.captionSmall } }",
         "\"this computer.\" and \"Turned on by you.\""},
    };
    for (const Case& example : cases) {
        TemporaryFolder folder;
        const GalleryRun run = renderWithGallery(folder, example.scene);
        EXPECT_NE(run.exitCode, 0) << example.name;
        EXPECT_TRUE(run.errors.contains(QString::fromLatin1(example.warning))) << run.errors.toStdString();
    }
}

TEST(GalleryTest, AQuietSceneIsRenderedInLightAndDark)
{
    TemporaryFolder folder;
    const GalleryRun run = renderWithGallery(
        folder, "import QtQuick\nimport Tarvik\nRectangle { width: 80; height: 40; color: Theme.colors.bgCard }");
    EXPECT_EQ(run.exitCode, 0) << run.errors.toStdString();
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Scene-light.png"))));
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("Scene-dark.png"))));
}
