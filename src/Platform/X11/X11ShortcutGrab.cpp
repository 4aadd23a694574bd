#include "Platform/X11/X11ShortcutGrab.h"

#include "Platform/X11/XInputEvents.h"
#include "Utilities/AppLogger.h"

#include <QHash>
#include <QKeySequence>
#include <xcb/xinput.h>
// xcb's XKB header names a field `explicit`, a word C++ reserves.
#define explicit explicit_
#include <xcb/xkb.h>
#undef explicit
#include <xkbcommon/xkbcommon-x11.h>

namespace {

void logProblem(const QString& problem)
{
    AppLogger::warning(QStringLiteral("Global shortcut: ") + problem, AppLogger::hotkeys());
}

// The keysym of a Qt key, by its portable name; the few names Qt abbreviates are spelled out.
std::uint32_t keysym(Qt::Key key)
{
    static const QHash<QString, QString> spelled {
        {QStringLiteral("Esc"), QStringLiteral("Escape")},     {QStringLiteral("Del"), QStringLiteral("Delete")},
        {QStringLiteral("Ins"), QStringLiteral("Insert")},     {QStringLiteral("PgUp"), QStringLiteral("Prior")},
        {QStringLiteral("PgDown"), QStringLiteral("Next")},    {QStringLiteral("Backtab"), QStringLiteral("Tab")},
        {QStringLiteral("Enter"), QStringLiteral("KP_Enter")},
    };
    const QString name = QKeySequence(QKeyCombination(key)).toString(QKeySequence::PortableText);
    return xkb_keysym_from_name(spelled.value(name, name).toUtf8().constData(), XKB_KEYSYM_CASE_INSENSITIVE);
}

std::uint16_t coreModifiers(Qt::KeyboardModifiers modifiers)
{
    std::uint16_t core = 0;
    core |= modifiers.testFlag(Qt::ShiftModifier) ? X11KeyGrabs::shiftMask : 0;
    core |= modifiers.testFlag(Qt::ControlModifier) ? X11KeyGrabs::controlMask : 0;
    core |= modifiers.testFlag(Qt::AltModifier) ? X11KeyGrabs::altMask : 0;
    core |= modifiers.testFlag(Qt::MetaModifier) ? X11KeyGrabs::superMask : 0;
    return core;
}

}

X11ShortcutGrab::X11ShortcutGrab(QObject* parent)
    : QObject(parent)
{
    if (!connect()) {
        connection_.reset();
        return;
    }
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_.get()), QSocketNotifier::Read);
    QObject::connect(notifier_.get(), &QSocketNotifier::activated, this, &X11ShortcutGrab::readEvents);
}

X11ShortcutGrab::~X11ShortcutGrab()
{
    release();
}

