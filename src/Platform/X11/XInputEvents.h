#pragma once

#include <cstdint>
#include <optional>
#include <xcb/xcb.h>

// The XInput event type of an event of the extension with that major opcode; none for any other
// event.
inline std::optional<std::uint16_t> xinputEventType(const xcb_generic_event_t* event, std::uint8_t opcode)
{
    if ((event->response_type & 0x7f) != XCB_GE_GENERIC) {
        return std::nullopt;
    }
    const auto* generic = reinterpret_cast<const xcb_ge_generic_event_t*>(event);
    if (generic->extension != opcode) {
        return std::nullopt;
    }
    return generic->event_type;
}
