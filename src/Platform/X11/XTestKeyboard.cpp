#include "Platform/X11/XTestKeyboard.h"

#include "Platform/X11/XcbHandles.h"
#include "Services/Input/PostedKeyLedger.h"

// xcb's XKB header names a field `explicit`, a word C++ reserves.
#define explicit explicit_
#include <algorithm>
#include <xcb/xkb.h>
#undef explicit
#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-x11.h>

struct XTestKeyboard::Handles {
    XcbConnection connection;
    XkbContext context;
    XkbKeymap keymap;
    xcb_window_t root = XCB_NONE;
    std::int32_t keyboard = -1;
    std::uint8_t xkbFirstEvent = 0;
};

XTestKeyboard::XTestKeyboard()
    : handles_(std::make_unique<Handles>())
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        return;
    }
    handles_->connection.reset(xcb_connect(nullptr, nullptr));
    if (xcb_connection_has_error(handles_->connection.get())) {
        handles_->connection.reset();
        return;
    }
    xcb_connection_t* connection = handles_->connection.get();
    handles_->root = xcb_setup_roots_iterator(xcb_get_setup(connection)).data->root;
    if (!xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &handles_->xkbFirstEvent,
                                     nullptr)) {
        return;
    }
    handles_->keyboard = xkb_x11_get_core_keyboard_device_id(connection);
    handles_->context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    // Told of every new layout, so that the keymap is read again before the next keys.
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS;
    xcb_xkb_select_events(connection, static_cast<xcb_xkb_device_spec_t>(handles_->keyboard), events, 0, events,
                          mapParts, mapParts, nullptr);
    readKeymap();
}

XTestKeyboard::~XTestKeyboard() = default;

void XTestKeyboard::readKeymap()
{
    if (!handles_->context) {
        return;
    }
    XkbKeymap keymap(xkb_x11_keymap_new_from_device(handles_->context.get(), handles_->connection.get(),
                                                    handles_->keyboard, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (keymap) {
        handles_->keymap = std::move(keymap);
    }
}

void XTestKeyboard::followKeymapChanges()
{
    xcb_connection_t* connection = handles_->connection.get();
    if (!connection) {
        return;
    }
    bool changed = false;
    while (const XcbReply<xcb_generic_event_t> event {xcb_poll_for_event(connection)}) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY) {
            changed = true;
        } else if (handles_->xkbFirstEvent != 0 && type == handles_->xkbFirstEvent) {
            const auto* xkb = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event.get());
            changed = changed || xkb->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkb->xkbType == XCB_XKB_MAP_NOTIFY;
        }
    }
    if (changed) {
        readKeymap();
    }
}

bool XTestKeyboard::isAvailable() const
{
    return handles_->connection && handles_->keymap
        && xcb_get_extension_data(handles_->connection.get(), &xcb_test_id)->present;
}

std::uint8_t XTestKeyboard::keycode(const QString& keyName)
{
    followKeymapChanges();
    if (!handles_->keymap) {
        return 0;
    }
    const xkb_keycode_t code = xkb_keymap_key_by_name(handles_->keymap.get(), keyName.toLatin1().constData());
    return code == XKB_KEYCODE_INVALID ? 0 : static_cast<std::uint8_t>(code);
}

std::uint8_t XTestKeyboard::keycode(xkb_keysym_t keysym)
{
    followKeymapChanges();
    return keycodeInLayout(keysym, layoutState().inEffect);
}

XTestKeyboard::LayoutState XTestKeyboard::layoutState()
{
    xcb_connection_t* connection = handles_->connection.get();
    if (!connection || handles_->keyboard < 0) {
        return {};
    }
    const XcbReply<xcb_xkb_get_state_reply_t> state(xcb_xkb_get_state_reply(
        connection, xcb_xkb_get_state(connection, static_cast<xcb_xkb_device_spec_t>(handles_->keyboard)), nullptr));
    return state ? LayoutState {state->group, state->lockedGroup} : LayoutState {};
}

std::uint8_t XTestKeyboard::keycodeInLayout(xkb_keysym_t keysym, std::uint32_t layout) const
{
    xkb_keymap* keymap = handles_->keymap.get();
    if (!keymap) {
        return 0;
    }
    // The key that gives the symbol without any modifier in that layout. A key with fewer layouts
    // (Control, Shift, Insert) wraps round to one it has, as the server does.
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap) && code <= 255;
         ++code) {
        const xkb_layout_index_t layouts = xkb_keymap_num_layouts_for_key(keymap, code);
        if (layouts == 0) {
            continue;
        }
        const xkb_keysym_t* symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, code, layout % layouts, 0, &symbols);
        for (int index = 0; index < count; ++index) {
            if (symbols[index] == keysym) {
                return static_cast<std::uint8_t>(code);
            }
        }
    }
    return 0;
}

