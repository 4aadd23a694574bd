#pragma once

#include "Utilities/Scheduler.h"

#include <QDBusConnection>
#include <QObject>
#include <QPointer>
#include <functional>
#include <map>
#include <memory>
#include <optional>

// Keeps the state of the two permissions dictation needs: the microphone, and the desktop's
// accessibility support (trusted while the accessibility bus is up and its switch is on). Pages
// and the launch subscribe with the interval they want; the state is read at the smallest of
// them, on one timer, and only while someone subscribes.
//
//     subscription_ = monitor.subscribe(0.5);
//     connect(&monitor, &PermissionMonitor::checked, this, &Page::read);
//
// The accessibility status is asked over D-Bus without blocking: a check never starts while one
// runs, and one that fails or outlasts its bound keeps the last value. Turning the switch on is
// asked the same way, its answer given to the page that asked. Main thread only.
class PermissionMonitor : public QObject {
    Q_OBJECT

public:
    enum class MicrophoneStatus { notDetermined, restricted, denied, authorized };

    struct Options {
        // Where the accessibility bus's launcher answers.
        QDBusConnection bus = QDBusConnection::sessionBus();
        Scheduler* scheduler = &Scheduler::standard();
        // Capture needs no grant on this desktop, so the microphone is always authorised.
        std::function<MicrophoneStatus()> microphoneStatus = [] { return MicrophoneStatus::authorized; };
        int callTimeoutMilliseconds = 1000;
    };

    // Ends its subscription when dropped.
    class Subscription {
    public:
        Subscription(PermissionMonitor& monitor, int id);
        ~Subscription();
        Subscription(const Subscription&) = delete;
        Subscription& operator=(const Subscription&) = delete;

    private:
        QPointer<PermissionMonitor> monitor_;
        int id_;
    };

    explicit PermissionMonitor(Options options, QObject* parent = nullptr);
    ~PermissionMonitor() override;

    static PermissionMonitor& shared();

    // Checks at once, then every `seconds` (or sooner, for another subscription) until dropped.
    std::unique_ptr<Subscription> subscribe(double seconds);

    // None until a check has answered.
    std::optional<bool> accessibilityTrusted() const { return accessibilityTrusted_; }
    MicrophoneStatus microphoneStatus() const { return microphoneStatus_; }
    bool isChecking() const { return isChecking_; }

    // What the control that turned accessibility on says when the desktop did not take it.
    static constexpr const char* enableAccessibilityFailure =
        "Tarvik could not turn on accessibility for this desktop. Try again, or turn it on in your desktop's "
        "accessibility settings.";

    // Starts a check unless one runs.
    void check();
    // Calls `answered` with the trust once the check this starts (or the one running) has ended,
    // unless `context` is gone by then; never while no check has ever answered.
    void readAccessibility(QObject* context, std::function<void(bool)> answered);
    // Asks the desktop to turn its accessibility switch on and returns at once; `answered` learns
    // whether it took (false when the call failed or outlasted its bound), unless `context` is
    // gone by then. A check follows a switch that took.
    void enableAccessibility(QObject* context, std::function<void(bool)> answered);

signals:
    void accessibilityTrustedChanged();
    void microphoneStatusChanged();
    // A check ended, whatever it found.
    void checked();

private:
    void unsubscribe(int id);
    void schedule();
    void tick();
    void finishCheck(std::optional<bool> trusted);

    Options options_;
    std::map<int, double> intervals_;
    int nextSubscription_ = 0;
    std::unique_ptr<Scheduler::Call> pendingTick_;
    bool isChecking_ = false;
    std::optional<bool> accessibilityTrusted_;
    MicrophoneStatus microphoneStatus_ = MicrophoneStatus::notDetermined;
};
