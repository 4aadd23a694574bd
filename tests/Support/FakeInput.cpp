#include "Support/FakeInput.h"

#include "Platform/X11/XcbHandles.h"

#include <xcb/xtest.h>
#include <xkbcommon/xkbcommon-x11.h>

struct FakeInput::Handles {
    XcbConnection connection;
    XkbContext context;
    XkbKeymap keymap;
    xcb_window_t root = XCB_NONE;
};

FakeInput::FakeInput()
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

FakeInput::~FakeInput() = default;

bool FakeInput::isAvailable() const
{
    return handles_->connection && handles_->keymap
        && xcb_get_extension_data(handles_->connection.get(), &xcb_test_id)->present;
}

std::uint8_t FakeInput::keycode(const QString& keyName) const
{
    const xkb_keycode_t code = xkb_keymap_key_by_name(handles_->keymap.get(), keyName.toLatin1().constData());
    return code == XKB_KEYCODE_INVALID ? 0 : static_cast<std::uint8_t>(code);
}

void FakeInput::key(const QString& keyName, bool press)
{
    send(press ? XCB_KEY_PRESS : XCB_KEY_RELEASE, keycode(keyName));
}

void FakeInput::tap(const QString& keyName)
{
    key(keyName, true);
    key(keyName, false);
}

void FakeInput::click(std::uint8_t button)
{
    send(XCB_BUTTON_PRESS, button);
    send(XCB_BUTTON_RELEASE, button);
}

void FakeInput::send(std::uint8_t type, std::uint8_t detail)
{
    xcb_test_fake_input(handles_->connection.get(), type, detail, XCB_CURRENT_TIME, handles_->root, 0, 0, 0);
    xcb_flush(handles_->connection.get());
}