void XTestKeyboard::lockLayout(std::uint32_t layout)
{
    xcb_xkb_latch_lock_state(handles_->connection.get(), static_cast<xcb_xkb_device_spec_t>(handles_->keyboard), 0, 0,
                             1, static_cast<std::uint8_t>(layout), 0, 0, 0);
}

bool XTestKeyboard::pressChord(const std::vector<xkb_keysym_t>& keysyms)
{
    followKeymapChanges();
    if (!isAvailable()) {
        return false;
    }
    const LayoutState state = layoutState();
    // The layout in effect first, then the others in order.
    std::vector<std::uint32_t> candidates {state.inEffect};
    for (xkb_layout_index_t layout = 0; layout < xkb_keymap_num_layouts(handles_->keymap.get()); ++layout) {
        if (layout != state.inEffect) {
            candidates.push_back(layout);
        }
    }
    std::uint32_t chordLayout = state.inEffect;
    std::vector<std::uint8_t> codes;
    for (const std::uint32_t layout : candidates) {
        codes.clear();
        for (const xkb_keysym_t keysym : keysyms) {
            if (const std::uint8_t code = keycodeInLayout(keysym, layout)) {
                codes.push_back(code);
            }
        }
        if (codes.size() == keysyms.size()) {
            chordLayout = layout;
            break;
        }
    }
    if (codes.size() != keysyms.size()) {
        return false;
    }
    releaseHeldModifiers();
    PostedKeyLedger::shared().expect({codes.begin(), codes.end()});
    // The keys carry the layout they were pressed in, so the switch back after them is safe.
    if (chordLayout != state.inEffect) {
        lockLayout(chordLayout);
    }
    for (const std::uint8_t code : codes) {
        fakeInput(XCB_KEY_PRESS, code);
    }
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        fakeInput(XCB_KEY_RELEASE, *code);
    }
    if (chordLayout != state.inEffect) {
        lockLayout(state.locked);
        xcb_flush(handles_->connection.get());
    }
    return true;
}

std::uint8_t XTestKeyboard::tapInertKey()
{
    followKeymapChanges();
    const std::uint8_t code = isAvailable() ? inertKeycode() : 0;
    if (code != 0) {
        fakeInput(XCB_KEY_PRESS, code);
        fakeInput(XCB_KEY_RELEASE, code);
    }
    return code;
}

std::uint8_t XTestKeyboard::inertKeycode() const
{
    xkb_keymap* keymap = handles_->keymap.get();
    if (!keymap) {
        return 0;
    }
    // X keycodes run from 8 to 255; the highest free ones are the least likely to be a real key.
    const xkb_keycode_t highest = std::min<xkb_keycode_t>(xkb_keymap_max_keycode(keymap), 255);
    const xkb_keycode_t lowest = std::max<xkb_keycode_t>(xkb_keymap_min_keycode(keymap), 8);
    for (xkb_keycode_t code = highest; code >= lowest; --code) {
        if (xkb_keymap_num_layouts_for_key(keymap, code) == 0) {
            return static_cast<std::uint8_t>(code);
        }
    }
    return 0;
}

void XTestKeyboard::releaseHeldModifiers()
{
    xcb_connection_t* connection = handles_->connection.get();
    const XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    const XcbReply<xcb_query_keymap_reply_t> pressed(
        xcb_query_keymap_reply(connection, xcb_query_keymap(connection), nullptr));
    if (!mapping || !pressed) {
        return;
    }
    const xcb_keycode_t* modifierKeys = xcb_get_modifier_mapping_keycodes(mapping.get());
    const int count = xcb_get_modifier_mapping_keycodes_length(mapping.get());
    for (int index = 0; index < count; ++index) {
        const xcb_keycode_t code = modifierKeys[index];
        // Not put back afterwards: the user may let go meanwhile, and a key pressed again by us
        // would then stay down.
        if (code != 0 && (pressed->keys[code / 8] >> (code % 8)) & 1) {
            fakeInput(XCB_KEY_RELEASE, code);
        }
    }
}

void XTestKeyboard::fakeInput(std::uint8_t type, std::uint8_t detail)
{
    xcb_test_fake_input(handles_->connection.get(), type, detail, XCB_CURRENT_TIME, handles_->root, 0, 0, 0);
    xcb_flush(handles_->connection.get());
}
