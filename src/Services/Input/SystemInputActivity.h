#pragma once

#include "Services/Input/InputMonitors.h"
#include "Services/Learning/InputActivity.h"

#include <QObject>
#include <memory>
#include <mutex>

// Counts the user's key presses, clicks and app switches across the desktop, so that a reading of
// another app can be trusted only while nothing happened since. Only counters and times are kept,
// never what was typed.
class SystemInputActivity : public QObject, public InputActivity {
    Q_OBJECT

public:
    explicit SystemInputActivity(std::unique_ptr<InputMonitors> monitors, QObject* parent = nullptr);
    ~SystemInputActivity() override;

    // Made on first use on the desktop's monitors and registered as the app's input activity.
    static SystemInputActivity& shared();

    void start(std::function<void(bool isWatched)> then) override;
    Latest latest() const override;
    quint64 currentRevision() const override;
    bool isAvailable() const override;
    // Installing the monitors was tried and the desktop did not give both.
    bool cannotWatch() const;
    // Main thread. A key Tarvik grabbed and then passed on to the app in front counts as typed
    // there; the grab's owner tells it here, since the watch left it out as swallowed.
    void noteKey();

private:
    void install();
    void noteClick();
    void noteActivation();

    std::unique_ptr<InputMonitors> monitors_;
    // Main thread only.
    bool hasMonitors_ = false;
    bool observesActivations_ = false;

    mutable std::mutex lock_;
    QDateTime lastKey_;
    QDateTime lastClick_;
    quint64 revision_ = 0;
    bool isWatching_ = false;
    bool hasFailed_ = false;
};
