#pragma once

#include "Platform/X11/XcbHandles.h"

#include <QObject>
#include <QString>
#include <memory>

class QSocketNotifier;

// Tells when the window manager names another active window, the X11 form of "another app was
// activated". It listens on an xcb connection of its own, read on the main thread's event loop.
// Without a display it stays silent.
class ActiveWindowWatcher : public QObject {
    Q_OBJECT

public:
    // Connects to the named display (the DISPLAY variable when empty).
    explicit ActiveWindowWatcher(const QString& displayName = QString(), QObject* parent = nullptr);
    ~ActiveWindowWatcher() override;

    static ActiveWindowWatcher& shared();

signals:
    void activeWindowChanged();

private:
    void readEvents();

    XcbConnection connection_;
    std::uint32_t activeWindowAtom_ = 0;
    std::unique_ptr<QSocketNotifier> notifier_;
};
