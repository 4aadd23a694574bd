#pragma once

#include <QtGlobal>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <xcb/xcb.h>

// Looks on the display for a process's tray icon: a window of that process that speaks the
// embedding protocol and is shown, which it is only once a tray has taken it in.
class TrayIconWatch {
public:
    TrayIconWatch()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_) == 0) {
            processAtom_ = atom("_NET_WM_PID");
            embeddingAtom_ = atom("_XEMBED_INFO");
            trayAtom_ = atom("_NET_SYSTEM_TRAY_S0");
        }
    }
    ~TrayIconWatch() { xcb_disconnect(connection_); }
    TrayIconWatch(const TrayIconWatch&) = delete;
    TrayIconWatch& operator=(const TrayIconWatch&) = delete;

    // A tray owns the first screen's tray selection.
    bool hasTray() const
    {
        using Reply = std::unique_ptr<xcb_get_selection_owner_reply_t, decltype(&std::free)>;
        const Reply owner(
            xcb_get_selection_owner_reply(connection_, xcb_get_selection_owner(connection_, trayAtom_), nullptr),
            &std::free);
        return owner && owner->owner != XCB_WINDOW_NONE;
    }

    bool showsIcon(qint64 processId) const
    {
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data->root;
        return containsIcon(root, processId);
    }

private:
    xcb_atom_t atom(const char* name) const
    {
        using Reply = std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)>;
        const Reply reply(
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr),
            &std::free);
        return reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
    }

    bool hasProperty(xcb_window_t window, xcb_atom_t property) const
    {
        using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
        const Reply reply(xcb_get_property_reply(connection_,
                                                 xcb_get_property(connection_, 0, window, property, XCB_ATOM_ANY, 0, 1),
                                                 nullptr),
                          &std::free);
        return reply && reply->type != XCB_ATOM_NONE;
    }

    std::optional<quint32> processOf(xcb_window_t window) const
    {
        using Reply = std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)>;
        const Reply reply(
            xcb_get_property_reply(
                connection_, xcb_get_property(connection_, 0, window, processAtom_, XCB_ATOM_CARDINAL, 0, 1), nullptr),
            &std::free);
        if (!reply || xcb_get_property_value_length(reply.get()) != 4) {
            return std::nullopt;
        }
        return *static_cast<const quint32*>(xcb_get_property_value(reply.get()));
    }

    bool isIcon(xcb_window_t window, qint64 processId) const
    {
        if (processOf(window) != quint32(processId) || !hasProperty(window, embeddingAtom_)) {
            return false;
        }
        using Reply = std::unique_ptr<xcb_get_window_attributes_reply_t, decltype(&std::free)>;
        const Reply attributes(
            xcb_get_window_attributes_reply(connection_, xcb_get_window_attributes(connection_, window), nullptr),
            &std::free);
        return attributes && attributes->map_state == XCB_MAP_STATE_VIEWABLE;
    }

    bool containsIcon(xcb_window_t window, qint64 processId) const
    {
        if (isIcon(window, processId)) {
            return true;
        }
        using Reply = std::unique_ptr<xcb_query_tree_reply_t, decltype(&std::free)>;
        const Reply tree(xcb_query_tree_reply(connection_, xcb_query_tree(connection_, window), nullptr), &std::free);
        if (!tree) {
            return false;
        }
        const xcb_window_t* children = xcb_query_tree_children(tree.get());
        for (int index = 0; index < xcb_query_tree_children_length(tree.get()); ++index) {
            if (containsIcon(children[index], processId)) {
                return true;
            }
        }
        return false;
    }

    xcb_connection_t* connection_;
    xcb_atom_t processAtom_ = XCB_ATOM_NONE;
    xcb_atom_t embeddingAtom_ = XCB_ATOM_NONE;
    xcb_atom_t trayAtom_ = XCB_ATOM_NONE;
};
