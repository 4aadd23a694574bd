#include "Platform/X11/XcbHandles.h"
#include "Support/FieldWindowProcess.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QTest>
#include <cstring>
#include <gtest/gtest.h>
#include <optional>
#include <xcb/xcb.h>

namespace {

constexpr std::uint32_t desktopColour = 0x3366cc;

// The display as another client sees it: properties of the root window, the panel's mapping,
// and the pixels on the screen.
class ScreenObserver {
public:
    ScreenObserver()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        if (connection_ && !xcb_connection_has_error(connection_.get())) {
            root_ = xcb_setup_roots_iterator(xcb_get_setup(connection_.get())).data->root;
        }
    }

    bool isOpen() const { return root_ != 0; }
    std::uint32_t root() const { return root_; }

    std::uint32_t atom(const char* name)
    {
        const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
            connection_.get(), xcb_intern_atom(connection_.get(), 0, std::strlen(name), name), nullptr));
        return reply ? reply->atom : 0;
    }

    std::optional<std::uint32_t> cardinal(std::uint32_t window, const char* name)
    {
        const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
            connection_.get(), xcb_get_property(connection_.get(), 0, window, atom(name), XCB_ATOM_ANY, 0, 1),
            nullptr));
        if (!reply || xcb_get_property_value_length(reply.get()) < 4) {
            return std::nullopt;
        }
        return *static_cast<const std::uint32_t*>(xcb_get_property_value(reply.get()));
    }

    std::optional<std::uint32_t> activeWindow() { return cardinal(root_, "_NET_ACTIVE_WINDOW"); }
    // An EWMH window manager names its check window on the root window.
    bool hasWindowManager() { return cardinal(root_, "_NET_SUPPORTING_WM_CHECK").value_or(0) != 0; }
    std::optional<std::uint32_t> currentDesktop() { return cardinal(root_, "_NET_CURRENT_DESKTOP"); }

    bool hasCompositingManager()
    {
        const XcbReply<xcb_get_selection_owner_reply_t> owner(xcb_get_selection_owner_reply(
            connection_.get(), xcb_get_selection_owner(connection_.get(), atom("_NET_WM_CM_S0")), nullptr));
        return owner && owner->owner != XCB_WINDOW_NONE;
    }

    bool isViewable(std::uint32_t window)
    {
        const XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
            connection_.get(), xcb_get_window_attributes(connection_.get(), window), nullptr));
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    void paintDesktop(std::uint32_t colour)
    {
        xcb_change_window_attributes(connection_.get(), root_, XCB_CW_BACK_PIXEL, &colour);
        xcb_clear_area(connection_.get(), 0, root_, 0, 0, 0, 0);
        xcb_aux_sync();
    }

    // Asks the window manager for a number of workspaces, or to switch to one, as a pager does.
    void askWindowManager(const char* property, std::uint32_t value)
    {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 32;
        event.window = root_;
        event.type = atom(property);
        event.data.data32[0] = value;
        event.data.data32[1] = XCB_CURRENT_TIME;
        xcb_send_event(connection_.get(), 0, root_,
                       XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                       reinterpret_cast<const char*>(&event));
        xcb_aux_sync();
    }

    // The colour of one pixel of the screen, as 0xRRGGBB.
    std::optional<std::uint32_t> pixel(int x, int y)
    {
        const XcbReply<xcb_get_image_reply_t> image(
            xcb_get_image_reply(connection_.get(),
                                xcb_get_image(connection_.get(), XCB_IMAGE_FORMAT_Z_PIXMAP, root_, std::int16_t(x),
                                              std::int16_t(y), 1, 1, ~0u),
                                nullptr));
        if (!image || xcb_get_image_data_length(image.get()) < 4) {
            return std::nullopt;
        }
        return *reinterpret_cast<const std::uint32_t*>(xcb_get_image_data(image.get())) & 0xffffff;
    }

private:
    void xcb_aux_sync()
    {
        free(xcb_get_input_focus_reply(connection_.get(), xcb_get_input_focus(connection_.get()), nullptr));
    }

    XcbConnection connection_;
    std::uint32_t root_ = 0;
};

