#pragma once

#include "Platform/X11/XcbHandles.h"

#include <QByteArray>
#include <cstdint>
#include <optional>
#include <vector>

// Plain reads of atoms and window properties over any xcb connection, each one round trip.
namespace X11Properties {

// XCB_ATOM_NONE when the server does not answer.
std::uint32_t atom(xcb_connection_t* connection, const char* name, bool onlyIfExists = false);
// The raw value; nothing when the property is not set (or not of `type`, unless any type).
std::optional<QByteArray> value(xcb_connection_t* connection, std::uint32_t window, std::uint32_t name,
                                std::uint32_t type);
// A property of 32-bit items (windows, atoms, cardinals) as a list; empty when it is not set.
std::vector<std::uint32_t> words(xcb_connection_t* connection, std::uint32_t window, std::uint32_t name,
                                 std::uint32_t type);

}
