#include "Platform/X11/X11SuggestionKeyGrab.h"

#include "Platform/X11/X11KeyGrabs.h"
#include "Platform/X11/XInputEvents.h"
#include "Services/Companion/WritingSuggestionKeyMap.h"
#include "Services/Input/PostedKeyLedger.h"
#include "Utilities/AppLogger.h"
#include "Utilities/MainThread.h"

#include <algorithm>
#include <future>
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>
#include <xcb/xinput.h>
// xcb's XKB header names a field `explicit`, a word C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-keysyms.h>
#include <xkbcommon/xkbcommon-x11.h>

using namespace std::chrono_literals;
using Key = WritingSuggestionPanelKey;
using Offer = WritingSuggestionKeyRouting::Offer;
using Verdict = WritingSuggestionKeyRouting::Verdict;
using Combination = SwallowedKeys::Combination;

void XkbStateDeleter::operator()(xkb_state* state) const
{
    xkb_state_unref(state);
}

namespace {

using namespace X11KeyGrabs;

// How long a grabbed press waits for the companion before it goes to the app after all.
constexpr auto answerTimeOut = 250ms;

std::uint16_t withoutLocks(std::uint32_t modifiers)
{
    return static_cast<std::uint16_t>(modifiers & ~std::uint32_t(lockMask | numLockMask));
}

std::uint8_t mapModifiers(std::uint32_t core)
{
    using namespace WritingSuggestionKeyMap;
    std::uint8_t modifiers = 0;
    modifiers |= (core & shiftMask) ? shift : 0;
    modifiers |= (core & controlMask) ? control : 0;
    modifiers |= (core & altMask) ? alt : 0;
    modifiers |= (core & superMask) ? super : 0;
    return modifiers;
}

void logKeysUngrabbed(const QString& reason)
{
    AppLogger::warning(QStringLiteral("Suggestion keys cannot be grabbed: ") + reason, AppLogger::hotkeys());
}

}

struct X11SuggestionKeyGrab::GrabbedPress {
    std::uint32_t keycode = 0;
    bool isRepeat = false;
    std::uint32_t modifiers = 0;
    // The server's time of the press, the same as its raw report's.
    std::uint32_t time = 0;
};

X11SuggestionKeyGrab::X11SuggestionKeyGrab(std::function<void()> noteReplayedKey, QObject* parent)
    : QObject(parent)
    , noteReplayedKey_(std::move(noteReplayedKey))
{
    if (!connect()) {
        connection_.reset();
        return;
    }
    wakeDescriptor_ = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (wakeDescriptor_ < 0) {
        logKeysUngrabbed(QStringLiteral("no wake-up descriptor"));
        connection_.reset();
        return;
    }
    thread_ = std::thread([this] { run(); });
}

X11SuggestionKeyGrab::~X11SuggestionKeyGrab()
{
    if (thread_.joinable()) {
        isStopping_ = true;
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeDescriptor_, &one, sizeof one);
        thread_.join();
    }
    if (wakeDescriptor_ >= 0) {
        close(wakeDescriptor_);
    }
}

bool X11SuggestionKeyGrab::connect()
{
    X11KeyGrabs::Display display;
    if (const std::optional<QString> problem = X11KeyGrabs::connect(connection_, display)) {
        logKeysUngrabbed(*problem);
        return false;
    }
    xcb_connection_t* connection = connection_.get();
    inputOpcode_ = display.inputOpcode;
    xkbFirstEvent_ = display.xkbFirstEvent;
    keyboardId_ = display.keyboard;
    xkbContext_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    if (!xkbContext_) {
        logKeysUngrabbed(QStringLiteral("no core keyboard"));
        return false;
    }
    constexpr std::uint16_t events =
        XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY | XCB_XKB_EVENT_TYPE_STATE_NOTIFY;
    constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS
        | XCB_XKB_MAP_PART_MODIFIER_MAP | XCB_XKB_MAP_PART_EXPLICIT_COMPONENTS | XCB_XKB_MAP_PART_KEY_ACTIONS
        | XCB_XKB_MAP_PART_VIRTUAL_MODS | XCB_XKB_MAP_PART_VIRTUAL_MOD_MAP;
    const xcb_xkb_select_events_details_t details {};
    // Every detail of the state, so the modifiers of raw presses are known.
    xcb_xkb_select_events_aux(connection, static_cast<xcb_xkb_device_spec_t>(keyboardId_), events, 0,
                              XCB_XKB_EVENT_TYPE_STATE_NOTIFY, mapParts, mapParts, &details);
    reloadKeyboard();
    if (!keymap_ || !state_) {
        logKeysUngrabbed(QStringLiteral("no keymap"));
        return false;
    }

    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; skipped < display.screen && screens.rem > 0; ++skipped) {
        xcb_screen_next(&screens);
    }
    root_ = screens.data->root;
    // This connection's one selection on the root window: raw keys, for the keys not grabbed and
    // for releases the grab no longer sees.
    struct {
        xcb_input_event_mask_t head;
        std::uint32_t bits;
    } mask {};
    mask.head.deviceid = XCB_INPUT_DEVICE_ALL_MASTER;
    mask.head.mask_len = 1;
    mask.bits = XCB_INPUT_XI_EVENT_MASK_RAW_KEY_PRESS | XCB_INPUT_XI_EVENT_MASK_RAW_KEY_RELEASE;
    const XcbReply<xcb_generic_error_t> error(
        xcb_request_check(connection, xcb_input_xi_select_events_checked(connection, root_, 1, &mask.head)));
    if (error) {
        logKeysUngrabbed(QStringLiteral("raw keys could not be selected"));
        return false;
    }
    return true;
}

