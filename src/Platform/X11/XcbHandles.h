#pragma once

#include <cstdlib>
#include <memory>
#include <xcb/xcb.h>
#include <xkbcommon/xkbcommon.h>

// Owning handles for the xcb and xkbcommon objects the X11 layer keeps, so no path leaks one.
struct XcbConnectionDeleter {
    void operator()(xcb_connection_t* connection) const { xcb_disconnect(connection); }
};
struct XkbContextDeleter {
    void operator()(xkb_context* context) const { xkb_context_unref(context); }
};
struct XkbKeymapDeleter {
    void operator()(xkb_keymap* keymap) const { xkb_keymap_unref(keymap); }
};
// Replies and events, which xcb hands out with malloc.
struct XcbFreeDeleter {
    void operator()(void* pointer) const { std::free(pointer); }
};

using XcbConnection = std::unique_ptr<xcb_connection_t, XcbConnectionDeleter>;
using XkbContext = std::unique_ptr<xkb_context, XkbContextDeleter>;
using XkbKeymap = std::unique_ptr<xkb_keymap, XkbKeymapDeleter>;
template <typename Reply>
using XcbReply = std::unique_ptr<Reply, XcbFreeDeleter>;