// The panel host (tests/Helpers) as a child process on the test display.
class PanelHost {
public:
    PanelHost()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        process_.setProcessEnvironment(environment);
        process_.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        process_.start(QStringLiteral(TARVIK_RECORDER_PANEL_HOST), {});
        ready_ = process_.waitForStarted(5000) && !command({}).isEmpty();
    }
    ~PanelHost()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(3000)) {
            process_.kill();
            process_.waitForFinished(3000);
        }
    }

    bool isReady() const { return ready_; }

    // Sends a command and collects its answers before its "ok" (or "ready"), passing over what
    // the host logs; empty on failure.
    QStringList command(const QString& line)
    {
        if (!line.isEmpty()) {
            process_.write(line.toUtf8() + '\n');
        }
        QStringList lines;
        // Loading the panel's QML in a sanitizer build on a busy machine takes many seconds.
        const QDeadlineTimer deadline(45000);
        while (!deadline.hasExpired()) {
            while (process_.canReadLine()) {
                const QString answer = QString::fromUtf8(process_.readLine()).trimmed();
                if (answer == QLatin1String("ok") || answer == QLatin1String("ready")) {
                    lines.append(answer);
                    return lines;
                }
                if (answer == QLatin1String("failed") || answer == QLatin1String("unknown")) {
                    return {};
                }
                if (answer.startsWith(QLatin1String("panel ")) || answer.startsWith(QLatin1String("menu "))) {
                    lines.append(answer);
                }
            }
            if (process_.state() == QProcess::NotRunning) {
                return {};
            }
            process_.waitForReadyRead(50);
        }
        return {};
    }

private:
    QProcess process_;
    bool ready_ = false;
};

}

TEST(RecorderPanelDesktopTest, PanelAndMenusLeaveTheFocusAloneShowOnEveryWorkspaceAndShowTheDesktopAroundThePill)
{
    // Every piece of this desktop is one the test session brings, so a missing one is a failure.
    FieldWindowProcess field;
    ASSERT_TRUE(field.failure().isEmpty()) << field.failure().toStdString();
    ScreenObserver display;
    ASSERT_TRUE(display.isOpen()) << "the test display cannot be reached";
    ASSERT_TRUE(display.hasWindowManager())
        << "no window manager runs on the test display (openbox: scripts/install-deps.sh installs it)";
    ASSERT_FALSE(display.hasCompositingManager()) << "this test is about a desktop without a compositor";
    const std::optional<std::uint32_t> testWindow = display.activeWindow();
    ASSERT_TRUE(testWindow && *testWindow != 0);
    ASSERT_EQ(display.cardinal(*testWindow, "_NET_WM_PID"), std::uint32_t(field.processId()));
    display.paintDesktop(desktopColour);

    PanelHost host;
    ASSERT_TRUE(host.isReady());
    const QStringList shown = host.command(QStringLiteral("show"));
    ASSERT_EQ(shown.size(), 2) << shown.join(QLatin1Char('|')).toStdString();
    const QStringList panel = shown.first().split(QLatin1Char(' '));
    ASSERT_EQ(panel.size(), 6);
    const std::uint32_t panelWindow = panel[1].toUInt();
    const QRectF pill(panel[2].toDouble(), panel[3].toDouble(), panel[4].toDouble(), panel[5].toDouble());
    EXPECT_TRUE(display.isViewable(panelWindow));
    EXPECT_EQ(display.activeWindow(), testWindow) << "showing the panel";

    // Around the pill the desktop shows through; the pill itself is drawn.
    const int middle = int(pill.center().y());
    EXPECT_EQ(display.pixel(int(pill.left()) - 4, middle), desktopColour) << "left of the pill";
    EXPECT_EQ(display.pixel(int(pill.right()) + 4, middle), desktopColour) << "right of the pill";
    EXPECT_EQ(display.pixel(int(pill.center().x()), int(pill.top()) - 4), desktopColour) << "above the pill";
    EXPECT_EQ(display.pixel(int(pill.left()) + 1, int(pill.top()) + 1), desktopColour) << "the pill's round corner";
    EXPECT_NE(display.pixel(int(pill.left()) + 8, middle), desktopColour) << "inside the pill";

    ASSERT_FALSE(host.command(QStringLiteral("record")).isEmpty());
    const QStringList menu = host.command(QStringLiteral("menu"));
    ASSERT_EQ(menu.size(), 2);
    EXPECT_NE(menu.first(), QStringLiteral("menu none"));
    EXPECT_EQ(display.activeWindow(), testWindow) << "opening a chip menu";
    ASSERT_FALSE(host.command(QStringLiteral("close")).isEmpty());
    EXPECT_EQ(display.activeWindow(), testWindow) << "closing the chip menu";

    const std::uint32_t desktop = display.currentDesktop().value_or(0);
    if (display.cardinal(display.root(), "_NET_NUMBER_OF_DESKTOPS").value_or(1) < desktop + 2) {
        display.askWindowManager("_NET_NUMBER_OF_DESKTOPS", desktop + 2);
    }
    display.askWindowManager("_NET_CURRENT_DESKTOP", desktop + 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return display.currentDesktop() == desktop + 1; }, 5000))
        << "the window manager did not switch workspaces";
    EXPECT_TRUE(display.isViewable(panelWindow)) << "after the workspace switch";
    display.askWindowManager("_NET_CURRENT_DESKTOP", desktop);
}
