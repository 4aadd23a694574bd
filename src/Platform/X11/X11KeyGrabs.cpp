#include "Platform/X11/X11KeyGrabs.h"

#include "Platform/X11/XcbHandles.h"

#include <array>
#include <xcb/xinput.h>
#include <xkbcommon/xkbcommon-x11.h>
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

std::optional<QString> connect(XcbConnection& connection, Display& display)
{
    connection.reset(xcb_connect(nullptr, &display.screen));
    xcb_connection_t* raw = connection.get();
    if (xcb_connection_has_error(raw)) {
        return QStringLiteral("no X display");
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(raw, &xcb_input_id);
    if (extension == nullptr || !extension->present) {
        return QStringLiteral("the display has no XInput extension");
    }
    display.inputOpcode = extension->major_opcode;
    const XcbReply<xcb_input_xi_query_version_reply_t> version(
        xcb_input_xi_query_version_reply(raw, xcb_input_xi_query_version(raw, 2, 2), nullptr));
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 2)) {
        return QStringLiteral("the display has no XInput 2.2");
    }
    if (!xkb_x11_setup_xkb_extension(raw, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &display.xkbFirstEvent,
                                     nullptr)) {
        return QStringLiteral("the display has no XKB extension");
    }
    display.keyboard = xkb_x11_get_core_keyboard_device_id(raw);
    if (display.keyboard < 0) {
        return QStringLiteral("no core keyboard");
    }
    return std::nullopt;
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
    // A grab holds a keycode in whatever layout is in effect, so the key may come from any of
    // them: with a Cyrillic first layout a letter shortcut's key is found in the Latin second.
    // Earlier layouts and lower levels first, so the usual key wins where there are several.
    for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts(keymap); ++layout) {
        for (xkb_level_index_t level = 0;; ++level) {
            bool anyKeyHasLevel = false;
            for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
                if (layout >= xkb_keymap_num_layouts_for_key(keymap, code)
                    || level >= xkb_keymap_num_levels_for_key(keymap, code, layout)) {
                    continue;
                }
                anyKeyHasLevel = true;
                const xkb_keysym_t* symbols = nullptr;
                const int count = xkb_keymap_key_get_syms_by_level(keymap, code, layout, level, &symbols);
                if (count > 0 && symbols[0] == keysym) {
                    return code;
                }
            }
            if (!anyKeyHasLevel) {
                break;
            }
        }
    }
    return 0;
}

}