void X11SuggestionKeyGrab::reloadKeyboard()
{
    xcb_connection_t* connection = connection_.get();
    XkbKeymap keymap(
        xkb_x11_keymap_new_from_device(xkbContext_.get(), connection, keyboardId_, XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (!keymap) {
        return;
    }
    state_.reset(xkb_x11_state_new_from_device(keymap.get(), connection, keyboardId_));
    keymap_ = std::move(keymap);
    modifierKeycodes_.clear();
    const XcbReply<xcb_get_modifier_mapping_reply_t> mapping(
        xcb_get_modifier_mapping_reply(connection, xcb_get_modifier_mapping(connection), nullptr));
    if (mapping) {
        const xcb_keycode_t* keycodes = xcb_get_modifier_mapping_keycodes(mapping.get());
        const int count = xcb_get_modifier_mapping_keycodes_length(mapping.get());
        for (int index = 0; index < count; ++index) {
            if (keycodes[index] != 0) {
                modifierKeycodes_.insert(keycodes[index]);
            }
        }
    }
}

std::uint32_t X11SuggestionKeyGrab::keycode(std::uint32_t keysym) const
{
    return X11KeyGrabs::keycode(keymap_.get(), keysym);
}

std::vector<X11SuggestionKeyGrab::Grab> X11SuggestionKeyGrab::grabsFor(KeySet set) const
{
    const auto make = [this](std::uint32_t keysym, std::uint16_t modifiers, bool isRequired, bool isPart) {
        return Grab {{.keycode = keycode(keysym), .modifiers = modifiers}, isRequired, isPart};
    };
    std::vector<Grab> grabs;
    if (set == KeySet::none) {
        return grabs;
    }
    const bool choice = set == KeySet::screenChoice;
    grabs = {
        make(XKB_KEY_Tab, 0, !choice, false),
        make(XKB_KEY_Escape, 0, !choice, false),
        make(XKB_KEY_Right, controlMask, false, true),
        make(XKB_KEY_Down, controlMask, false, true),
    };
    if (choice) {
        grabs.push_back(make(XKB_KEY_Return, 0, true, false));
        grabs.push_back(make(XKB_KEY_KP_Enter, 0, false, false));
        grabs.push_back(make(XKB_KEY_Tab, shiftMask, false, false));
        for (const std::uint32_t arrow : {XKB_KEY_Left, XKB_KEY_Right, XKB_KEY_Up, XKB_KEY_Down}) {
            grabs.push_back(make(arrow, 0, false, false));
        }
    }
    return grabs;
}

void X11SuggestionKeyGrab::setOnKey(std::function<bool(const Key&)> onKey)
{
    const std::lock_guard guard(onKeyLock_);
    onKey_ = std::move(onKey);
}

SuggestionKeyGrab::Outcome X11SuggestionKeyGrab::start(bool screenChoice)
{
    if (!isAvailable()) {
        return Outcome::refused;
    }
    const bool choseBefore = routing_.choosesScreenPosition();
    routing_.setChoosesScreenPosition(screenChoice);
    auto outcome = std::make_shared<std::promise<Outcome>>();
    std::future<Outcome> answer = outcome->get_future();
    const KeySet set = screenChoice ? KeySet::screenChoice : KeySet::suggestion;
    post([this, outcome, set] { outcome->set_value(regrab(set)); });
    // The grab thread answers within one round trip to the server; a server that hangs must not
    // hang the app.
    const Outcome result = answer.wait_for(2s) == std::future_status::ready ? answer.get() : Outcome::refused;
    if (result == Outcome::refused) {
        routing_.setChoosesScreenPosition(choseBefore);
        return result;
    }
    routing_.setActive(true);
    return result;
}

void X11SuggestionKeyGrab::stop()
{
    routing_.setActive(false);
    if (isAvailable()) {
        post([this] {
            wantsGrabs_ = false;
            releaseGrabsIfIdle();
        });
    }
}

void X11SuggestionKeyGrab::post(std::function<void()> command)
{
    {
        const std::lock_guard guard(commandsLock_);
        commands_.push_back(std::move(command));
    }
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeDescriptor_, &one, sizeof one);
}

void X11SuggestionKeyGrab::run()
{
    xcb_connection_t* connection = connection_.get();
    const int connectionDescriptor = xcb_get_file_descriptor(connection);
    while (!isStopping_) {
        pollfd descriptors[] = {{connectionDescriptor, POLLIN, 0}, {wakeDescriptor_, POLLIN, 0}};
        if (poll(descriptors, 2, -1) < 0 && errno != EINTR) {
            break;
        }
        runCommands();
        while (const XcbReply<xcb_generic_event_t> event {xcb_poll_for_event(connection)}) {
            handleEvent(event.get());
        }
        if (xcb_connection_has_error(connection)) {
            AppLogger::warning(QStringLiteral("Suggestion keys stopped: the X connection was lost"),
                               AppLogger::hotkeys());
            break;
        }
    }
    for (const Grab& grab : grabs_) {
        SwallowedKeys::shared().remove(grab.combination);
    }
    grabs_.clear();
}

void X11SuggestionKeyGrab::pause(std::optional<std::chrono::steady_clock::time_point> until)
{
    int timeout = 100;
    if (until) {
        const auto left = std::chrono::ceil<std::chrono::milliseconds>(*until - std::chrono::steady_clock::now());
        timeout = static_cast<int>(std::clamp<std::int64_t>(left.count(), 0, 100));
    }
    pollfd descriptor {wakeDescriptor_, POLLIN, 0};
    poll(&descriptor, 1, timeout);
    runCommands();
}

void X11SuggestionKeyGrab::runCommands()
{
    std::uint64_t count = 0;
    [[maybe_unused]] const auto read = ::read(wakeDescriptor_, &count, sizeof count);
    std::vector<std::function<void()>> commands;
    {
        const std::lock_guard guard(commandsLock_);
        commands.swap(commands_);
    }
    for (const auto& command : commands) {
        command();
    }
}

SuggestionKeyGrab::Outcome X11SuggestionKeyGrab::regrab(KeySet set)
{
    if (set == grabbedSet_) {
        wantsGrabs_ = true;
        return partsGranted_ ? Outcome::granted : Outcome::withoutParts;
    }
    const auto has = [](const std::vector<Grab>& grabs, const Combination& combination) {
        return std::ranges::any_of(grabs, [&](const Grab& grab) { return grab.combination == combination; });
    };
    std::vector<Grab> kept;
    std::vector<Combination> made;
    bool partsGranted = true;
    for (const Grab& wanted : grabsFor(set)) {
        if (has(grabs_, wanted.combination)) {
            kept.push_back(wanted);
            continue;
        }
        if (wanted.combination.keycode != 0 && grab(wanted.combination)) {
            kept.push_back(wanted);
            made.push_back(wanted.combination);
        } else if (wanted.isRequired) {
            // Another client holds Tab, Escape or Return: nothing changes.
            for (const Combination& combination : made) {
                ungrab(combination);
            }
            return Outcome::refused;
        } else if (wanted.isPart) {
            partsGranted = false;
        }
    }
    for (const Grab& previous : grabs_) {
        if (!has(kept, previous.combination)) {
            ungrab(previous.combination);
        }
    }
    grabs_ = std::move(kept);
    grabbedSet_ = set;
    wantsGrabs_ = true;
    partsGranted_ = partsGranted;
    return partsGranted ? Outcome::granted : Outcome::withoutParts;
}

bool X11SuggestionKeyGrab::grab(const Combination& combination)
{
    return X11KeyGrabs::grab({connection_.get(), root_, keyboardId_}, combination, true);
}

void X11SuggestionKeyGrab::ungrab(const Combination& combination)
{
    X11KeyGrabs::ungrab({connection_.get(), root_, keyboardId_}, combination);
}

void X11SuggestionKeyGrab::releaseGrabsIfIdle()
{
    if (wantsGrabs_ || routing_.holdsKeys() || grabbedSet_ == KeySet::none) {
        return;
    }
    for (const Grab& grab : grabs_) {
        ungrab(grab.combination);
    }
    grabs_.clear();
    grabbedSet_ = KeySet::none;
}

void X11SuggestionKeyGrab::handleEvent(const xcb_generic_event_t* event)
{
    const std::uint8_t type = event->response_type & 0x7f;
    if (type == XCB_MAPPING_NOTIFY) {
        reloadKeyboard();
        return;
    }
    if (xkbFirstEvent_ != 0 && type == xkbFirstEvent_) {
        const auto* xkb = reinterpret_cast<const xcb_xkb_state_notify_event_t*>(event);
        if (xkb->xkbType == XCB_XKB_STATE_NOTIFY) {
            xkb_state_update_mask(state_.get(), xkb->baseMods, xkb->latchedMods, xkb->lockedMods, xkb->baseGroup,
                                  xkb->latchedGroup, xkb->lockedGroup);
        } else {
            reloadKeyboard();
        }
        return;
    }
    const std::optional<std::uint16_t> inputType = xinputEventType(event, inputOpcode_);
    if (!inputType) {
        return;
    }
    switch (*inputType) {
    case XCB_INPUT_KEY_PRESS: {
        const auto* press = reinterpret_cast<const xcb_input_key_press_event_t*>(event);
        handleGrabbedPress({press->detail, (press->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) != 0,
                            press->mods.effective, press->time});
        return;
    }
    case XCB_INPUT_KEY_RELEASE:
        handleGrabbedRelease(reinterpret_cast<const xcb_input_key_release_event_t*>(event)->detail);
        return;
    case XCB_INPUT_RAW_KEY_PRESS:
        handleRawPress(reinterpret_cast<const xcb_input_raw_key_press_event_t*>(event)->detail);
        return;
    case XCB_INPUT_RAW_KEY_RELEASE: {
        const std::uint32_t keycode = reinterpret_cast<const xcb_input_raw_key_release_event_t*>(event)->detail;
        PostedKeyLedger::shared().remove(keycode);
        // The grab may have been given up meanwhile, and the release gone to the app.
        if (routing_.release(keycode)) {
            releasedUnseen_.insert(keycode);
        }
        releaseGrabsIfIdle();
        return;
    }
    default: return;
    }
}

void X11SuggestionKeyGrab::handleGrabbedPress(const GrabbedPress& press)
{
    releasedUnseen_.remove(press.keycode);
    if (PostedKeyLedger::shared().contains(press.keycode)) {
        // Tarvik's own paste while the user holds a kept key.
        allow(XCB_INPUT_EVENT_MODE_REPLAY_DEVICE);
        noteReplayed();
        return;
    }
    const std::uint16_t modifiers = withoutLocks(press.modifiers);
    const bool grabbed = isGrabbed(press.keycode, modifiers);
    if (grabbed) {
        // Answering it may let the grab go before the input watch reads the press's raw report.
        SwallowedKeys::shared().noteGrabbed(press.keycode, press.time);
    }
    if (!grabbed && !routing_.isHeld(press.keycode)) {
        // Any other key, met while a kept key holds the keyboard: it belongs to the app, which
        // then also gets the kept key's release. The keyboard was frozen meanwhile, so no raw
        // press of it came.
        if (!modifierKeycodes_.contains(press.keycode)) {
            offerPassing(press.keycode, modifiers);
        }
        allow(XCB_INPUT_EVENT_MODE_REPLAY_DEVICE);
        return;
    }
    const Key key = this->key(press.keycode, mapModifiers(modifiers), QString());
    switch (routing_.press(press.keycode, press.isRepeat, key)) {
    case Verdict::swallow: allow(XCB_INPUT_EVENT_MODE_SYNC_DEVICE); return;
    case Verdict::pass:
        allow(XCB_INPUT_EVENT_MODE_REPLAY_DEVICE);
        noteReplayed();
        return;
    case Verdict::ask: break;
    }
    auto offer = std::make_shared<Offer>([this] {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeDescriptor_, &one, sizeof one);
    });
    askOnMainThread(key, offer);
    const bool handled =
        offer->wait(std::chrono::steady_clock::now() + answerTimeOut, [this](auto until) { pause(until); });
    routing_.settle(press.keycode, handled);
    if (handled) {
        // Frozen again at the next event, which may be this key's repeat or release, or
        // another key that then goes to the app.
        allow(XCB_INPUT_EVENT_MODE_SYNC_DEVICE);
    } else {
        allow(XCB_INPUT_EVENT_MODE_REPLAY_DEVICE);
        noteReplayed();
    }
}

