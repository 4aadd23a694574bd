#include "Platform/X11/X11RawInputReader.h"

#include "Platform/X11/XInputEvents.h"
#include "Utilities/AppLogger.h"
#include "Utilities/MainThread.h"
#include "Utilities/MonotonicNow.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xinput.h>
// xcb's XKB header names a field `explicit`, a word C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

namespace {

std::optional<RawInputEvent::Kind> rawKind(std::uint16_t eventType)
{
    switch (eventType) {
    case XCB_INPUT_RAW_KEY_PRESS: return RawInputEvent::Kind::keyPress;
    case XCB_INPUT_RAW_KEY_RELEASE: return RawInputEvent::Kind::keyRelease;
    case XCB_INPUT_RAW_BUTTON_PRESS: return RawInputEvent::Kind::buttonPress;
    case XCB_INPUT_RAW_BUTTON_RELEASE: return RawInputEvent::Kind::buttonRelease;
    case XCB_INPUT_RAW_MOTION: return RawInputEvent::Kind::motion;
    default: return std::nullopt;
    }
}

void logInputUnwatched(const QString& reason)
{
    AppLogger::warning(QStringLiteral("Raw input is not watched: ") + reason, AppLogger::hotkeys());
}

}

X11RawInputReader::X11RawInputReader(const QString& displayName, QObject* parent)
    : RawInputSource(parent)
{
    qRegisterMetaType<RawInputEvent>();
    if (qEnvironmentVariable("XDG_SESSION_TYPE") == QLatin1String("wayland")) {
        AppLogger::info(QStringLiteral("Wayland session: only the keys of X clients reach the dictation key watcher"),
                        AppLogger::hotkeys());
    }
    if (!connectAndSelect(displayName)) {
        connection_.reset();
        return;
    }
    wakeDescriptor_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeDescriptor_ < 0) {
        logInputUnwatched(QStringLiteral("no wake-up descriptor"));
        connection_.reset();
        return;
    }
    isWatching_ = true;
    thread_ = std::thread([this] { readEvents(); });
}

X11RawInputReader::~X11RawInputReader()
{
    stop();
    if (wakeDescriptor_ >= 0) {
        close(wakeDescriptor_);
    }
}

void X11RawInputReader::stop()
{
    if (thread_.joinable()) {
        isStopping_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeDescriptor_, &one, sizeof one);
        thread_.join();
    }
}

X11RawInputReader& X11RawInputReader::shared()
{
    static X11RawInputReader* instance = new X11RawInputReader;
    return *instance;
}

std::optional<std::uint32_t> X11RawInputReader::keycodeForKeyName(const QString& keyName) const
{
    const std::lock_guard lock(keyboardMapsMutex_);
    if (!keymap_) {
        return std::nullopt;
    }
    const xkb_keycode_t keycode = xkb_keymap_key_by_name(keymap_.get(), keyName.toLatin1().constData());
    if (keycode == XKB_KEYCODE_INVALID) {
        return std::nullopt;
    }
    return keycode;
}

void X11RawInputReader::setKeyPressWatch(KeyPressWatch watch)
{
    const std::lock_guard lock(keyPressWatchMutex_);
    keyPressWatch_ = std::move(watch);
}

bool X11RawInputReader::connectAndSelect(const QString& displayName)
{
    const QByteArray name = displayName.toLocal8Bit();
    int screenNumber = 0;
    connection_.reset(xcb_connect(name.isEmpty() ? nullptr : name.constData(), &screenNumber));
    if (xcb_connection_has_error(connection_.get())) {
        logInputUnwatched(QStringLiteral("no X display"));
        return false;
    }
    const xcb_query_extension_reply_t* extension = xcb_get_extension_data(connection_.get(), &xcb_input_id);
    if (extension == nullptr || !extension->present) {
        logInputUnwatched(QStringLiteral("the display has no XInput extension"));
        return false;
    }
    inputExtensionOpcode_ = extension->major_opcode;
    const XcbReply<xcb_input_xi_query_version_reply_t> version(xcb_input_xi_query_version_reply(
        connection_.get(), xcb_input_xi_query_version(connection_.get(), 2, 2), nullptr));
    if (!version || version->major_version < 2 || (version->major_version == 2 && version->minor_version < 2)) {
        logInputUnwatched(QStringLiteral("the display has no XInput 2.2"));
        return false;
    }
    if (!setUpKeymapWatch()) {
        return false;
    }

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection_.get()));
    for (int skipped = 0; skipped < screenNumber && screens.rem > 0; ++skipped) {
        xcb_screen_next(&screens);
    }
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask {};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE
        | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_BUTTON_RELEASE
        | XCB_INPUT_XI_EVENT_MASK_RAW_MOTION;
    const XcbReply<xcb_generic_error_t> error(xcb_request_check(
        connection_.get(), xcb_input_xi_select_events_checked(connection_.get(), screens.data->root, 1, &mask.head)));
    if (error) {
        logInputUnwatched(QStringLiteral("the raw events could not be selected"));
        return false;
    }
    return true;
}

