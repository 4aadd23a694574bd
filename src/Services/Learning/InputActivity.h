#pragma once

#include <QDateTime>
#include <QtGlobal>
#include <functional>

// When the user last pressed a key or used the mouse, so that a followed field is read only while
// the user pauses, and read quickly while input is watched. The input watcher provides it; until
// one is wired there is none, and then input counts as not watched.
class InputActivity {
public:
    struct Latest {
        // Invalid when nothing was seen yet.
        QDateTime key;
        QDateTime mouse;
    };

    virtual ~InputActivity() = default;

    // Main thread. Starts watching once the desktop lets it, then tells `then` (when given)
    // whether input is watched. Returns at once.
    virtual void start(std::function<void(bool isWatched)> then) = 0;
    // The rest may be read from any thread.
    virtual Latest latest() const = 0;
    // Grows by one with every key press, mouse event and activation of an app.
    virtual quint64 currentRevision() const = 0;
    virtual bool isAvailable() const = 0;

    // The one watcher, or none.
    static InputActivity* shared();
    // The watcher wires itself here when it is made; it outlives everything that reads it.
    static void setShared(InputActivity* activity);
};
