#pragma once

#include "Platform/X11/XcbHandles.h"
#include "Services/RawInputSource.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <atomic>
#include <mutex>
#include <thread>

// Reads raw keys, buttons and pointer motion for the whole X session through XInput 2.2, on its
// own connection and thread. It is the only client of that connection that selects on the root
// window: a second selection there would replace the first, so every watcher subscribes here.
//
//     auto& reader = X11RawInputReader::shared();   // starts on first use
//     connect(&reader, &RawInputSource::rawInput, this, &Watcher::handle);
//
// Each event is stamped on the monotonic clock when read and handed to the main thread without
// waiting for it. The keymap and the modifier map are read again whenever the layout changes.
// Without a display or XInput 2.2 it logs why once and delivers nothing. Under Wayland only the
// keys of X clients reach it.
class X11RawInputReader : public RawInputSource {
    Q_OBJECT

public:
    // Connects to the named display (the DISPLAY variable when empty) and starts reading.
    explicit X11RawInputReader(const QString& displayName = QString(), QObject* parent = nullptr);
    ~X11RawInputReader() override;

    static X11RawInputReader& shared();

    // Ends the reading thread, for quitting: the shared reader lives on past the application
    // object, and nothing may be handed to a main thread that has gone. Later calls do nothing.
    void stop();

    bool isWatching() const { return isWatching_; }
    std::optional<std::uint32_t> keycodeForKeyName(const QString& keyName) const override;
    void setKeyPressWatch(KeyPressWatch watch) override;

private:
    bool connectAndSelect(const QString& displayName);
    bool setUpKeymapWatch();
    void reloadKeyboardMaps();
    void readEvents();
    void handleEvent(const xcb_generic_event_t* event);
    void describeKey(RawInputEvent& input);

    XcbConnection connection_;
    XkbContext xkbContext_;
    std::int32_t keyboardDeviceId_ = -1;
    std::uint8_t inputExtensionOpcode_ = 0;
    std::uint8_t xkbFirstEvent_ = 0;
    bool isWatching_ = false;

    mutable std::mutex keyboardMapsMutex_;
    XkbKeymap keymap_;
    // Each modifier key's bit in the core modifier state.
    QHash<std::uint32_t, std::uint16_t> modifierKeycodes_;
    // Reader thread only: the modifier keys down now.
    QSet<std::uint32_t> heldModifierKeycodes_;

    std::mutex keyPressWatchMutex_;
    KeyPressWatch keyPressWatch_;

    int wakeDescriptor_ = -1;
    std::atomic<bool> isStopping_ {false};
    std::thread thread_;
};
