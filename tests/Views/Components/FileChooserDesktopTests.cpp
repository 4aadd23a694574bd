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
#include <utility>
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
    // picks whose file dialog it shows, and brings its main window to the front; its X window.
    std::optional<std::uint32_t> start(HelperProcess& app, const QString& desktop)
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
        if (!app.start(QStringLiteral(TARVIK_MAIN_WINDOW_HOST), environment)) {
            return std::nullopt;
        }
        const std::optional<QStringList> shown = app.query(QStringLiteral("show"), 150000);
        const QStringList window = shown ? shown->filter(QStringLiteral("window ")) : QStringList();
        if (window.size() != 1) {
            return std::nullopt;
        }
        return window.first().split(QLatin1Char(' '))[1].toUInt();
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

    // What the screen shows of the window once two captures in a row agree; none when they never do.
    std::optional<ScreenCapture::Image> settledShot(std::uint32_t window)
    {
        std::optional<ScreenCapture::Image> last;
        std::optional<ScreenCapture::Image> shot;
        const bool isSettled = QTest::qWaitFor(
            [&] {
                last = std::exchange(shot, capture.capture(window));
                return last && shot && last->bounds == shot->bounds && last->image == shot->image;
            },
            30000);
        return isSettled ? shot : std::nullopt;
    }

    static qsizetype colours(const QImage& image)
    {
        QSet<QRgb> found;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                found.insert(image.pixel(x, y) | 0xff000000);
            }
        }
        return found.size();
    }

    // The share of the dialog's pixels that differ from what the screen showed there before it
    // opened. A window that is mapped but never drawn shows just that, so none of them differ.
    static double changedShare(const ScreenCapture::Image& dialog, const ScreenCapture::Image& before)
    {
        const QRect overlap = dialog.bounds.toRect().intersected(before.bounds.toRect());
        if (overlap.isEmpty()) {
            return 0;
        }
        const QPoint inDialog = dialog.bounds.toRect().topLeft();
        const QPoint inBefore = before.bounds.toRect().topLeft();
        qsizetype changed = 0;
        for (int y = overlap.top(); y <= overlap.bottom(); ++y) {
            for (int x = overlap.left(); x <= overlap.right(); ++x) {
                const QPoint point(x, y);
                changed += (dialog.image.pixel(point - inDialog) | 0xff000000)
                    != (before.image.pixel(point - inBefore) | 0xff000000);
            }
        }
        return double(changed) / (qsizetype(overlap.width()) * overlap.height());
    }

    WindowManagerProcess windowManager;
    TemporaryFolder folder;
    X11WindowCapture capture;
};

}

// Transcribe a file › Choose file, Knowledge › Export and the agent tool's Choose… on the Models
// page's rewriting card, with the dialog the app draws itself and with the one a GTK desktop's
// platform theme brings. Drawn, the dialog shows its text and frames in place of the main window
// it covers; one that is only mapped shows a single colour or still the main window. Each is kept
// with the main window.
TEST_F(FileChooserDesktopTest, EveryFileDialogDrawsOnScreenOverTheMainWindowInBothThemes)
{
    struct Chooser {
        const char* page;
        // The items clicked in turn, the last of which opens the dialog.
        QStringList items;
    };
    const Chooser choosers[] = {
        {"Transcribe a file", {QStringLiteral("transcribe-chooseFile")}},
        {"Knowledge", {QStringLiteral("knowledgeExport")}},
        {"Models", {QStringLiteral("models-tab-rewriting"), QStringLiteral("chooseButton")}},
    };
    for (const QString& desktop : {QString(), QStringLiteral("XFCE")}) {
        SCOPED_TRACE("desktop \"" + desktop.toStdString() + '"');
        HelperProcess app;
        const std::optional<std::uint32_t> mainWindow = start(app, desktop);
        ASSERT_TRUE(mainWindow) << "the main window never became active";
        for (const char* theme : {"Light", "Dark"}) {
            ASSERT_TRUE(app.command(QStringLiteral("theme ") + QString::fromLatin1(theme)));
            for (const Chooser& chooser : choosers) {
                SCOPED_TRACE(std::string(chooser.page) + ", " + theme);
                // The main window where the dialog is about to cover it.
                std::optional<ScreenCapture::Image> before;
                // Whether the app did as told, within a minute and a half for a loaded machine.
                const auto does = [&](const QString& command, const QString& refusal = QStringLiteral("no item")) {
                    const std::optional<QStringList> said = app.query(command, 90000);
                    return said && !said->contains(refusal);
                };
                ASSERT_TRUE(does(QStringLiteral("page ") + QString::fromLatin1(chooser.page)));
                for (const QString& item : chooser.items) {
                    if (item == chooser.items.last()) {
                        ASSERT_TRUE(does(QStringLiteral("find ") + item)) << item.toStdString();
                        before = settledShot(*mainWindow);
                        ASSERT_TRUE(before) << "the main window never stood still on screen";
                    }
                    ASSERT_TRUE(does(QStringLiteral("click ") + item)) << item.toStdString();
                }
                ASSERT_TRUE(does(QStringLiteral("dialog"), QStringLiteral("no dialog"))) << "no file dialog opened";

                std::optional<std::uint32_t> dialog;
                ASSERT_TRUE(QTest::qWaitFor([&] { return (dialog = shownDialogOf(*mainWindow)).has_value(); }, 30000))
                    << "no window on screen is kept with the main window";
                qsizetype shownColours = 0;
                double changed = 0;
                EXPECT_TRUE(QTest::qWaitFor(
                    [&] {
                        const std::optional<ScreenCapture::Image> shot = capture.capture(*dialog);
                        if (!shot) {
                            return false;
                        }
                        shownColours = colours(shot->image);
                        changed = changedShare(*shot, *before);
                        return shownColours >= 32 && changed >= 0.25;
                    },
                    30000))
                    << "the screen shows " << shownColours << " colours where the dialog is, and "
                    << qRound(changed * 100) << "% of it differs from the main window beneath";
                ASSERT_TRUE(app.command(QStringLiteral("close")));
                ASSERT_TRUE(QTest::qWaitFor([&] { return !shownDialogOf(*mainWindow); }, 30000))
                    << "the dialog stayed on screen";
            }
        }
    }
}
