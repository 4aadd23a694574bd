#pragma once

#include <QObject>
#include <QTimer>

#include <chrono>
#include <functional>
#include <vector>

class AppSignals;

// How Tarvik stops. A quit request, from wherever it comes, first lets correction following end
// its follows and hand on their lessons, then flushes the stores and only then stops the event
// loop: nothing posted to the main thread runs once the loop has stopped, so every flush has to
// happen before. Following gets a deadline, so a field that never answers cannot keep the app
// from quitting.
class QuitSequence : public QObject {
    Q_OBJECT

public:
    struct Steps {
        // Ends the follows still running and calls its argument on the main thread once their
        // lessons are handed on.
        std::function<void(std::function<void()>)> finishFollowing;
        // In order, after following is done or the deadline passed.
        std::vector<std::function<void()>> flushes;
        // Stops the event loop.
        std::function<void()> quit;
        // In order, as the loop stops: synchronous calls only.
        std::vector<std::function<void()>> terminationSteps;
    };

    static constexpr std::chrono::milliseconds followingDeadline {3000};

    explicit QuitSequence(Steps steps, std::chrono::milliseconds deadline = followingDeadline,
                          QObject* parent = nullptr);

    // The one way to quit. A request while a quit is under way changes nothing.
    void requestQuit();
    // Takes the requests services post on the app's signals too (an update or a move handing over
    // to the new copy), each once the step that posted it has returned.
    void acceptRequestsFrom(AppSignals& appSignals);
    // The last steps, once the loop is stopping (the application's aboutToQuit).
    void terminate();
    // For a quit the event loop will not see through (the display is gone): the flushes not yet
    // run and the last steps, at once, without waiting for following and without stopping the
    // loop. The caller ends the process.
    void finishNow();

    bool isQuitting() const { return isQuitting_; }

private:
    void proceed();
    // Runs the flushes unless they ran already; whether they ran now.
    bool flushOnce();

    Steps steps_;
    QTimer deadline_;
    bool isQuitting_ = false;
    bool hasProceeded_ = false;
    bool hasTerminated_ = false;
};
