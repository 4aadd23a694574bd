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
    }

    // Starts the app as on `desktop` (as XDG_CURRENT_DESKTOP names it; empty for none), which
    // picks whose file dialog it shows, and brings its main window to the front.
    bool start(HelperProcess& app, const QString& desktop)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        environment.remove(QStringLiteral("QT_QPA_PLATFORMTHEME"));
        environment.insert(QStringLiteral("XDG_CURRENT_DESKTOP"), desktop);
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"}) {
            const QString path = folder.filePath(QStringLiteral("%1-%2").arg(desktop, QString::fromLatin1(variable)));
            QDir().mkpath(path);
            environment.insert(QString::fromLatin1(variable), path);
        }
        return app.start(QStringLiteral(TARVIK_MAIN_WINDOW_HOST), environment)
            && app.command(QStringLiteral("show"), 120000);
    }

    // The window on screen that the window manager keeps with `owner`, whichever process draws it.
    static std::optional<std::uint32_t> shownDialogOf(std::uint32_t owner)
    {
        const XcbConnection connection(xcb_connect(nullptr, nullptr));
        xcb_connection_t* const x = connection.get();
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(x)).data->root;
        for (const std::uint32_t window :
             X11Properties::words(x, root, X11Properties::atom(x, "_NET_CLIENT_LIST"), XCB_ATOM_WINDOW)) {
            if (X11Properties::words(x, window, XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW)
                == std::vector<std::uint32_t> {owner}) {
                return window;
            }
        }
        return std::nullopt;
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

    WindowManagerProcess windowManager;
    TemporaryFolder folder;
    X11WindowCapture capture;
};

}

// Transcribe a file › Choose file and Knowledge › Export, with the dialog the app draws itself and
// with the one a GTK desktop's platform theme brings. A dialog that is only mapped shows one colour
// (black); drawn, it shows its text and frames. Each is kept with the main window.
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
    for (const QString& desktop : {QString(), QStringLiteral("XFCE")}) {
        SCOPED_TRACE("desktop \"" + desktop.toStdString() + '"');
        HelperProcess app;
        ASSERT_TRUE(start(app, desktop)) << "the main window never became active";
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
                const std::uint32_t mainWindow = dialogs.first().split(QLatin1Char(' '))[1].toUInt();

                std::optional<std::uint32_t> dialog;
                ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = shownDialogOf(mainWindow)).has_value(); }, 30000))
                    << "no window on screen is kept with the main window";
                qsizetype colours = 0;
                EXPECT_TRUE(QTest::qWaitFor([&] { return (colours = shownColours(*dialog)) >= 32; }, 30000))
                    << "the screen shows " << colours << " colours where the dialog is";
                ASSERT_TRUE(app.command(QStringLiteral("close")));
                ASSERT_TRUE(QTest::qWaitFor([&] { return !shownDialogOf(mainWindow); }, 30000))
                    << "the dialog stayed on screen";
            }
        }
    }
}
