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
    // What Qt 6 writes plain text as. It names COMPOUND_TEXT and text/plain;charset=utf-8 too, yet
    // answers them with no property, and GTK then asks again in another format.
    for (const char* name : {"UTF8_STRING", "STRING", "TEXT", "text/plain"}) {
        textTargets_.append(atomNamed(connection, name));
    }
    for (const char* name : {"TARGETS", "TIMESTAMP"}) {
        otherAnsweredTargets_.append(atomNamed(connection, name));
    }
    if (target.window != 0) {
        targetClients_.append(clientOf(connection, target.window));
    }
    const XcbReply<xcb_get_input_focus_reply_t> focus(
        xcb_get_input_focus_reply(connection, xcb_get_input_focus(connection), nullptr));
    if (focus && focus->focus != XCB_WINDOW_NONE && focus->focus != XCB_INPUT_FOCUS_POINTER_ROOT) {
        targetClients_.append(clientOf(connection, focus->focus));
    }
    settle_.setSingleShot(true);
    settle_.setInterval(readSettle);
    connect(&settle_, &QTimer::timeout, this, &SelectionRequestWatch::decide);
    isWatching_ = true;
    qGuiApp->installNativeEventFilter(this);
}

SelectionRequestWatch::~SelectionRequestWatch()
{
    if (isWatching_ && qGuiApp) {
        qGuiApp->removeNativeEventFilter(this);
        stopFollowingReads();
    }
}

bool SelectionRequestWatch::nativeEventFilter(const QByteArray& eventType, void* message, qintptr*)
{
    if (eventType != "xcb_generic_event_t" || outcome_) {
        return false;
    }
    const std::uint8_t type = static_cast<const xcb_generic_event_t*>(message)->response_type & 0x7f;
    if (type == XCB_SELECTION_REQUEST) {
        readRequested(*static_cast<const xcb_selection_request_event_t*>(message));
    } else if (type == XCB_SELECTION_CLEAR) {
        selectionLost(*static_cast<const xcb_selection_clear_event_t*>(message));
    } else if (type == XCB_PROPERTY_NOTIFY) {
        propertyChanged(*static_cast<const xcb_property_notify_event_t*>(message));
    }
    return false;
}

void SelectionRequestWatch::readRequested(const xcb_selection_request_event_t& request)
{
    if (!isFromTarget(request.requestor)) {
        return;
    }
    // Events come in the server's order: a request that arrives before the loss of the selection
    // was made of Tarvik while it held it, and Qt answers it right after this, writing into the
    // target's window unless it refuses a request stamped before its claim.
    const auto claim = held_.constFind(request.selection);
    const bool isRefused = claim != held_.cend() && *claim != 0 && request.time != XCB_CURRENT_TIME
        && isBefore(request.time, *claim);
    const bool isText = textTargets_.contains(request.target);
    followReadsInto(request.requestor);
    // A requestor of the old kind names no property, and is answered in one named as the format.
    int& owed = owedAnswers_[{request.requestor, request.property != XCB_ATOM_NONE ? request.property
                                                                                    : request.target}];
    if (!isRefused && (isText || otherAnsweredTargets_.contains(request.target))) {
        ++owed;
    }
    if (!isRefused && isText && claim != held_.cend()) {
        lastRead_ = LastRead::fromTarvik;
    }
    settle_.start();
}

void SelectionRequestWatch::selectionLost(const xcb_selection_clear_event_t& clear)
{
    const auto claim = held_.constFind(clear.selection);
    // A clear stamped before Tarvik's latest claim tells of an owner that claim replaced.
    if (claim == held_.cend() || isBefore(clear.time, *claim)) {
        return;
    }
    const std::uint32_t selection = clear.selection;
    held_.erase(claim);
    judged_.insert(selection);
    QTimer::singleShot(0, this, [this, selection] { judgeNewOwner(selection); });
}

void SelectionRequestWatch::propertyChanged(const xcb_property_notify_event_t& change)
{
    const auto owed = owedAnswers_.find({change.window, change.atom});
    if (owed == owedAnswers_.end()) {
        return;
    }
    // The target takes each answer away once it has read it, and may read again right after.
    settle_.start();
    if (change.state != XCB_PROPERTY_NEW_VALUE) {
        return;
    }
    if (*owed > 0) {
        --*owed;
        return;
    }
    // Another owner answered the target: the app that took a selection from Tarvik. (A text too
    // large for one property comes in pieces, each a new value; no dictation is that large.)
    if (hasLostASelection()) {
        lastRead_ = LastRead::fromElsewhere;
    }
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

void SelectionRequestWatch::followReadsInto(std::uint32_t window)
{
    if (followedWindows_.contains(window)) {
        return;
    }
    // Every client chooses the events it gets of a window for itself, so the target's own are
    // left as they are.
    xcb_connection_t* connection = qtConnection();
    xcb_generic_error_t* error = nullptr;
    const XcbReply<xcb_get_window_attributes_reply_t> attributes(xcb_get_window_attributes_reply(
        connection, xcb_get_window_attributes(connection, window), &error));
    std::free(error);
    if (!attributes) {
        return;
    }
    const std::uint32_t mask = attributes->your_event_mask | XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_discard_reply(connection,
                      xcb_change_window_attributes_checked(connection, window, XCB_CW_EVENT_MASK, &mask).sequence);
    followedWindows_.insert(window, attributes->your_event_mask);
}

void SelectionRequestWatch::stopFollowingReads()
{
    xcb_connection_t* connection = qtConnection();
    if (!connection || followedWindows_.isEmpty()) {
        return;
    }
    // The target may have closed a window since: the error that would tell so is let go.
    for (auto window = followedWindows_.cbegin(); window != followedWindows_.cend(); ++window) {
        const std::uint32_t mask = window.value();
        xcb_discard_reply(
            connection,
            xcb_change_window_attributes_checked(connection, window.key(), XCB_CW_EVENT_MASK, &mask).sequence);
    }
    xcb_flush(connection);
    followedWindows_.clear();
}

void SelectionRequestWatch::judgeNewOwner(std::uint32_t selection)
{
    if (outcome_ || !judged_.contains(selection)) {
        return;
    }
    // A clipboard manager may take the clipboard to keep a copy of the text: the target then
    // pastes Tarvik's text from it, and nothing of another app's.
    const QClipboard::Mode mode =
        selection == std::uint32_t(XCB_ATOM_PRIMARY) ? QClipboard::Selection : QClipboard::Clipboard;
    if (QGuiApplication::clipboard()->text(mode) == text_) {
        ++keptElsewhere_;
    } else {
        ++takenElsewhere_;
    }
    judged_.remove(selection);
    decide();
}

void SelectionRequestWatch::decide()
{
    if (outcome_ || !judged_.isEmpty() || settle_.isActive()) {
        return;
    }
    switch (lastRead_) {
    case LastRead::fromTarvik: outcome_ = PasteOutcome::pasted; break;
    case LastRead::fromElsewhere:
        outcome_ = takenElsewhere_ > 0 ? PasteOutcome::clipboardTaken : PasteOutcome::pasted;
        break;
    case LastRead::none:
        if (!held_.isEmpty()) {
            return;
        }
        // Where others keep Tarvik's text, the target may have pasted it from them, unseen.
        outcome_ = keptElsewhere_ > 0 ? PasteOutcome::unconfirmed : PasteOutcome::clipboardTaken;
        break;
    }
    stopFollowingReads();
    emit decided();
}
