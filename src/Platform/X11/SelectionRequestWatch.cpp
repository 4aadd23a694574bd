#include "Platform/X11/SelectionRequestWatch.h"

#include "Platform/X11/XcbHandles.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QTimer>
#include <cstring>
#include <qguiapplication_platform.h>
#include <xcb/res.h>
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

// The server hands each client its resource identifiers from a range of its own.
std::uint32_t clientOf(xcb_connection_t* connection, std::uint32_t resource)
{
    return resource & ~xcb_get_setup(connection)->resource_id_mask;
}

// The process of the client that made the resource, as the server knows it (X-Resource); nothing
// without the extension or for a client on another host.
std::optional<qint64> processOfClient(xcb_connection_t* connection, std::uint32_t resource)
{
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection, &xcb_res_id);
    if (!extension || !extension->present) {
        return std::nullopt;
    }
    const xcb_res_client_id_spec_t clientIds {resource, XCB_RES_CLIENT_ID_MASK_LOCAL_CLIENT_PID};
    const XcbReply<xcb_res_query_client_ids_reply_t> reply(
        xcb_res_query_client_ids_reply(connection, xcb_res_query_client_ids(connection, 1, &clientIds), nullptr));
    if (!reply) {
        return std::nullopt;
    }
    // Only the process id was asked for, so any value the server gives is that id.
    for (xcb_res_client_id_value_iterator_t id = xcb_res_query_client_ids_ids_iterator(reply.get()); id.rem;
         xcb_res_client_id_value_next(&id)) {
        if (id.data->length >= 4) {
            return qint64(*xcb_res_client_id_value_value(id.data));
        }
    }
    return std::nullopt;
}

// Whether a is stamped before b, the server's clock wrapping around as it does.
bool isBefore(std::uint32_t a, std::uint32_t b)
{
    return std::int32_t(a - b) < 0;
}

}

SelectionRequestWatch::SelectionRequestWatch(const QList<Claim>& claims, QString text, const Target& target,
                                             QObject* parent)
    : QObject(parent)
    , text_(std::move(text))
    , targetProcess_(target.processIdentifier)
{
    xcb_connection_t* connection = qtConnection();
    if (!connection) {
        return;
    }
    for (const Claim& claim : claims) {
        held_.insert(claim.selection == Selection::primary ? std::uint32_t(XCB_ATOM_PRIMARY)
                                                           : atomNamed(connection, "CLIPBOARD"),
                     claim.time);
    }
    // What Qt serves plain text as.
    for (const char* name :
         {"UTF8_STRING", "STRING", "TEXT", "COMPOUND_TEXT", "text/plain", "text/plain;charset=utf-8"}) {
        textTargets_.append(atomNamed(connection, name));
    }
    if (target.window != 0) {
        targetClients_.append(clientOf(connection, target.window));
    }
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (focus && focus->focus != XCB_WINDOW_NONE && focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT) {
        targetClients_.append(clientOf(connection, focus->focus));
    }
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
        if (held_.contains(request->selection) && textTargets_.contains(request->target)
            && isFromTarget(request->requestor)) {
            wasServed_ = true;
            decide();
        }
    } else if (type == XCB_SELECTION_CLEAR) {
        const auto* clear = static_cast<const xcb_selection_clear_event_t*>(message);
        const auto claim = held_.constFind(clear->selection);
        // A clear stamped before Tarvik's latest claim tells of an owner that claim replaced.
        if (claim == held_.cend() || isBefore(clear->time, *claim)) {
            return false;
        }
        const std::uint32_t selection = clear->selection;
        held_.erase(claim);
        judged_.insert(selection);
        QTimer::singleShot(0, this, [this, selection] { judgeNewOwner(selection); });
    }
    return false;
}

bool SelectionRequestWatch::isFromTarget(std::uint32_t requestor)
{
    xcb_connection_t* connection = qtConnection();
    if (targetClients_.contains(clientOf(connection, requestor))) {
        return true;
    }
    // An app may read the clipboard over another connection of its own.
    return targetProcess_ && processOfClient(connection, requestor) == targetProcess_;
}

void SelectionRequestWatch::judgeNewOwner(std::uint32_t selection)
{
    if (isDecided() || !judged_.contains(selection)) {
        return;
    }
    // A clipboard manager may take the clipboard to keep a copy of the text: the target then
    // pastes Tarvik's text from it, and nothing of another app's.
    const QClipboard::Mode mode =
        selection == std::uint32_t(XCB_ATOM_PRIMARY) ? QClipboard::Selection : QClipboard::Clipboard;
    if (QGuiApplication::clipboard()->text(mode) == text_) {
        ++keptElsewhere_;
    }
    judged_.remove(selection);
    decide();
}

void SelectionRequestWatch::decide()
{
    if (isDecided()) {
        emit decided();
    }
}
