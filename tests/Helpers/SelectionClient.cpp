// A second X client beside Tarvik, in the roles other apps play around a paste. Tests start it
// as a child process and steer it through standard input, one command a line:
//   window TITLE   show a window of its own, which has the keyboard focus once active and never
//                  pastes whatever keys it gets
//   pasteafter MS  from now on the window pastes, MS milliseconds after a key, as a busy app
//                  does: it reads the clipboard's text then and says "pasted TEXT"
//   askfirst NAME  from now on the window asks for the clipboard in the format NAME on a key, as
//                  editors ask for a format of their own before the text, and says "asked NAME"
//                  once answered; it reads the text only on "paste"
//   readtwice [claimed]
//                  from now on the window reads the clipboard's text twice on a key, as GTK's
//                  editors do, both reads stamped with the key's time, and keeps the later answer:
//                  it says "first read TEXT", reads again at once (with "claimed": once another
//                  client claims the clipboard) and says "pasted TEXT"
//   paste          read the clipboard's text now and say "pasted TEXT"
//   requestor      say "requestor ID", the window the client reads the clipboard into
//   read           from now on read the clipboard each time another client claims it, as a
//                  clipboard manager does (asking for TARGETS, then the text); says "claimed"
//                  when it sees the claim and "read TEXT" once it has the text
//   keep           the same, then claim the clipboard and serve the text read, as managers that
//                  keep a copy do
//   restore TEXT   claim the clipboard with TEXT each time it is left without an owner
//   take TEXT      claim the clipboard now and serve TEXT
//   takeonanswer ID TEXT
//                  claim the clipboard and serve TEXT as soon as window ID is given a property, as
//                  a read of the clipboard is answered there; says "took" then
// It answers each command with "ok" once done, and says "ready" when it runs. A plain xcb client,
// so that nothing but what a command asks for goes to the server.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <optional>
#include <poll.h>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>
#include <xcb/xcb.h>
#include <xcb/xfixes.h>