bool X11ShortcutGrab::connect()
{
    X11KeyGrabs::Display display;
    if (const std::optional<QString> problem = X11KeyGrabs::connect(connection_, display)) {
        logProblem(*problem);
        return false;
    }
    xcb_connection_t* connection = connection_.get();
    inputOpcode_ = display.inputOpcode;
    xkbFirstEvent_ = display.xkbFirstEvent;
    xkbContext_.reset(xkb_context_new(XKB_CONTEXT_NO_FLAGS));
    target_.connection = connection;
    target_.keyboard = display.keyboard;
    if (!xkbContext_) {
        logProblem(QStringLiteral("no core keyboard"));
        return false;
    }
    constexpr std::uint16_t events = XCB_XKB_EVENT_TYPE_NEW_KEYBOARD_NOTIFY | XCB_XKB_EVENT_TYPE_MAP_NOTIFY;
    constexpr std::uint16_t mapParts = XCB_XKB_MAP_PART_KEY_TYPES | XCB_XKB_MAP_PART_KEY_SYMS;
    xcb_xkb_select_events(connection, static_cast<xcb_xkb_device_spec_t>(target_.keyboard), events, 0, events, mapParts,
                          mapParts, nullptr);
    reloadKeymap();
    if (!keymap_) {
        logProblem(QStringLiteral("no keymap"));
        return false;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    for (int skipped = 0; skipped < display.screen && screens.rem > 0; ++skipped) {
        xcb_screen_next(&screens);
    }
    target_.root = screens.data->root;
    xcb_flush(connection);
    return true;
}

void X11ShortcutGrab::reloadKeymap()
{
    XkbKeymap keymap(xkb_x11_keymap_new_from_device(xkbContext_.get(), connection_.get(), target_.keyboard,
                                                    XKB_KEYMAP_COMPILE_NO_FLAGS));
    if (keymap) {
        keymap_ = std::move(keymap);
    }
}

std::optional<SwallowedKeys::Combination> X11ShortcutGrab::combinationFor(QKeyCombination combination) const
{
    const std::uint32_t code = X11KeyGrabs::keycode(keymap_.get(), keysym(combination.key()));
    if (code == 0) {
        return std::nullopt;
    }
    return SwallowedKeys::Combination {.keycode = code, .modifiers = coreModifiers(combination.keyboardModifiers())};
}

bool X11ShortcutGrab::grab(std::optional<QKeyCombination> combination)
{
    if (combination == wanted_ && grabbed_) {
        return true;
    }
    wanted_ = combination;
    return regrab();
}

bool X11ShortcutGrab::regrab()
{
    release();
    if (!connection_ || !wanted_) {
        return false;
    }
    // Waiting for a reply may have queued events inside xcb that the socket no longer tells of.
    QMetaObject::invokeMethod(this, &X11ShortcutGrab::readEvents, Qt::QueuedConnection);
    const auto combination = combinationFor(*wanted_);
    if (!combination) {
        logProblem(QStringLiteral("the keymap has no key for ") + QKeySequence(*wanted_).toString());
        return false;
    }
    if (!X11KeyGrabs::grab(target_, *combination, false)) {
        logProblem(QKeySequence(*wanted_).toString() + QStringLiteral(" is held by another program"));
        return false;
    }
    grabbed_ = combination;
    return true;
}

void X11ShortcutGrab::release()
{
    if (grabbed_) {
        X11KeyGrabs::ungrab(target_, *grabbed_);
        grabbed_.reset();
    }
}

void X11ShortcutGrab::readEvents()
{
    bool keymapChanged = false;
    while (const XcbReply<xcb_generic_event_t> event {xcb_poll_for_event(connection_.get())}) {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == XCB_MAPPING_NOTIFY) {
            keymapChanged = true;
        } else if (xkbFirstEvent_ != 0 && type == xkbFirstEvent_) {
            const auto* xkb = reinterpret_cast<const xcb_xkb_new_keyboard_notify_event_t*>(event.get());
            keymapChanged =
                keymapChanged || xkb->xkbType == XCB_XKB_NEW_KEYBOARD_NOTIFY || xkb->xkbType == XCB_XKB_MAP_NOTIFY;
        } else if (xinputEventType(event.get(), inputOpcode_) == XCB_INPUT_KEY_PRESS) {
            const auto* press = reinterpret_cast<const xcb_input_key_press_event_t*>(event.get());
            if (grabbed_ && press->detail == grabbed_->keycode
                && (press->flags & XCB_INPUT_KEY_EVENT_FLAGS_KEY_REPEAT) == 0) {
                emit pressed();
            }
        }
    }
    if (keymapChanged && wanted_) {
        reloadKeymap();
        const bool was = isGrabbed();
        const auto before = grabbed_;
        regrab();
        if (was != isGrabbed() || before != grabbed_) {
            emit grabbedChanged();
        }
    }
    if (xcb_connection_has_error(connection_.get())) {
        logProblem(QStringLiteral("the X connection was lost"));
        notifier_->setEnabled(false);
    }
}
