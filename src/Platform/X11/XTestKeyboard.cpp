#include "Platform/X11/XTestKeyboard.h"

#include "Platform/X11/XcbHandles.h"
#include "Services/Input/PostedKeyLedger.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-x11.h>

struct XTestKeyboard::Handles {
    XcbConnection connection;
    XkbContext context;
    XkbKeymap keymap;
    xcb_window_t root = XCB_NONE;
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
    xkb_x11_setup_xkb_extension(connection, XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, nullptr, nullptr);
    handles_->context.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    handles_->keymap.reset(xkb_x11_keymap_new_from_device(handles_->context.get(), connection,
                                                          xkb_x11_get_core_keyboard_device_id(connection),
                                                          XKB_KEYMAP_COMPILE_NO_FLAGS));
}

XTestKeyboard::~XTestKeyboard() = default;

bool XTestKeyboard::isAvailable() const
{
    return handles_->connection && handles_->keymap
        && xcb_get_extension_data(handles_->connection.get(), &xcb_test_id)->present;
}

std::uint8_t XTestKeyboard::keycode(const QString& keyName) const
{
    if (!handles_->keymap) {
        return 0;
    }
    const xkb_keycode_t code = xkb_keymap_key_by_name(handles_->keymap.get(), keyName.toLatin1().constData());
    return code == XKB_KEYCODE_INVALID ? 0 : static_cast<std::uint8_t>(code);
}

std::uint8_t XTestKeyboard::keycode(xkb_keysym_t keysym) const
{
    xkb_keymap* keymap = handles_->keymap.get();
    if (!keymap) {
        return 0;
    }
    // The key that gives the symbol without any modifier in the first layout.
    for (xkb_keycode_t code = xkb_keymap_min_keycode(keymap); code <= xkb_keymap_max_keycode(keymap); ++code) {
        const xkb_keysym_t* symbols = nullptr;
        const int count = xkb_keymap_key_get_syms_by_level(keymap, code, 0, 0, &symbols);
        for (int index = 0; index < count; ++index) {
            if (symbols[index] == keysym && code <= 255) {
                return static_cast<std::uint8_t>(code);
            }
        }
    }
    return 0;
}

bool XTestKeyboard::pressChord(const std::vector<xkb_keysym_t>& keysyms)
{
    if (!isAvailable()) {
        return false;
    }
    std::vector<std::uint8_t> codes;
    for (const xkb_keysym_t keysym : keysyms) {
        const std::uint8_t code = keycode(keysym);
        if (code == 0) {
            return false;
        }
        codes.push_back(code);
    }
    releaseHeldModifiers();
    PostedKeyLedger::shared().expect({codes.begin(), codes.end()});
    for (const std::uint8_t code : codes) {
        fakeInput(XCB_KEY_PRESS, code);
    }
    for (auto code = codes.rbegin(); code != codes.rend(); ++code) {
        fakeInput(XCB_KEY_RELEASE, *code);
    }
    return true;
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
