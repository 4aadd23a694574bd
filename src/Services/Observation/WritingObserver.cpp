#include "Services/Observation/WritingObserver.h"

#include "Utilities/MainThread.h"

#include <mutex>

const QSet<QString>& WritingObserver::browsers()
{
    static const QSet<QString> apps {
        // macOS
        QStringLiteral("com.apple.safari"),
        QStringLiteral("com.apple.safaritechnologypreview"),
        QStringLiteral("com.google.chrome"),
        QStringLiteral("com.google.chrome.canary"),
        QStringLiteral("com.google.chrome.beta"),
        QStringLiteral("com.microsoft.edgemac"),
        QStringLiteral("com.microsoft.edgemac.beta"),
        QStringLiteral("org.mozilla.firefox"),
        QStringLiteral("org.mozilla.firefoxdeveloperedition"),
        QStringLiteral("com.brave.browser"),
        QStringLiteral("company.thebrowser.browser"),
        QStringLiteral("com.vivaldi.vivaldi"),
        QStringLiteral("com.operasoftware.opera"),
        QStringLiteral("org.chromium.chromium"),
        QStringLiteral("app.zen-browser.zen"),
        // Firefox and Firefox ESR (the Flatpak is org.mozilla.firefox, above)
        QStringLiteral("firefox"),
        QStringLiteral("firefox-esr"),
        // Chromium (the Flatpak is org.chromium.chromium, above)
        QStringLiteral("chromium"),
        QStringLiteral("chromium-browser"),
        // Google Chrome (the Flatpak is com.google.chrome, above)
        QStringLiteral("google-chrome"),
        QStringLiteral("google-chrome-stable"),
        QStringLiteral("google-chrome-beta"),
        QStringLiteral("google-chrome-unstable"),
        // Brave (the Flatpak is com.brave.browser, above)
        QStringLiteral("brave-browser"),
        // Vivaldi (the Flatpak is com.vivaldi.vivaldi, above)
        QStringLiteral("vivaldi"),
        QStringLiteral("vivaldi-stable"),
        // Microsoft Edge
        QStringLiteral("microsoft-edge"),
        QStringLiteral("microsoft-edge-stable"),
        QStringLiteral("microsoft-edge-beta"),
        QStringLiteral("microsoft-edge-dev"),
        QStringLiteral("com.microsoft.edge"),
        // Opera
        QStringLiteral("opera"),
        QStringLiteral("com.opera.opera"),
        // GNOME Web
        QStringLiteral("org.gnome.epiphany"),
        QStringLiteral("epiphany"),
        // Falkon
        QStringLiteral("org.kde.falkon"),
        QStringLiteral("falkon"),
    };
    return apps;
}

bool WritingObserver::follows(InterfaceSurface surface)
{
    return surface != InterfaceSurface::search && surface != InterfaceSurface::code;
}

bool WritingObserver::tookInsertion(const QString& text, const WritingField& field, qsizetype countBefore,
                                    const std::optional<TextRange>& selectionBefore)
{
    if (!selectionBefore || selectionBefore->location < 0 || selectionBefore->length < 0
        || selectionBefore->end() > countBefore) {
        return false;
    }
    if (field.characterCount() != countBefore - selectionBefore->length + text.size()) {
        return false;
    }
    return text.isEmpty() || field.text(TextRange {selectionBefore->location, text.size()}) == text;
}

namespace {

// Runs `call` with the callbacks on the main thread, unless the observer has gone by then.
void onMain(const std::weak_ptr<const WritingObserver::Callbacks>& callbacks,
            std::function<void(const WritingObserver::Callbacks&)> call)
{
    MainThread::post([callbacks, call = std::move(call)] {
        if (const std::shared_ptr<const WritingObserver::Callbacks> alive = callbacks.lock()) {
            call(*alive);
        }
    });
}

}

// Posts to the queue, from any thread, until the observer closes it; what it posts runs only
// while the observation still exists.
struct WritingObserver::Door {
    std::mutex lock;
    SerialQueue* queue = nullptr;
    std::weak_ptr<WritingObservation> observation;

    void post(std::function<void()> task)
    {
        std::lock_guard guard(lock);
        if (!queue) {
            return;
        }
        queue->async([observation = observation, task = std::move(task)] {
            if (const std::shared_ptr<WritingObservation> alive = observation.lock()) {
                task();
            }
        });
    }

    void open(SerialQueue& to, const std::shared_ptr<WritingObservation>& of)
    {
        std::lock_guard guard(lock);
        queue = &to;
        observation = of;
    }

    void close()
    {
        std::lock_guard guard(lock);
        queue = nullptr;
    }
};

