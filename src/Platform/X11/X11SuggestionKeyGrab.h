#pragma once

#include "Platform/X11/XcbHandles.h"
#include "Services/Companion/SuggestionKeyGrab.h"
#include "Services/Companion/WritingSuggestionKeyRouting.h"
#include "Services/Input/SwallowedKeys.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

struct xkb_state;
struct XkbStateDeleter {
    void operator()(xkb_state* state) const;
};

// The suggestion panel's keys on X11. While routing, it holds passive synchronous XInput 2 grabs
// of the panel's keys on the root window, with and without Caps Lock and Num Lock; a grabbed
// press freezes the keyboard until the companion answered on the main thread, then is kept or
// replayed to the app in front. Without an answer in 0.25 s the key is replayed. Other keys are
// seen as raw presses and offered too, but always reach the app.
//
// It has its own X connection and thread: the grabs, the held keys, their repeats and releases
// belong to that thread; the main thread only switches routing and answers. Key text is never
// logged.
class X11SuggestionKeyGrab : public QObject, public SuggestionKeyGrab {
    Q_OBJECT

public:
    // `noteReplayedKey` is called on the main thread for each grabbed key passed on to the app,
    // which the input watch does not count by itself.
    explicit X11SuggestionKeyGrab(std::function<void()> noteReplayedKey, QObject* parent = nullptr);
    ~X11SuggestionKeyGrab() override;

    bool isAvailable() const { return thread_.joinable(); }

    void setOnKey(std::function<bool(const Key&)> onKey) override;
    Outcome start(bool screenChoice) override;
    void stop() override;

private:
    enum class KeySet { none, suggestion, screenChoice };
    struct Grab {
        SwallowedKeys::Combination combination;
        bool isRequired = false;
        bool isPart = false;
    };
    struct GrabbedPress;

    bool connect();
    void reloadKeyboard();
    std::uint32_t keycode(std::uint32_t keysym) const;
    std::vector<Grab> grabsFor(KeySet set) const;

    // Grab thread.
    void run();
    void pause(std::optional<std::chrono::steady_clock::time_point> until);
    void runCommands();
    void post(std::function<void()> command);
    Outcome regrab(KeySet set);
    bool grab(const SwallowedKeys::Combination& combination);
    void ungrab(const SwallowedKeys::Combination& combination);
    void releaseGrabsIfIdle();
    void handleEvent(const xcb_generic_event_t* event);
    void handleGrabbedPress(const GrabbedPress& press);
    void handleGrabbedRelease(std::uint32_t keycode);
    void handleRawPress(std::uint32_t keycode);
    // Offers a key that reaches the app whatever the answer.
    void offerPassing(std::uint32_t keycode, std::uint16_t modifiers);
    void allow(std::uint8_t mode);
    bool isGrabbed(std::uint32_t keycode, std::uint16_t modifiers) const;
    Key key(std::uint32_t keycode, std::uint8_t modifiers, const QString& text) const;
    void askOnMainThread(const Key& key, const std::shared_ptr<WritingSuggestionKeyRouting::Offer>& offer);
    void noteReplayed();

    std::function<void()> noteReplayedKey_;
    XcbConnection connection_;
    XkbContext xkbContext_;
    XkbKeymap keymap_;
    std::unique_ptr<xkb_state, XkbStateDeleter> state_;
    QSet<std::uint32_t> modifierKeycodes_;
    xcb_window_t root_ = XCB_NONE;
    std::int32_t keyboardId_ = -1;
    std::uint8_t inputOpcode_ = 0;
    std::uint8_t xkbFirstEvent_ = 0;
    int wakeDescriptor_ = -1;
    std::thread thread_;
    std::atomic<bool> isStopping_ {false};

    // Shared with the main thread.
    WritingSuggestionKeyRouting routing_;
    std::mutex commandsLock_;
    std::vector<std::function<void()>> commands_;
    std::mutex onKeyLock_;
    std::function<bool(const Key&)> onKey_;

    // Grab thread only.
    KeySet grabbedSet_ = KeySet::none;
    // Routing is on; off, the grabs go once no kept key is down.
    bool wantsGrabs_ = false;
    std::vector<Grab> grabs_;
    bool partsGranted_ = false;
    // Kept keys whose raw release came before the grab's own release event: that one is kept too.
    QSet<std::uint32_t> releasedUnseen_;
};
