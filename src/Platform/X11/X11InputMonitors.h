#pragma once

#include "Services/Input/InputMonitors.h"

#include <QMetaObject>
#include <chrono>
#include <functional>
#include <optional>

class ActiveWindowWatcher;
class X11RawInputReader;
struct RawInputEvent;

// Watches the whole X session for the input activity through the one raw-input reader, whose
// root-window selection already holds keys, buttons and motion, and the active-window watcher.
// Modifier-only presses are no typing, nor are combinations Tarvik grabs and swallows (see
// SwallowedKeys); keys while a Tarvik window has focus and presses over one are Tarvik's own.
// Synthetic XTest input counts like any other, Tarvik's own paste too.
class X11InputMonitors : public InputMonitors {
public:
    using ProcessOfActiveWindow = std::function<std::optional<qint64>()>;

    X11InputMonitors();
    X11InputMonitors(X11RawInputReader& reader, ActiveWindowWatcher& activeWindow, ProcessOfActiveWindow frontProcess,
                     std::function<bool()> isTrusted);
    ~X11InputMonitors() override;

    bool isTrusted() override;
    bool install(Handlers handlers) override;
    void remove() override;
    void observeActivations(std::function<void()> handler) override;

private:
    void handle(const RawInputEvent& event);
    // Keys reach the main thread a moment after they were read, so whether a Tarvik window had
    // focus is judged at the time the key was read, not when it is handled.
    bool isTypedIntoTarvik(std::chrono::nanoseconds stamp) const;

    X11RawInputReader& reader_;
    ActiveWindowWatcher& activeWindow_;
    ProcessOfActiveWindow frontProcess_;
    std::function<bool()> isTrusted_;
    Handlers handlers_;
    QMetaObject::Connection inputConnection_;
    QMetaObject::Connection activationConnection_;
    QMetaObject::Connection focusConnection_;
    // On the monotonic clock of raw input: when a Tarvik window last gained focus and lost it.
    struct {
        std::chrono::nanoseconds start {};
        std::chrono::nanoseconds end {};
    } tarvikFocus_;
    bool isButtonOneHeld_ = false;
    std::optional<qint64> lastActiveProcess_;
};