namespace {

void say(const std::string& line)
{
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

class SelectionClient {
public:
    SelectionClient()
        : connection_(xcb_connect(nullptr, nullptr))
    {
        if (xcb_connection_has_error(connection_)) {
            std::exit(1);
        }
        screen_ = xcb_setup_roots_iterator(xcb_get_setup(connection_)).data;
        clipboard_ = atom("CLIPBOARD");
        targets_ = atom("TARGETS");
        utf8_ = atom("UTF8_STRING");
        readProperty_ = atom("TARVIK_SELECTION_CLIENT_READ");
        pasteProperty_ = atom("TARVIK_SELECTION_CLIENT_PASTE");
        askedProperty_ = atom("TARVIK_SELECTION_CLIENT_ASKED");
        xcb_prefetch_extension_data(connection_, &xcb_xfixes_id);
        const xcb_query_extension_reply_t* xfixes = xcb_get_extension_data(connection_, &xcb_xfixes_id);
        if (!xfixes || !xfixes->present) {
            std::exit(1);
        }
        xfixesEvent_ = xfixes->first_event;
        std::free(xcb_xfixes_query_version_reply(connection_, xcb_xfixes_query_version(connection_, 5, 0), nullptr));
        // Unmapped: owns what it claims and receives what it asks for.
        owner_ = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, owner_, screen_->root, 0, 0, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_flush(connection_);
    }

    int run()
    {
        say("ready");
        std::vector<pollfd> sources {{0, POLLIN, 0}, {xcb_get_file_descriptor(connection_), POLLIN, 0}};
        for (;;) {
            handleEvents();
            int timeout = -1;
            if (pasteAt_) {
                const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(*pasteAt_ - Clock::now());
                timeout = int(std::max<long long>(left.count(), 0));
            }
            if (poll(sources.data(), sources.size(), timeout) < 0) {
                return 1;
            }
            if (pasteAt_ && Clock::now() >= *pasteAt_) {
                pasteAt_.reset();
                readForPaste(XCB_CURRENT_TIME);
            }
            if (sources[0].revents & (POLLIN | POLLHUP)) {
                std::string line;
                if (!std::getline(std::cin, line)) {
                    return 0;
                }
                handle(line);
            }
            if (xcb_connection_has_error(connection_)) {
                return 1;
            }
        }
    }

private:
    xcb_atom_t atom(const char* name)
    {
        xcb_intern_atom_reply_t* reply =
            xcb_intern_atom_reply(connection_, xcb_intern_atom(connection_, 0, std::strlen(name), name), nullptr);
        const xcb_atom_t result = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return result;
    }

    void handle(const std::string& line)
    {
        const std::string verb = line.substr(0, line.find(' '));
        const std::string argument =
            line.find(' ') == std::string::npos ? std::string() : line.substr(line.find(' ') + 1);
        if (verb == "window") {
            showWindow(argument);
        } else if (verb == "read" || verb == "keep") {
            reads_ = true;
            keeps_ = verb == "keep";
            followOwners();
        } else if (verb == "restore") {
            restored_ = argument;
            followOwners();
        } else if (verb == "pasteafter") {
            pasteDelay_ = std::chrono::milliseconds(std::stoi(argument));
        } else if (verb == "askfirst") {
            askedFirst_ = atom(argument.c_str());
            askedFirstName_ = argument;
        } else if (verb == "readtwice") {
            readsTwice_ = true;
            readsAgainOnClaim_ = argument == "claimed";
            followOwners();
        } else if (verb == "requestor") {
            say("requestor " + std::to_string(owner_));
        } else if (verb == "paste") {
            readForPaste(XCB_CURRENT_TIME);
            awaitPaste();
        } else if (verb == "take") {
            claim(argument);
        } else if (verb == "takeonanswer") {
            answered_ = xcb_window_t(std::stoul(argument));
            answeredTake_ = argument.substr(argument.find(' ') + 1);
            const std::uint32_t events = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(connection_, answered_, XCB_CW_EVENT_MASK, &events);
        } else {
            say("unknown");
            return;
        }
        // A round trip, so that the server has done all of it and every claim made before the
        // command is said before its answer.
        std::free(xcb_get_input_focus_reply(connection_, xcb_get_input_focus(connection_), nullptr));
        handleEvents();
        say("ok");
    }

    void showWindow(const std::string& title)
    {
        const xcb_window_t window = xcb_generate_id(connection_);
        const std::uint32_t events = XCB_EVENT_MASK_KEY_PRESS | XCB_EVENT_MASK_STRUCTURE_NOTIFY;
        xcb_create_window(connection_, XCB_COPY_FROM_PARENT, window, screen_->root, 0, 0, 320, 200, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, screen_->root_visual, XCB_CW_EVENT_MASK, &events);
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            title.size(), title.data());
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_NAME"), utf8_, 8, title.size(),
                            title.data());
        const char windowClass[] = "selection-client\0SelectionClient";
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                            sizeof(windowClass), windowClass);
        const std::uint32_t process = getpid();
        xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, window, atom("_NET_WM_PID"), XCB_ATOM_CARDINAL, 32, 1,
                            &process);
        xcb_map_window(connection_, window);
        xcb_flush(connection_);
        while (xcb_generic_event_t* event = xcb_wait_for_event(connection_)) {
            const bool isMapped = (event->response_type & 0x7f) == XCB_MAP_NOTIFY;
            dispatch(event);
            if (isMapped) {
                break;
            }
        }
    }

    // Until the text it asked for arrives, or the owner says there is none, so that "ok" comes
    // after "pasted".
    void awaitPaste()
    {
        pasted_ = false;
        while (!pasted_) {
            xcb_generic_event_t* event = xcb_wait_for_event(connection_);
            if (!event) {
                std::exit(1);
            }
            dispatch(event);
        }
    }

    void readForPaste(xcb_timestamp_t time)
    {
        xcb_convert_selection(connection_, owner_, clipboard_, utf8_, pasteProperty_, time);
        xcb_flush(connection_);
    }

    void followOwners()
    {
        xcb_xfixes_select_selection_input(connection_, owner_, clipboard_,
                                          XCB_XFIXES_SELECTION_EVENT_MASK_SET_SELECTION_OWNER
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_WINDOW_DESTROY
                                              | XCB_XFIXES_SELECTION_EVENT_MASK_SELECTION_CLIENT_CLOSE);
    }

    void claim(const std::string& text)
    {
        served_ = text;
        xcb_set_selection_owner(connection_, owner_, clipboard_, XCB_CURRENT_TIME);
        xcb_flush(connection_);
    }

    void handleEvents()
    {
        while (xcb_generic_event_t* event = xcb_poll_for_event(connection_)) {
            dispatch(event);
        }
        xcb_flush(connection_);
    }

    void dispatch(xcb_generic_event_t* event)
    {
        const std::uint8_t type = event->response_type & 0x7f;
        if (type == xfixesEvent_ + XCB_XFIXES_SELECTION_NOTIFY) {
            const auto* notify = reinterpret_cast<xcb_xfixes_selection_notify_event_t*>(event);
            if (notify->owner == XCB_WINDOW_NONE) {
                if (!restored_.empty()) {
                    claim(restored_);
                }
            } else if (notify->owner != owner_ && secondReadOnClaim_) {
                secondReadOnClaim_ = false;
                readForPaste(keyTime_);
            } else if (notify->owner != owner_ && reads_) {
                say("claimed");
                // As managers do: the formats first, then the text.
                xcb_convert_selection(connection_, owner_, clipboard_, targets_, readProperty_, notify->timestamp);
                xcb_convert_selection(connection_, owner_, clipboard_, utf8_, readProperty_, notify->timestamp);
            }
        } else if (type == XCB_KEY_PRESS) {
            keyTime_ = reinterpret_cast<xcb_key_press_event_t*>(event)->time;
            if (readsTwice_) {
                isFirstRead_ = true;
                readForPaste(keyTime_);
            } else if (askedFirst_ != XCB_ATOM_NONE) {
                xcb_convert_selection(connection_, owner_, clipboard_, askedFirst_, askedProperty_, XCB_CURRENT_TIME);
            } else if (pasteDelay_ && !pasteAt_) {
                pasteAt_ = Clock::now() + *pasteDelay_;
            }
        } else if (type == XCB_SELECTION_NOTIFY) {
            received(*reinterpret_cast<xcb_selection_notify_event_t*>(event));
        } else if (type == XCB_SELECTION_REQUEST) {
            serve(*reinterpret_cast<xcb_selection_request_event_t*>(event));
        } else if (type == XCB_PROPERTY_NOTIFY) {
            const auto* change = reinterpret_cast<xcb_property_notify_event_t*>(event);
            if (change->window == answered_ && change->state == XCB_PROPERTY_NEW_VALUE) {
                answered_ = XCB_WINDOW_NONE;
                claim(answeredTake_);
                say("took");
            }
        }
        std::free(event);
    }

    void received(const xcb_selection_notify_event_t& notify)
    {
        if (askedFirst_ != XCB_ATOM_NONE && notify.target == askedFirst_) {
            say("asked " + askedFirstName_);
            return;
        }
        if (notify.target != utf8_ || notify.property == XCB_ATOM_NONE) {
            if (notify.property == XCB_ATOM_NONE && notify.target == utf8_) {
                pasted_ = true;
            }
            return;
        }
        xcb_get_property_reply_t* reply = xcb_get_property_reply(
            connection_,
            xcb_get_property(connection_, 1, owner_, notify.property, XCB_GET_PROPERTY_TYPE_ANY, 0, 1 << 20), nullptr);
        if (!reply) {
            return;
        }
        const std::string text(static_cast<const char*>(xcb_get_property_value(reply)),
                               xcb_get_property_value_length(reply));
        std::free(reply);
        if (notify.property == pasteProperty_ && std::exchange(isFirstRead_, false)) {
            say("first read " + text);
            if (readsAgainOnClaim_) {
                secondReadOnClaim_ = true;
            } else {
                readForPaste(keyTime_);
            }
            return;
        }
        if (notify.property == pasteProperty_) {
            say("pasted " + text);
            pasted_ = true;
            return;
        }
        say("read " + text);
        if (keeps_) {
            claim(text);
        }
    }

    void serve(const xcb_selection_request_event_t& request)
    {
        xcb_selection_notify_event_t answer {};
        answer.response_type = XCB_SELECTION_NOTIFY;
        answer.time = request.time;
        answer.requestor = request.requestor;
        answer.selection = request.selection;
        answer.target = request.target;
        answer.property = XCB_ATOM_NONE;
        const xcb_atom_t property = request.property == XCB_ATOM_NONE ? request.target : request.property;
        if (request.target == targets_) {
            const xcb_atom_t offered[] = {targets_, utf8_, XCB_ATOM_STRING};
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, XCB_ATOM_ATOM, 32, 3,
                                offered);
            answer.property = property;
        } else if (request.target == utf8_ || request.target == XCB_ATOM_STRING) {
            xcb_change_property(connection_, XCB_PROP_MODE_REPLACE, request.requestor, property, request.target, 8,
                                served_.size(), served_.data());
            answer.property = property;
        }
        xcb_send_event(connection_, 0, request.requestor, XCB_EVENT_MASK_NO_EVENT,
                       reinterpret_cast<const char*>(&answer));
        xcb_flush(connection_);
    }

    xcb_connection_t* connection_;
    xcb_screen_t* screen_ = nullptr;
    xcb_window_t owner_ = XCB_WINDOW_NONE;
    xcb_atom_t clipboard_ = XCB_ATOM_NONE;
    xcb_atom_t targets_ = XCB_ATOM_NONE;
    xcb_atom_t utf8_ = XCB_ATOM_NONE;
    using Clock = std::chrono::steady_clock;

    xcb_atom_t readProperty_ = XCB_ATOM_NONE;
    xcb_atom_t pasteProperty_ = XCB_ATOM_NONE;
    xcb_atom_t askedProperty_ = XCB_ATOM_NONE;
    xcb_atom_t askedFirst_ = XCB_ATOM_NONE;
    std::string askedFirstName_;
    bool pasted_ = false;
    std::optional<std::chrono::milliseconds> pasteDelay_;
    std::optional<Clock::time_point> pasteAt_;
    std::uint8_t xfixesEvent_ = 0;
    bool reads_ = false;
    bool readsTwice_ = false;
    bool readsAgainOnClaim_ = false;
    bool isFirstRead_ = false;
    bool secondReadOnClaim_ = false;
    xcb_timestamp_t keyTime_ = XCB_CURRENT_TIME;
    xcb_window_t answered_ = XCB_WINDOW_NONE;
    std::string answeredTake_;
    bool keeps_ = false;
    std::string restored_;
    std::string served_;
};

}

int main()
{
    return SelectionClient().run();
}
