#pragma once

#include "Platform/AtSpi/AtSpiObject.h"

#include <QHash>
#include <QMutex>
#include <QObject>
#include <optional>

class AtSpiClient;
class QDBusMessage;

// The object that holds the keyboard focus in each app. AT-SPI has no focus query, so this
// follows the apps' focus events; for an app it has heard nothing from (a field focused before
// Tarvik started), it asks that app's active window for its focused descendant, or where the
// app cannot answer, searches the window, bounded like the caret-holder search.
//
//     AtSpiFocusTracker::shared().start();                        // once, on the main thread
//     const auto focus = AtSpiFocusTracker::shared().focusedObject(pid);   // any thread
//
// Without an accessibility bus it stays inert and says so once in the log.
class AtSpiFocusTracker : public QObject {
    Q_OBJECT

public:
    struct Focus {
        AtSpiObject object;
        qint64 processId = 0;
    };

    explicit AtSpiFocusTracker(AtSpiClient& client, QObject* parent = nullptr);

    static AtSpiFocusTracker& shared();

    // Asks the apps to report focus changes and starts listening. Main thread; false without a bus.
    bool start();
    bool isTracking() const;

    // The focused object of a process, from its events or else from a search.
    std::optional<AtSpiObject> focusedObject(qint64 processId);
    // The focus last gained in any app: the desktop-wide focus.
    std::optional<Focus> latestFocus() const;

private slots:
    void stateChanged(const QDBusMessage& message);

private:
    std::optional<AtSpiObject> searchFocus(qint64 processId);

    AtSpiClient& client_;
    mutable QMutex mutex_;
    bool isTracking_ = false;
    QHash<qint64, AtSpiObject> focusByProcess_;
    std::optional<Focus> latest_;
};
