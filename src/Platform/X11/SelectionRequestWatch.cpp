#include "Platform/X11/SelectionRequestWatch.h"

#include "Platform/X11/SelectionOwnership.h"
#include "Platform/X11/XcbHandles.h"

#include <QGuiApplication>
#include <cstring>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

xcb_connection_t* qtConnection()
{
    auto* x11 = qGuiApp && QGuiApplication::platformName() == QLatin1String("xcb")
        ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>()
        : nullptr;
    return x11 ? x11->connection() : nullptr;
}

std::uint32_t atomNamed(xcb_connection_t* connection, const char* name)
{
    const XcbReply<xcb_intern_atom_reply_t> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 0, std::strlen(name), name), nullptr));
    return atom ? atom->atom : std::uint32_t(XCB_ATOM_NONE);
}

}

SelectionRequestWatch::SelectionRequestWatch(const QList<Selection>& selections, QObject* parent)
    : QObject(parent)
{
    xcb_connection_t* connection = qtConnection();
    if (!connection) {
        return;
    }
    for (const Selection selection : selections) {
        held_.append(selection == Selection::primary ? std::uint32_t(XCB_ATOM_PRIMARY)
                                                     : atomNamed(connection, "CLIPBOARD"));
    }
    targetsAtom_ = atomNamed(connection, "TARGETS");
    timestampAtom_ = atomNamed(connection, "TIMESTAMP");
    isWatching_ = true;
    qGuiApp->installNativeEventFilter(this);
}

SelectionRequestWatch::~SelectionRequestWatch()
{
    if (isWatching_ && qGuiApp) {
        qGuiApp->removeNativeEventFilter(this);
    }
}

bool SelectionRequestWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || isDecided()) {
        return false;
    }
    const auto* event = static_cast<const xcb_generic_event_t*>(message);
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_SELECTION_REQUEST) {
        const auto* request = static_cast<const xcb_selection_request_event_t*>(message);
        // Events come in the server's order: a request that arrives before the loss of the
        // selection was made of Tarvik while it held it, and Qt answers it right after this.
        if (held_.contains(request->selection) && request->target != targetsAtom_
            && request->target != timestampAtom_) {
            wasServed_ = true;
            decide();
        }
    } else if (type == XCB_SELECTION_CLEAR) {
        const auto* clear = static_cast<const xcb_selection_clear_event_t*>(message);
        if (!held_.contains(clear->selection)) {
            return false;
        }
        // Putting the text on a selection clears it first, which may be reported only now: only
        // a selection that another app holds is lost.
        const bool isLost = clear->selection == std::uint32_t(XCB_ATOM_PRIMARY)
            ? !SelectionOwnership::ownsPrimarySelection()
            : !SelectionOwnership::ownsClipboard();
        if (isLost) {
            held_.removeAll(clear->selection);
            decide();
        }
    }
    return false;
}

void SelectionRequestWatch::decide()
{
    if (isDecided()) {
        emit decided();
    }
}
