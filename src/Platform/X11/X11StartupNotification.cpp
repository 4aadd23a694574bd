#include "Platform/X11/X11StartupNotification.h"

#include "Platform/X11/X11Properties.h"

#include <QGuiApplication>
#include <algorithm>
#include <cstring>
#include <qguiapplication_platform.h>
#include <xcb/xcb.h>

namespace {

// Each client message carries twenty bytes of the text; the first goes under its own type.
constexpr int chunkBytes = 20;

QByteArray quoted(const QByteArray& value)
{
    const bool needsQuotes =
        std::any_of(value.begin(), value.end(), [](char byte) { return byte == ' ' || byte == '"' || byte == '\\'; });
    if (!needsQuotes) {
        return value;
    }
    QByteArray text("\"");
    for (const char byte : value) {
        if (byte == '"' || byte == '\\') {
            text.append('\\');
        }
        text.append(byte);
    }
    return text.append('"');
}

}

QByteArray X11StartupNotification::removeMessage(const QString& startupId)
{
    QByteArray message = "remove: ID=" + quoted(startupId.toUtf8());
    message.append('\0');
    return message;
}

void X11StartupNotification::complete(const QString& startupId, QWindow& window)
{
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (startupId.isEmpty() || !x11) {
        return;
    }
    xcb_connection_t* connection = x11->connection();
    const auto windowId = xcb_window_t(window.winId());
    const QByteArray id = startupId.toUtf8();
    xcb_change_property(connection, XCB_PROP_MODE_REPLACE, windowId, X11Properties::atom(connection, "_NET_STARTUP_ID"),
                        X11Properties::atom(connection, "UTF8_STRING"), 8, id.size(), id.constData());

    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    const xcb_atom_t beginType = X11Properties::atom(connection, "_NET_STARTUP_INFO_BEGIN");
    const xcb_atom_t moreType = X11Properties::atom(connection, "_NET_STARTUP_INFO");
    const QByteArray message = removeMessage(startupId);
    for (qsizetype offset = 0; offset < message.size(); offset += chunkBytes) {
        xcb_client_message_event_t event {};
        event.response_type = XCB_CLIENT_MESSAGE;
        event.format = 8;
        event.window = windowId;
        event.type = offset == 0 ? beginType : moreType;
        std::memcpy(event.data.data8, message.constData() + offset,
                    std::min<qsizetype>(chunkBytes, message.size() - offset));
        xcb_send_event(connection, 0, root, XCB_EVENT_MASK_PROPERTY_CHANGE, reinterpret_cast<const char*>(&event));
    }
    xcb_flush(connection);
}