void X11SuggestionKeyGrab::handleGrabbedRelease(std::uint32_t keycode)
{
    const bool kept = routing_.release(keycode) || releasedUnseen_.remove(keycode);
    if (!kept) {
        allow(XCB_INPUT_EVENT_MODE_REPLAY_DEVICE);
    } else {
        allow(routing_.holdsKeys() ? XCB_INPUT_EVENT_MODE_SYNC_DEVICE : XCB_INPUT_EVENT_MODE_ASYNC_DEVICE);
    }
    releaseGrabsIfIdle();
}

void X11SuggestionKeyGrab::handleRawPress(std::uint32_t keycode)
{
    if (modifierKeycodes_.contains(keycode) || PostedKeyLedger::shared().contains(keycode)) {
        return;
    }
    const std::uint16_t modifiers = withoutLocks(xkb_state_serialize_mods(state_.get(), XKB_STATE_MODS_EFFECTIVE));
    if (!isGrabbed(keycode, modifiers)) {
        offerPassing(keycode, modifiers);
    }
}

void X11SuggestionKeyGrab::offerPassing(std::uint32_t keycode, std::uint16_t modifiers)
{
    if (!routing_.isActive()) {
        return;
    }
    char text[16] = {};
    xkb_state_key_get_utf8(state_.get(), keycode, text, sizeof text);
    Key key = this->key(keycode, mapModifiers(modifiers), QString::fromUtf8(text));
    if (key.isShortcut()) {
        // A panel key another client holds: seen only in passing, it takes nothing.
        key = Key(Key::Case::other);
    }
    MainThread::post(
        [this, key] {
            std::function<bool(const Key&)> onKey;
            {
                const std::lock_guard guard(onKeyLock_);
                onKey = onKey_;
            }
            if (onKey && routing_.isActive()) {
                onKey(key);
            }
        },
        this);
}

