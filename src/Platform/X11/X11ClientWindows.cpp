#include "Platform/X11/X11ClientWindows.h"

#include "Platform/X11/X11Properties.h"
#include "Utilities/AppLogger.h"

#include <QByteArray>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <thread>

namespace {

constexpr std::uint32_t anyType = XCB_GET_PROPERTY_TYPE_ANY;

}

X11ClientWindows::X11ClientWindows(QString displayName)
    : displayName_(std::move(displayName))
{
}

X11ClientWindows& X11ClientWindows::shared()
{
    static X11ClientWindows windows;
    return windows;
}

xcb_connection_t* X11ClientWindows::connection()
{
    if (connection_ || hasFailed_) {
        return connection_.get();
    }
    int screenNumber = 0;
    const QByteArray display = displayName_.toLocal8Bit();
    XcbConnection opened(xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber));
    if (xcb_connection_has_error(opened.get())) {
        hasFailed_ = true;
        AppLogger::warning(QStringLiteral("No X display: apps are known by their executable only"),
                           AppLogger::service());
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(opened.get()));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    connection_ = std::move(opened);
    return connection_.get();
}

std::uint32_t X11ClientWindows::atom(const char* name)
{
    if (const auto known = atoms_.constFind(name); known != atoms_.constEnd()) {
        return *known;
    }
    const std::uint32_t value = X11Properties::atom(connection_.get(), name);
    atoms_.insert(name, value);
    return value;
}

std::optional<QByteArray> X11ClientWindows::property(std::uint32_t window, std::uint32_t name, std::uint32_t type)
{
    return X11Properties::value(connection_.get(), window, name, type);
}

std::vector<std::uint32_t> X11ClientWindows::windowList(const char* propertyName)
{
    return X11Properties::words(connection_.get(), root_, atom(propertyName), XCB_ATOM_WINDOW);
}

std::vector<std::uint32_t> X11ClientWindows::candidates()
{
    std::vector<std::uint32_t> windows = windowList("_NET_CLIENT_LIST");
    if (!windows.empty()) {
        return windows;
    }
    const XcbReply<xcb_query_tree_reply_t> tree(
        xcb_query_tree_reply(connection_.get(), xcb_query_tree(connection_.get(), root_), nullptr));
    if (tree) {
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        windows.assign(children, children + xcb_query_tree_children_length(tree.get()));
    }
    return windows;
}

std::optional<std::uint32_t> X11ClientWindows::cardinal(std::uint32_t window, const char* name, std::uint32_t type)
{
    const std::optional<QByteArray> value = property(window, atom(name), type);
    if (!value || value->size() != sizeof(std::uint32_t)) {
        return std::nullopt;
    }
    std::uint32_t number = 0;
    std::memcpy(&number, value->constData(), sizeof number);
    return number;
}

