#include "Platform/X11/ApplicationEventTime.h"

#include <QAbstractNativeEventFilter>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QWindow>
#include <cstring>
#include <memory>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

constexpr int answerMilliseconds = 500;
const char stampName[] = "_TARVIK_EVENT_TIME";

// Notices the property change on the stamp window; Qt takes the time from it right after.
class StampWatch : public QAbstractNativeEventFilter {
public:
    StampWatch(xcb_window_t window, xcb_atom_t atom)
        : window_(window)
        , atom_(atom)
    {
    }

    bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr*) override
    {
        if (eventType != "xcb_generic_event_t") {
            return false;
        }
        const auto* event = static_cast<const xcb_generic_event_t*>(message);
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = static_cast<const xcb_property_notify_event_t*>(message);
            if (!time && notify->window == window_ && notify->atom == atom_) {
                time = notify->time;
            }
        }
        return false;
    }

    std::optional<std::uint32_t> time;

private:
    xcb_window_t window_;
    xcb_atom_t atom_;
};

xcb_atom_t stampAtom(xcb_connection_t* connection)
{
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> reply(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(stampName), stampName), nullptr),
        &std::free);
    return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
}

}

std::optional<std::uint32_t> ApplicationEventTime::refresh()
{
    // The offscreen platform may offer the X11 interface too, without a connection of its own.
    if (!qGuiApp || QGuiApplication::platformName() != QLatin1String("xcb")) {
        return std::nullopt;
    }
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return std::nullopt;
    }
    // A window of Qt's own, never shown: Qt reads the time of every property change on its windows.
    static QWindow* const stampWindow = [] {
        auto* window = new QWindow;
        window->create();
        return window;
    }();
    static const xcb_atom_t atom = stampAtom(connection);
    if (atom == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const auto window = xcb_window_t(stampWindow->winId());
    StampWatch watch(window, atom);
    qGuiApp->installNativeEventFilter(&watch);
    xcb_change_property(connection, XCB_PROP_MODE_APPEND, window, atom, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection);
    const QDeadlineTimer deadline(answerMilliseconds);
    while (!watch.time && !deadline.hasExpired()) {
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents | QEventLoop::WaitForMoreEvents, 10);
    }
    qGuiApp->removeNativeEventFilter(&watch);
    return watch.time;
}
