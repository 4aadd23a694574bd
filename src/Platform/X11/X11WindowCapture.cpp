#include "Platform/X11/X11WindowCapture.h"

#include "Platform/X11/X11Properties.h"

#include <QByteArray>
#include <QPainter>
#include <algorithm>
#include <xcb/composite.h>

namespace {

constexpr int smallestSide = 120;

// Replies that fail carry an error instead, which is freed with them.
template <typename Reply>
bool succeeded(const XcbReply<Reply>& reply, xcb_generic_error_t* error)
{
    std::free(error);
    return reply != nullptr && error == nullptr;
}

}

X11WindowCapture::X11WindowCapture(QString displayName)
    : displayName_(std::move(displayName))
{
}

X11WindowCapture& X11WindowCapture::shared()
{
    static X11WindowCapture capture;
    return capture;
}

xcb_connection_t* X11WindowCapture::connection()
{
    if (connection_ || hasFailed_) {
        return connection_.get();
    }
    const QByteArray display = displayName_.toLocal8Bit();
    XcbConnection opened(xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber_));
    if (xcb_connection_has_error(opened.get())) {
        hasFailed_ = true;
        return nullptr;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(opened.get()));
    for (int index = 0; index < screenNumber_ && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    rootArea_ = QRect(0, 0, screens.data->width_in_pixels, screens.data->height_in_pixels);
    connection_ = std::move(opened);
    return connection_.get();
}

bool X11WindowCapture::isAvailable()
{
    // Under Wayland only the X clients of its compatibility server could be seen.
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")) {
        return false;
    }
    QMutexLocker lock(&mutex_);
    return connection() != nullptr;
}

std::optional<QRect> X11WindowCapture::area(std::uint32_t window)
{
    xcb_connection_t* const x = connection_.get();
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_get_geometry_reply_t> geometry(xcb_get_geometry_reply(x, xcb_get_geometry(x, window), &error));
    if (!succeeded(geometry, error)) {
        return std::nullopt;
    }
    // The window manager has reparented the window into its frame, so its own position says
    // nothing about where it is on screen.
    const XcbReply<xcb_translate_coordinates_reply_t> origin(
        xcb_translate_coordinates_reply(x, xcb_translate_coordinates(x, window, root_, 0, 0), &error));
    if (!succeeded(origin, error)) {
        return std::nullopt;
    }
    return QRect(origin->dst_x, origin->dst_y, geometry->width, geometry->height);
}

std::optional<std::uint32_t> X11WindowCapture::topLevel(std::uint32_t window)
{
    xcb_connection_t* const x = connection_.get();
    while (true) {
        const XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, window), nullptr));
        if (!tree) {
            return std::nullopt;
        }
        if (tree->parent == root_ || tree->parent == XCB_WINDOW_NONE) {
            return window;
        }
        window = tree->parent;
    }
}

bool X11WindowCapture::isOrdinaryAndShown(std::uint32_t window)
{
    xcb_connection_t* const x = connection_.get();
    const std::vector<std::uint32_t> types =
        X11Properties::words(x, window, X11Properties::atom(x, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM);
    if (!types.empty() && types.front() != X11Properties::atom(x, "_NET_WM_WINDOW_TYPE_NORMAL")
        && types.front() != X11Properties::atom(x, "_NET_WM_WINDOW_TYPE_DIALOG")) {
        return false;
    }
    const std::vector<std::uint32_t> states =
        X11Properties::words(x, window, X11Properties::atom(x, "_NET_WM_STATE"), XCB_ATOM_ATOM);
    if (std::ranges::count(states, X11Properties::atom(x, "_NET_WM_STATE_HIDDEN")) > 0) {
        return false;
    }
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(
        xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, window), nullptr));
    return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
}

std::optional<ScreenCapture::Window> X11WindowCapture::frontWindow(qint64 processIdentifier)
{
    QMutexLocker lock(&mutex_);
    xcb_connection_t* const x = connection();
    if (!x) {
        return std::nullopt;
    }
    const std::uint32_t pidAtom = X11Properties::atom(x, "_NET_WM_PID");
    // The stacking list runs from the bottom up.
    const std::vector<std::uint32_t> stacked =
        X11Properties::words(x, root_, X11Properties::atom(x, "_NET_CLIENT_LIST_STACKING"), XCB_ATOM_WINDOW);
    for (auto window = stacked.rbegin(); window != stacked.rend(); ++window) {
        const std::vector<std::uint32_t> owner = X11Properties::words(x, *window, pidAtom, XCB_ATOM_CARDINAL);
        if (owner.size() != 1 || qint64(owner.front()) != processIdentifier || !isOrdinaryAndShown(*window)) {
            continue;
        }
        const std::optional<QRect> found = area(*window);
        if (found && found->width() >= smallestSide && found->height() >= smallestSide) {
            return Window {*window, QRectF(*found)};
        }
    }
    return std::nullopt;
}

std::optional<ScreenCapture::Image> X11WindowCapture::capture(quint32 window)
{
    QMutexLocker lock(&mutex_);
    if (!connection()) {
        return std::nullopt;
    }
    const std::optional<QRect> found = area(window);
    if (!found || found->isEmpty()) {
        return std::nullopt;
    }
    return hasCompositingManager() ? composited(window, *found) : onScreen(window, *found);
}

