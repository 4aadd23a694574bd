#include "Platform/X11/X11Properties.h"
#include "Platform/X11/X11WindowCapture.h"
#include "Platform/X11/XcbHandles.h"
#include "Support/HelperProcess.h"
#include "Support/TemporaryFolder.h"
#include "Support/WindowManagerProcess.h"

#include <QDir>
#include <QSet>
#include <QTest>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

namespace {

// The app's main window in a process of its own on a desktop with a window manager, each file
// dialog opened from its page as a user opens it, and what the screen then shows of the dialog.
class FileChooserDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "no test desktop: run under with-desktop-session.sh";
        ASSERT_TRUE(windowManager.failure().isEmpty()) << windowManager.failure().toStdString();
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = folder.filePath(QString::fromLatin1(variable));
            QDir().mkpath(path);
            environment.insert(QString::fromLatin1(variable), path);
        }
        ASSERT_TRUE(app.start(QStringLiteral(TARVIK_MAIN_WINDOW_HOST), environment));
        ASSERT_TRUE(app.command(QStringLiteral("show"), 120000)) << "the main window never became active";
    }

    // The distinct colours the screen shows inside the window; none when it cannot be read.
    qsizetype shownColours(std::uint32_t window)
    {
        const std::optional<ScreenCapture::Image> shot = capture.capture(window);
        if (!shot) {
            return 0;
        }
        QSet<QRgb> colours;
        for (int y = 0; y < shot->image.height(); ++y) {
            for (int x = 0; x < shot->image.width(); ++x) {
                colours.insert(shot->image.pixel(x, y) | 0xff000000);
            }
        }
        return colours.size();
    }

    // The window the window manager keeps the dialog with.
    static std::optional<std::uint32_t> transientFor(std::uint32_t window)
    {
        const XcbConnection connection(xcb_connect(nullptr, nullptr));
        const std::vector<std::uint32_t> owner =
            X11Properties::words(connection.get(), window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW);
        return owner.size() == 1 ? std::optional(owner.front()) : std::nullopt;
    }

    WindowManagerProcess windowManager;
    TemporaryFolder folder;
    HelperProcess app;
    X11WindowCapture capture;
};

}

// Transcribe a file › Choose file and Knowledge › Export. A dialog that is only mapped shows one
// colour (black); drawn, it shows its text and frames. Each stays with the main window.
TEST_F(FileChooserDesktopTest, EveryFileDialogDrawsOnScreenOverTheMainWindowInBothThemes)
{
    struct Chooser {
        const char* page;
        const char* button;
    };
    const Chooser choosers[] = {
        {"Transcribe a file", "transcribe-chooseFile"},
        {"Knowledge", "knowledgeExport"},
    };
    for (const char* theme : {"Light", "Dark"}) {
        ASSERT_TRUE(app.command(QStringLiteral("theme ") + QString::fromLatin1(theme)));
        for (const Chooser& chooser : choosers) {
            SCOPED_TRACE(std::string(chooser.page) + ", " + theme);
            const std::optional<QStringList> opened =
                app.query(QStringLiteral("click %1 %2")
                              .arg(QString::fromLatin1(chooser.button), QString::fromLatin1(chooser.page)),
                          150000);
            const QStringList dialogs = opened ? opened->filter(QStringLiteral("dialog ")) : QStringList();
            ASSERT_EQ(dialogs.size(), 1) << "no file dialog opened";
            const QStringList windows = dialogs.first().split(QLatin1Char(' '));
            const std::uint32_t dialog = windows[1].toUInt();
            const std::uint32_t mainWindow = windows[2].toUInt();

            qsizetype colours = 0;
            EXPECT_TRUE(QTest::qWaitFor([&] { return (colours = shownColours(dialog)) >= 32; }, 30000))
                << "the screen shows " << colours << " colours where the dialog is";
            EXPECT_EQ(transientFor(dialog), mainWindow);
            ASSERT_TRUE(app.command(QStringLiteral("close")));
        }
    }
}