void X11SuggestionKeyGrab::allow(std::uint8_t mode)
{
    xcb_input_xi_allow_events(connection_.get(), XCB_CURRENT_TIME, static_cast<xcb_input_device_id_t>(keyboardId_),
                              mode, 0, root_);
    xcb_flush(connection_.get());
}

bool X11SuggestionKeyGrab::isGrabbed(std::uint32_t keycode, std::uint16_t modifiers) const
{
    const Combination pressed {.keycode = keycode, .modifiers = modifiers};
    return std::ranges::any_of(grabs_, [&](const Grab& grab) { return grab.combination == pressed; });
}

Key X11SuggestionKeyGrab::key(std::uint32_t keycode, std::uint8_t modifiers, const QString& text) const
{
    const xkb_keysym_t* symbols = nullptr;
    const int count = xkb_keymap_key_get_syms_by_level(keymap_.get(), keycode, 0, 0, &symbols);
    const WritingSuggestionKeyMap::KeyPress press {count > 0 ? symbols[0] : 0, modifiers, text};
    return WritingSuggestionKeyMap::key(press, routing_.choosesScreenPosition());
}

void X11SuggestionKeyGrab::askOnMainThread(const Key& key, const std::shared_ptr<Offer>& offer)
{
    std::function<bool(const Key&)> onKey;
    {
        const std::lock_guard guard(onKeyLock_);
        onKey = onKey_;
    }
    MainThread::post([onKey, key, offer] { offer->answer([&] { return onKey && onKey(key); }); }, this);
}

void X11SuggestionKeyGrab::noteReplayed()
{
    if (noteReplayedKey_) {
        MainThread::post(noteReplayedKey_, this);
    }
}
