#pragma once

#include "Platform/X11/X11KeyGrabs.h"
#include "Platform/X11/XcbHandles.h"

#include <QKeyCombination>
#include <QObject>
#include <QSocketNotifier>
#include <memory>
#include <optional>

// One global shortcut on X11: an asynchronous passive XInput 2 grab of its keys on the root
// window, so the press never freezes the keyboard and never reaches the app in front. The grab is
// made again when the keymap changes, since the shortcut's key may then sit on another keycode.
// A shortcut another client holds is refused in the grab's reply and only logged. Main thread.
class X11ShortcutGrab : public QObject {
    Q_OBJECT

public:
    explicit X11ShortcutGrab(QObject* parent = nullptr);
    ~X11ShortcutGrab() override;

    // Grabs the combination, giving up any earlier one; none lets go. False when it could not be
    // grabbed: no display, a key the keymap lacks, or another client holds it.
    bool grab(std::optional<QKeyCombination> combination);
    bool isGrabbed() const { return grabbed_.has_value(); }

signals:
    void pressed();
    // The grab was made again after a keymap change, or could not be.
    void grabbedChanged();

private:
    bool connect();
    void reloadKeymap();
    std::optional<SwallowedKeys::Combination> combinationFor(QKeyCombination combination) const;
    bool regrab();
    void release();
    void readEvents();

    XcbConnection connection_;
    XkbContext xkbContext_;
    XkbKeymap keymap_;
    X11KeyGrabs::Target target_;
    std::uint8_t inputOpcode_ = 0;
    std::uint8_t xkbFirstEvent_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
    std::optional<QKeyCombination> wanted_;
    std::optional<SwallowedKeys::Combination> grabbed_;
};