WritingObserver::WritingObserver(Callbacks callbacks, Environment environment)
    : callbacks_(std::make_shared<const Callbacks>(std::move(callbacks)))
    , environment_(std::move(environment))
    , door_(std::make_shared<Door>())
    , worker_(queueLabel)
{
    const std::weak_ptr<const Callbacks> weakCallbacks = callbacks_;
    WritingObservation::Outlet outlet {
        .see =
            [weakCallbacks](const std::optional<WritingLook>& look) {
                onMain(weakCallbacks, [look](const Callbacks& callbacks) { callbacks.see(look); });
            },
        .finish =
            [weakCallbacks](const WrittenMessage& message) {
                onMain(weakCallbacks, [message](const Callbacks& callbacks) { callbacks.finish(message); });
            },
        .cannotRead =
            [weakCallbacks](const NoDraft& noDraft) {
                onMain(weakCallbacks, [noDraft](const Callbacks& callbacks) { callbacks.cannotRead(noDraft); });
            },
        .reading =
            [weakCallbacks](const std::optional<QRectF>& caret, bool rewrites) {
                onMain(weakCallbacks,
                       [caret, rewrites](const Callbacks& callbacks) { callbacks.reading(caret, rewrites); });
            },
        .schedule = [this](double seconds) { schedule(seconds); },
        .cancelSchedule =
            [this] {
                ++tickGeneration_;
                if (armed_) {
                    armed_->cancel();
                    armed_.reset();
                }
            },
        .watchActivation = [this](bool on) { watchActivation(on); },
        .watchInput = environment_.watchInput,
        .forgetScreen = environment_.forgetScreen,
        .later = [door = door_](std::function<void()> task) { door->post(std::move(task)); },
        .showedText =
            [defaults = environment_.defaults](const QString& bundleIdentifier) {
                if (defaults) {
                    MainThread::post([defaults, bundleIdentifier] {
                        WritingObservation::rememberShownText(*defaults, bundleIdentifier);
                    });
                }
            },
        .preparePaste =
            [this](const QString& text, qint64 pid, InterfaceSurface surface, WritingPasteTicket ticket,
                   WritingFocus focus, std::function<bool()> mayRead) {
                // The paste outlives the observer's state only as a paste that reads nothing.
                std::function<bool()> whileAlive = [weak = std::weak_ptr(observation_), mayRead = std::move(mayRead)] {
                    return weak.lock() && mayRead();
                };
                return std::make_shared<WritingPaste>(text, pid, std::move(ticket), std::move(focus), worker_,
                                                      environment_.pasting(surface), std::move(whileAlive));
            },
    };
    observation_ = std::make_shared<WritingObservation>(environment_.desktop, std::move(outlet),
                                                        WritingObservation::storedShownText(environment_.defaults));
    door_->open(worker_, observation_);
}

WritingObserver::~WritingObserver()
{
    door_->close();
    QObject::disconnect(activation_);
    worker_.discardPending();
}

void WritingObserver::schedule(double seconds)
{
    const quint64 generation = ++tickGeneration_;
    if (armed_) {
        armed_->cancel();
    }
    armed_ = worker_.asyncAfter(
        std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(seconds)),
        [this, weak = std::weak_ptr(observation_), generation] {
            const std::shared_ptr<WritingObservation> observation = weak.lock();
            if (observation && generation == tickGeneration_) {
                armed_.reset();
                observation->tick();
            }
        });
}

void WritingObserver::watchActivation(bool on)
{
    if (on && !activation_ && environment_.watchActivations) {
        activation_ = environment_.watchActivations([this, weak = std::weak_ptr(observation_)] {
            worker_.async([weak] {
                if (const auto observation = weak.lock()) {
                    observation->appActivated();
                }
            });
        });
    } else if (!on && activation_) {
        QObject::disconnect(activation_);
        activation_ = {};
    }
}

void WritingObserver::update(const WritingFollowPolicy& policy)
{
    worker_.async([this, policy] { observation_->update(policy); });
}

void WritingObserver::dictationStarted()
{
    worker_.async([this] { observation_->dictationStarted(); });
}

void WritingObserver::dictationEnded()
{
    worker_.async([this] { observation_->dictationEnded(); });
}

void WritingObserver::discardAll()
{
    worker_.async([this] { observation_->discardAll(); });
}

void WritingObserver::lookNow()
{
    worker_.async([this] { observation_->lookNow(); });
}

void WritingObserver::pin(const QSet<QUuid>& ids)
{
    worker_.async([this, ids] { observation_->pin(ids); });
}

void WritingObserver::caret(qsizetype location, const QUuid& field,
                            std::function<void(std::optional<QRectF>)> completion)
{
    worker_.async([this, location, field, completion = std::move(completion)] {
        MainThread::post([completion, caret = observation_->caret(location, field)] { completion(caret); });
    });
}

void WritingObserver::insert(const QString& text, const QUuid& field, const std::optional<TextRange>& range,
                             const std::optional<WritingAcceptedSpan>& ownership,
                             std::function<void(Insertion)> completion)
{
    const bool watchesInput = environment_.desktop.watchesInput();
    auto report = [alive = std::weak_ptr(callbacks_), completion = std::move(completion)](Insertion insertion) {
        onMain(alive, [completion, insertion](const Callbacks&) { completion(insertion); });
    };
    WritingPaste::enqueueAcceptance(worker_, environment_.desktop.inputRevision,
                                    [this, text, field, range, ownership, watchesInput,
                                     report = std::move(report)](std::optional<quint64> revision) {
                                        observation_->prepareInsertion(text, field, range, ownership, revision,
                                                                       watchesInput, report);
                                    });
}

void WritingObserver::paste(const QUuid& ticket, std::function<void(WritingInsertionResult)> completion)
{
    worker_.async([this, ticket, completion = std::move(completion), alive = std::weak_ptr(callbacks_)] {
        const std::optional<WritingObservation::StartedPaste> started = observation_->startPaste(ticket);
        if (!started) {
            onMain(alive, [completion](const Callbacks&) { completion(WritingInsertionResult::notAttempted); });
            return;
        }
        // The paste completes on the main thread, where the observer is also destroyed.
        started->transaction->submit([this, alive, started = *started, completion](WritingInsertionResult result) {
            if (!alive.lock()) {
                return;
            }
            worker_.async([this, alive, started, completion, result] {
                onMain(alive, [completion, result](const Callbacks&) { completion(result); });
                observation_->settle(started, result);
            });
        });
    });
}

void WritingObserver::exclude(const QString& text, bool inserted, const QUuid& field)
{
    worker_.async([this, text, inserted, field] { observation_->exclude(text, inserted, field); });
}

void WritingObserver::waitForQueue()
{
    worker_.sync([] {});
}
