#include "Platform/X11/SelectionOwnership.h"

#include "Platform/X11/XcbHandles.h"

#include <QGuiApplication>
#include <cstring>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

bool ownsSelectionNamed(const char* name)
{
    auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
        : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection) {
        return true;
    }
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    if (!atom) {
        return false;
    }
    const XcbReply<xcb_get_selection_owner_reply_t> owner(
        xcb_get_selection_owner_reply(connection, xcb_get_selection_owner(connection, atom->atom), nullptr));
    // The server gives each client's windows identifiers from that client's own range.
    const xcb_setup_t* setup = xcb_get_setup(connection);
    return owner && owner->owner != XCB_WINDOW_NONE
        && (owner->owner & ~setup->resource_id_mask) == setup->resource_id_base;
}

}

bool SelectionOwnership::ownsClipboard()
{
    return ownsSelectionNamed("CLIPBOARD");
}

bool SelectionOwnership::ownsPrimarySelection()
{
    return ownsSelectionNamed("PRIMARY");
}
