#include "Platform/X11/X11KeyGrabs.h"

#include "Platform/X11/XcbHandles.h"

#include <array>
#include <xcb/xinput.h>
#include <xkbcommon/xkbcommon.h>

namespace X11KeyGrabs {

namespace {

std::array<std::uint32_t, 4> lockVariants(std::uint32_t base)
{
    return {base, base | lockMask, base | numLockMask, base | lockMask | numLockMask};
}

void release(const Target& target, const SwallowedKeys::Combination& combination)
{
    const auto modifiers = lockVariants(combination.modifiers);
    xcb_input_xi_passive_ungrab_device(target.connection, target.root, combination.keycode,
                                       static_cast<xcb_input_device_id_t>(target.keyboard), modifiers.size(),
                                       XCB_INPUT_GRAB_TYPE_KEYCODE, modifiers.data());
    xcb_flush(target.connection);
}

}

bool grab(const Target& target, const SwallowedKeys::Combination& combination, bool synchronous)
{
    const auto modifiers = lockVariants(combination.modifiers);
    const std::uint32_t mask = XCB_INPUT_XI_EVENT_MASK_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_KEY_RELEASE;
    const XcbReply<xcb_input_xi_passive_grab_device_reply_t> reply(xcb_input_xi_passive_grab_device_reply(
        target.connection,
        xcb_input_xi_passive_grab_device(target.connection, XCB_CURRENT_TIME, target.root, XCB_NONE,
                                         combination.keycode, static_cast<xcb_input_device_id_t>(target.keyboard),
                                         modifiers.size(), 1, XCB_INPUT_GRAB_TYPE_KEYCODE,
                                         synchronous ? XCB_INPUT_GRAB_MODE_22_SYNC : XCB_INPUT_GRAB_MODE_22_ASYNC,
                                         XCB_INPUT_GRAB_MODE_22_ASYNC, false, &mask, modifiers.data()),
        nullptr));
    // The reply lists the modifier combinations that could not be grabbed.
    if (!reply || reply->num_modifiers > 0) {
        release(target, combination);
        return false;
    }
    SwallowedKeys::shared().add(combination);
    return true;
}

void ungrab(const Target& target, const SwallowedKeys::Combination& combination)
{
    release(target, combination);
    SwallowedKeys::shared().remove(combination);
}

std::uint32_t keycode(xkb_keymap* keymap, std::uint32_t keysym)
{
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
        const xkb_keysym_t* symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &symbols);
        if (count > 0 && symbols[0] == keysym) {
            return code;
        }
    }
    return 0;
}

}