bool X11RawInputReader::setUpKeymapWatch()
{
    std::uint8_t firstError = 0;
    if (!xkb_x11_setup_xkb_extension(connection_.get(), XKB_X11_MIN_MAJOR_XKB_VERSION, XKB_X11_MIN_MINOR_XKB_VERSION,
                                     XKB_X11_SETUP_XKB_EXTENSION_NO_FLAGS, nullptr, nullptr, &xkbFirstEvent_,
                                     &firstError)) {
        logInputUnwatched(QStringLiteral("the display has no XKB extension"));
        return false;
    }
    xkbContext_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    keyboardDeviceId_ = xkb_x11_get_core_keyboard_device_id(connection_.get());
    if (!xkbContext_ || keyboardDeviceId_ < 0) {
        logInputUnwatched(QStringLiteral("no core keyboard"));
        return false;
    }
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS
        | XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
        | XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    const xcb_xkb_select_events_details_t details {};
    xcb_xkb_select_events_aux(connection_.get(), static_cast<xcb_xkb_device_spec_t>(keyboardDeviceId_), events, 0, 0,
                              mapParts, mapParts, &details);
    reloadKeyboardMaps();
    return true;
}

void X11RawInputReader::reloadKeyboardMaps()
{
    XkbKeymap keymap(xkb_x11_keymap_new_from_device(xkbContext_.get(), connection_.get(), keyboardDeviceId_,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS));
    QHash<std::uint32_t, std::uint16_t> modifiers;
    const XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection_.get(), xcb_get_modifier_mapping(connection_.get()), nullptr));
    if (mapping && mapping->keycodes_per_modifier > 0) {
        // Eight rows, one per modifier bit, of `keycodes_per_modifier` keys each.
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int count = xcb_get_modifier_mapping_keycodes_length(mapping.get());
        for (int index = 0; index < count; ++index) {
            if (keycodes[index] != 0) {
                modifiers[keycodes[index]] |=
                    static_cast<std::uint16_t>(1u << (index / mapping->keycodes_per_modifier));
            }
        }
    }
    const std::lock_guard lock(keyboardMapsMutex_);
    if (keymap) {
        keymap_ = std::move(keymap);
    }
    modifierKeycodes_ = std::move(modifiers);
}

void X11RawInputReader::readEvents()
{
    const int connectionDescriptor = xcb_get_file_descriptor(connection_.get());
    while (!isStopping_) {
        pollfd descriptors[] = {{connectionDescriptor, POLLIN, 0}, {wakeDescriptor_, POLLIN, 0}};
        if (poll(descriptors, 2, -1) < 0 && errno != EINTR) {
            break;
        }
        while (const XcbReply<xcb_generic_event_t> event {xcb_poll_for_event(connection_.get())}) {
            handleEvent(event.get());
        }
        if (xcb_connection_has_error(connection_.get())) {
            AppLogger::warning(QStringLiteral("Raw input stopped: the X connection was lost"), AppLogger::hotkeys());
            break;
        }
    }
}

void X11RawInputReader::describeKey(RawInputEvent& input)
{
    const std::lock_guard lock(keyboardMapsMutex_);
    input.isModifier = modifierKeycodes_.contains(input.detail);
    input.hasNoSymbol = keymap_ && xkb_keymap_num_layouts_for_key(keymap_.get(), input.detail) == 0;
    for (const std::uint32_t held : std::as_const(heldModifierKeycodes_)) {
        if (held != input.detail) {
            input.modifiers |= modifierKeycodes_.value(held);
        }
    }
    if (!input.isModifier) {
        return;
    }
    if (input.kind == RawInputEvent::Kind::keyPress) {
        heldModifierKeycodes_.insert(input.detail);
    } else {
        heldModifierKeycodes_.remove(input.detail);
    }
}

void X11RawInputReader::handleEvent(const xcb_generic_event_t* event)
{
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY || (xkbFirstEvent_ != 0 && type == xkbFirstEvent_)) {
        reloadKeyboardMaps();
        return;
    }
    const std::optional<std::uint16_t> inputType = xinputEventType(event, inputExtensionOpcode_);
    const auto kind = inputType ? rawKind(*inputType) : std::nullopt;
    if (!kind) {
        return;
    }
    // Every raw event shares the layout of the raw key press up to its detail.
    const auto* raw = reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event);
    RawInputEvent input;
    input.kind = *kind;
    input.stamp = monotonicNow();
    input.serverTime = raw->time;
    input.detail = input.kind == RawInputEvent::Kind::motion ? 0 : raw->detail;
    if (input.isKey()) {
        describeKey(input);
    }
    if (input.kind == RawInputEvent::Kind::keyPress) {
        const std::lock_guard lock(keyPressWatchMutex_);
        if (keyPressWatch_) {
            keyPressWatch_(input);
        }
    }
    // Dropped with the reader: its destructor joins this thread before the object goes away.
    MainThread::post([this, input] { emit rawInput(input); }, this);
}