std::vector<std::uint32_t> X11ClientWindows::windows(qint64 processId)
{
    QMutexLocker lock(&mutex_);
    std::vector<std::uint32_t> matching;
    if (!connection()) {
        return matching;
    }
    for (const std::uint32_t window : candidates()) {
        if (const std::optional<std::uint32_t> owner = cardinal(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
            owner && qint64(*owner) == processId) {
            matching.push_back(window);
        }
    }
    return matching;
}

std::optional<std::uint32_t> X11ClientWindows::activeWindow()
{
    QMutexLocker lock(&mutex_);
    if (!connection()) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> window = cardinal(root_, "_NET_ACTIVE_WINDOW", XCB_ATOM_WINDOW);
    return window && *window != XCB_WINDOW_NONE ? window : std::nullopt;
}

std::optional<std::uint32_t> X11ClientWindows::topmostWindow(qint64 processId)
{
    QMutexLocker lock(&mutex_);
    if (!connection()) {
        return std::nullopt;
    }
    // Bottom to top.
    const std::vector<std::uint32_t> stacking = windowList("_NET_CLIENT_LIST_STACKING");
    for (auto window = stacking.rbegin(); window != stacking.rend(); ++window) {
        if (const std::optional<std::uint32_t> owner = cardinal(*window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
            owner && qint64(*owner) == processId) {
            return *window;
        }
    }
    return std::nullopt;
}

bool X11ClientWindows::isListed(std::uint32_t window)
{
    QMutexLocker lock(&mutex_);
    if (!connection()) {
        return false;
    }
    const std::vector<std::uint32_t> listed = windowList("_NET_CLIENT_LIST_STACKING");
    return std::find(listed.begin(), listed.end(), window) != listed.end();
}

std::optional<qint64> X11ClientWindows::processId(std::uint32_t window)
{
    QMutexLocker lock(&mutex_);
    if (!connection()) {
        return std::nullopt;
    }
    const std::optional<std::uint32_t> owner = cardinal(window, "_NET_WM_PID", XCB_ATOM_CARDINAL);
    return owner && *owner > 0 ? std::optional<qint64>(*owner) : std::nullopt;
}

std::optional<QString> X11ClientWindows::text(std::uint32_t window, const char* propertyName)
{
    QMutexLocker lock(&mutex_);
    if (!connection()) {
        return std::nullopt;
    }
    const std::optional<QByteArray> value = property(window, atom(propertyName), anyType);
    if (!value) {
        return std::nullopt;
    }
    // Strings may end in, or be lists separated by, NUL; the first is the value.
    const QString result =
        QString::fromUtf8(value->left(value->indexOf('\0') < 0 ? value->size() : value->indexOf('\0')));
    return result.isEmpty() ? std::nullopt : std::optional<QString>(result);
}

std::optional<QString> X11ClientWindows::windowClass(std::uint32_t window)
{
    QMutexLocker lock(&mutex_);
    if (!connection()) {
        return std::nullopt;
    }
    // Two NUL-terminated strings: the instance, then the class.
    const std::optional<QByteArray> value = property(window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING);
    if (!value) {
        return std::nullopt;
    }
    const QList<QByteArray> parts = value->split('\0');
    if (parts.size() < 2 || parts.at(1).isEmpty()) {
        return std::nullopt;
    }
    return QString::fromLocal8Bit(parts.at(1));
}

std::optional<QString> X11ClientWindows::title(std::uint32_t window)
{
    if (std::optional<QString> name = text(window, "_NET_WM_NAME")) {
        return name;
    }
    return text(window, "WM_NAME");
}

std::uint32_t X11ClientWindows::serverTime()
{
    // The server stamps a property change on a window of ours; that stamp is its current time.
    const xcb_window_t window = xcb_generate_id(connection_.get());
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_create_window(connection_.get(), XCB_COPY_FROM_PARENT, window, root_, 0, 0, 1, 1, 0,
                      XCB_WINDOW_CLASS_INPUT_ONLY, XCB_COPY_FROM_PARENT, XCB_CW_EVENT_MASK, &eventMask);
    const std::uint32_t stampAtom = atom("_TARVIK_TIME_STAMP");
    xcb_change_property(connection_.get(), XCB_PROP_MODE_APPEND, window, stampAtom, XCB_ATOM_STRING, 8, 0, nullptr);
    xcb_flush(connection_.get());
    std::uint32_t time = XCB_CURRENT_TIME;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
    while (time == XCB_CURRENT_TIME && std::chrono::steady_clock::now() < deadline) {
        const XcbReply<xcb_generic_event_t> event(xcb_poll_for_event(connection_.get()));
        if (!event) {
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
            continue;
        }
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            const auto* notify = reinterpret_cast<const xcb_property_notify_event_t*>(event.get());
            if (notify->window == window) {
                time = notify->time;
            }
        }
    }
    xcb_destroy_window(connection_.get(), window);
    return time;
}

bool X11ClientWindows::activate(std::uint32_t window)
{
    QMutexLocker lock(&mutex_);
    if (!connection()) {
        return false;
    }
    constexpr std::uint32_t pagerSource = 2;
    xcb_client_message_event_t message {};
    message.response_type = XCB_CLIENT_MESSAGE;
    message.format = 32;
    message.window = window;
    message.type = atom("_NET_ACTIVE_WINDOW");
    message.data.data32[0] = pagerSource;
    message.data.data32[1] = serverTime();
    xcb_send_event(connection_.get(), 0, root_,
                   XCB_EVENT_MASK_SUBSTRUCTURE_REDIRECT | XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY,
                   reinterpret_cast<const char*>(&message));
    return xcb_flush(connection_.get()) > 0;
}
