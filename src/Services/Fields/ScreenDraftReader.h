#pragma once

#include "Services/Fields/ScreenDrafts.h"

#include <QSet>
#include <QString>
#include <QUuid>
#include <chrono>
#include <functional>
#include <mutex>
#include <optional>

class DefaultsStore;
class InputActivity;
class ScreenDraftDesktop;

// Reads canvas editors off the screen for a draft and pastes the taken draft back once, only while
// the same window, canvas and focus are in front and the user has not touched anything since.
// Holds nothing on disk; forgetting drops every reading and makes every earlier consent useless.
class ScreenDraftReader : public ScreenDrafts {
public:
    using Clock = std::function<std::chrono::steady_clock::time_point()>;
    using Task = std::function<void()>;
    // Where the reader's work runs: readings one at a time, the time-out on another thread, and
    // the paste on the main thread.
    struct Threads {
        std::function<void(Task)> reading;
        std::function<void(std::chrono::steady_clock::duration, Task)> timeOut;
        std::function<void(Task)> main;
    };

    static constexpr auto deadline = std::chrono::milliseconds(4000);
    static constexpr auto maximumAge = std::chrono::seconds(120);

    ScreenDraftReader(DefaultsStore& defaults, ScreenDraftDesktop& desktop, InputActivity* input, Threads threads,
                      Clock clock = std::chrono::steady_clock::now);

    // Made on first use, over the live desktop; switching screen reading off forgets it.
    static ScreenDraftReader& shared();

    // The roles of the canvases editors draw their text on.
    static const QSet<QString>& canvasRoles();
    // Whether a focused element may be read off the screen: a canvas outside web content and
    // outside password managers, code editors, browsers, terminals and apps the user excluded.
    static bool permits(const QString& bundleIdentifier, bool isProtected, bool isWeb,
                        const std::optional<QString>& role, bool excluded);

    // Whether a reading made under `consent` may still be used.
    bool isAuthorized(const std::optional<QUuid>& consent) const;
    void forget() override;
    void setPaused(bool paused) override;
    std::optional<ScreenDraftReading> cached(qint64 pid) const override;
    void request(qint64 pid, std::function<void(std::optional<ScreenDraftReading>)> completion) override;
    bool isReading() const override;
    void submit(const QString& text, const ScreenDraftReading& reading,
                std::function<void(WritingInsertionResult)> completion) override;

    std::vector<ScreenDraftReading> recent() const;

private:
    struct Delivery;

    std::optional<ScreenDraftTarget> target(qint64 pid) const;
    void read(qint64 pid, const QUuid& consent, std::chrono::steady_clock::time_point end,
              const std::shared_ptr<Delivery>& delivery, bool watched);
    std::optional<ScreenDraftReading> reading(qint64 pid, const QUuid& consent,
                                              std::chrono::steady_clock::time_point end, quint64 revision,
                                              const std::shared_ptr<Delivery>& delivery);
    bool isFresh(const ScreenDraftReading& reading, quint64 revision) const;
    bool mayPaste(const ScreenDraftReading& reading) const;
    bool consume(const ScreenDraftReading& reading);
    quint64 revision() const;
    bool watchesInput() const;
    bool isPaused() const;

    DefaultsStore& defaults_;
    ScreenDraftDesktop& desktop_;
    InputActivity* input_;
    Threads threads_;
    Clock clock_;
    mutable std::mutex lock_;
    QUuid consent_ = QUuid::createUuid();
    std::optional<ScreenDraftReading> last_;
    ScreenDraftRecovery recovery_;
    bool busy_ = false;
    bool paused_ = false;
};
