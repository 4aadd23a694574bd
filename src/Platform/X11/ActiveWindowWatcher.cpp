#include "Platform/X11/ActiveWindowWatcher.h"

#include <QSocketNotifier>
#include <cstring>

namespace {

constexpr char activeWindowName[] = "_NET_ACTIVE_WINDOW";

}

ActiveWindowWatcher::ActiveWindowWatcher(const QString& displayName, QObject* parent)
    : QObject(parent)
{
    int screenNumber = 0;
    const QByteArray display = displayName.toLocal8Bit();
    XcbConnection opened(xcb_connect(display.isEmpty() ? nullptr : display.constData(), &screenNumber));
    if (xcb_connection_has_error(opened.get())) {
        return;
    }
    xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(opened.get()));
    for (int index = 0; index < screenNumber && screens.rem > 0; ++index) {
        xcb_screen_next(&screens);
    }
    const XcbReply<xcb_intern_atom_reply_t> atom(xcb_intern_atom_reply(
        opened.get(), xcb_intern_atom(opened.get(), 0, std::uint16_t(std::strlen(activeWindowName)), activeWindowName),
        nullptr));
    if (!atom) {
        return;
    }
    activeWindowAtom_ = atom->atom;
    // The mask is this connection's own, so other clients selecting on the root window keep theirs.
    const std::uint32_t eventMask = XCB_EVENT_MASK_PROPERTY_CHANGE;
    xcb_change_window_attributes(opened.get(), screens.data->root, XCB_CW_EVENT_MASK, &eventMask);
    xcb_flush(opened.get());
    connection_ = std::move(opened);
    notifier_ = std::make_unique<QSocketNotifier>(xcb_get_file_descriptor(connection_.get()), QSocketNotifier::Read);
    connect(notifier_.get(), &QSocketNotifier::activated, this, &ActiveWindowWatcher::readEvents);
}

ActiveWindowWatcher::~ActiveWindowWatcher() = default;

ActiveWindowWatcher& ActiveWindowWatcher::shared()
{
    static ActiveWindowWatcher watcher;
    return watcher;
}

void ActiveWindowWatcher::readEvents()
{
    bool hasChanged = false;
    while (const XcbReply<xcb_generic_event_t> event {xcb_poll_for_event(connection_.get())}) {
        if ((event->response_type & 0x7f) == XCB_PROPERTY_NOTIFY) {
            hasChanged |= reinterpret_cast<const xcb_property_notify_event_t*>(event.get())->atom == activeWindowAtom_;
        }
    }
    if (hasChanged) {
        emit activeWindowChanged();
    }
}
