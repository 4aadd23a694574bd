#include "Support/KeyGrab.h"

#include <cstdlib>
#include <xcb/xcb.h>

KeyGrab::KeyGrab(std::uint8_t keycode)
    : keycode_(keycode)
{
    connection_ = xcb_connect(nullptr, nullptr);
    if (xcb_connection_has_error(connection_) != 0 || keycode == 0) {
        failure_ = QStringLiteral("no display or no such key");
        return;
    }
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
    xcb_generic_error_t* error = xcb_request_check(
        connection_, xcb_grab_key_checked(connection_, 0, root, 0, keycode, XCB_GRAB_MODE_ASYNC, XCB_GRAB_MODE_ASYNC));
    if (error != nullptr) {
        failure_ = QStringLiteral("the key is grabbed already (X error %1)").arg(error->error_code);
        std::free(error);
    }
}

KeyGrab::~KeyGrab()
{
    if (xcb_connection_has_error(connection_) == 0) {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        xcb_ungrab_key(connection_, keycode_, root, 0);
        xcb_flush(connection_);
    }
    xcb_disconnect(connection_);
}