bool X11WindowCapture::hasCompositingManager()
{
    xcb_connection_t* const x = connection_.get();
    const QByteArray name = "_NET_WM_CM_S" + QByteArray::number(screenNumber_);
    const std::uint32_t selection = X11Properties::atom(x, name.constData(), true);
    if (selection == XCB_ATOM_NONE) {
        return false;
    }
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(x, xcb_get_selection_owner(x, selection), nullptr));
    return owner && owner->owner != XCB_WINDOW_NONE;
}

std::optional<QImage> X11WindowCapture::image(std::uint32_t drawable, const QRect& rect)
{
    xcb_connection_t* const x = connection_.get();
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_get_image_reply_t> reply(xcb_get_image_reply(
        x,
        xcb_get_image(x, XCB_IMAGE_FORMAT_Z_PIXMAP, drawable, std::int16_t(rect.x()), std::int16_t(rect.y()),
                      std::uint16_t(rect.width()), std::uint16_t(rect.height()), ~0u),
        &error));
    if (!succeeded(reply, error)) {
        return std::nullopt;
    }
    // True-colour displays hand out 32 bits a pixel, blue first.
    const qsizetype expected = qsizetype(rect.width()) * rect.height() * 4;
    if ((reply->depth != 24 && reply->depth != 32) || xcb_get_image_data_length(reply.get()) != expected) {
        return std::nullopt;
    }
    return QImage(xcb_get_image_data(reply.get()), rect.width(), rect.height(), rect.width() * 4, QImage::Format_RGB32)
        .copy();
}

std::optional<ScreenCapture::Image> X11WindowCapture::composited(std::uint32_t window, const QRect& area)
{
    xcb_connection_t* const x = connection_.get();
    const std::optional<std::uint32_t> frame = topLevel(window);
    const std::optional<QRect> frameArea = frame ? this->area(*frame) : std::nullopt;
    if (!frameArea) {
        return std::nullopt;
    }
    // The server takes Composite requests only after the client has said which version it speaks.
    const XcbReply<xcb_composite_query_version_reply_t> version(
        xcb_composite_query_version_reply(x, xcb_composite_query_version(x, 0, 4), nullptr));
    if (!version) {
        return std::nullopt;
    }
    // The manager redirects the window manager's frame; the app's window is a part of its pixmap.
    const xcb_pixmap_t pixmap = xcb_generate_id(x);
    xcb_generic_error_t* error = xcb_request_check(x, xcb_composite_name_window_pixmap_checked(x, *frame, pixmap));
    if (error) {
        std::free(error);
        return std::nullopt;
    }
    const std::optional<QImage> pixels = image(pixmap, area.translated(-frameArea->topLeft()));
    xcb_free_pixmap(x, pixmap);
    if (!pixels) {
        return std::nullopt;
    }
    return Image {*pixels, QRectF(area)};
}

std::optional<ScreenCapture::Image> X11WindowCapture::onScreen(std::uint32_t window, const QRect& area)
{
    xcb_connection_t* const x = connection_.get();
    // Parts off screen cannot be read from the root window.
    const QRect visible = area.intersected(rootArea_);
    const std::optional<std::uint32_t> frame = topLevel(window);
    if (visible.isEmpty() || !frame) {
        return std::nullopt;
    }
    std::optional<QImage> pixels = image(root_, visible);
    const XcbReply<xcb_query_tree_reply_t> tree(xcb_query_tree_reply(x, xcb_query_tree(x, root_), nullptr));
    if (!pixels || !tree) {
        return std::nullopt;
    }
    // The root's children come from the bottom up; everything shown above the window covers
    // some of it, Tarvik's own panels included, and must not be read as its text.
    const xcb_window_t* children = xcb_query_tree_children(tree.get());
    const xcb_window_t* const end = children + xcb_query_tree_children_length(tree.get());
    const xcb_window_t* const own = std::find(children, end, *frame);
    QPainter painter(&*pixels);
    for (const xcb_window_t* above = own == end ? end : own + 1; above != end; ++above) {
        const XcbReply<xcb_get_window_attributes_reply_t> attributes(
            xcb_get_window_attributes_reply(x, xcb_get_window_attributes(x, *above), nullptr));
        if (!attributes || attributes->map_state != XCB_MAP_STATE_VIEWABLE
            || attributes->_class != XCB_WINDOW_CLASS_INPUT_OUTPUT) {
            continue;
        }
        const XcbReply<xcb_get_geometry_reply_t> geometry(
            xcb_get_geometry_reply(x, xcb_get_geometry(x, *above), nullptr));
        if (geometry) {
            const int border = geometry->border_width;
            const QRect covering(geometry->x, geometry->y, geometry->width + 2 * border, geometry->height + 2 * border);
            painter.fillRect(covering.intersected(visible).translated(-visible.topLeft()), Qt::white);
        }
    }
    painter.end();
    return Image {*pixels, QRectF(visible)};
}
