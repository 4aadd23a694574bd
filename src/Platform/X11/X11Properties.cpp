#include "Platform/X11/X11Properties.h"

#include <cstring>

namespace {

// Long enough for any title, class, id or window list.
constexpr std::uint32_t maximumPropertyWords = 65536;

}

std::uint32_t X11Properties::atom(xcb_connection_t* connection, const char* name, bool onlyIfExists)
{
    const XcbReply<xcb_intern_atom_reply_t> reply(xcb_intern_atom_reply(
        connection, xcb_intern_atom(connection, onlyIfExists ? 1 : 0, std::uint16_t(std::strlen(name)), name),
        nullptr));
    return reply ? reply->atom : std::uint32_t(XCB_ATOM_NONE);
}

std::optional<QByteArray> X11Properties::value(xcb_connection_t* connection, std::uint32_t window, std::uint32_t name,
                                               std::uint32_t type)
{
    const XcbReply<xcb_get_property_reply_t> reply(xcb_get_property_reply(
        connection, xcb_get_property(connection, 0, window, name, type, 0, maximumPropertyWords), nullptr));
    if (!reply || reply->type == XCB_ATOM_NONE) {
        return std::nullopt;
    }
    const int length = xcb_get_property_value_length(reply.get());
    return QByteArray(static_cast<const char*>(xcb_get_property_value(reply.get())), length);
}

std::vector<std::uint32_t> X11Properties::words(xcb_connection_t* connection, std::uint32_t window, std::uint32_t name,
                                                std::uint32_t type)
{
    std::vector<std::uint32_t> items;
    if (const std::optional<QByteArray> raw = value(connection, window, name, type); raw && !raw->isEmpty()) {
        items.resize(std::size_t(raw->size()) / sizeof(std::uint32_t));
        std::memcpy(items.data(), raw->constData(), items.size() * sizeof(std::uint32_t));
    }
    return items;
}
