#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/TextRange.h"
#include "Services/Fields/WritingField.h"
#include "Services/Observation/WritingObservation.h"
#include "Utilities/SerialQueue.h"

#include <QMetaObject>
#include <QSet>
#include <atomic>
#include <memory>
#include <optional>

class DefaultsStore;
class ScreenText;

// Follows the focused field of the front app for the writing companion: polls it on a queue of its
// own, refuses what it must not read, hands each reading to the companion and delivers what the
// user wrote when a field is finished. Every public call only queues its work; every callback
// and completion runs on the main thread, in the order it was made, and no callback runs once the
// observer is gone.
//
//     WritingObserver observer({.see = …, .finish = …, .cannotRead = …, .reading = …});
//     observer.update(policy);   // polling starts 0.6 s later while the policy is active
class WritingObserver {
public:
    // All run on the main thread.
    struct Callbacks {
        std::function<void(const std::optional<WritingLook>&)> see;
        std::function<void(const WrittenMessage&)> finish;
        std::function<void(const NoDraft&)> cannotRead;
        std::function<void(const std::optional<QRectF>& caret, bool rewrites)> reading;
    };

    struct Environment {
        WritingObservation::Desktop desktop;
        // Calls the handler, on any thread, whenever another app becomes active.
        std::function<QMetaObject::Connection(std::function<void()> handler)> watchActivations;
        // Starts the global watch of key presses and clicks.
        std::function<void()> watchInput;
        std::function<void()> forgetScreen;
        // Where the apps that showed their text are kept; none keeps them in memory only.
        DefaultsStore* defaults = nullptr;
        // How a verified paste into a field of that kind sees the system.
        std::function<WritingPaste::Environment(InterfaceSurface)> pasting;

        // The desktop itself: the accessibility bus, the front window's owner, screen text, the
        // app's defaults and the system clock.
        static Environment standard();
        // The same, with screen text read by `screenText`, which must outlive the observer.
        static Environment standard(ScreenText& screenText);
    };

    using Insertion = WritingObserverInsertion;

    static constexpr const char* queueLabel = "no.kelmora.tarvik.writing-observer";

    explicit WritingObserver(Callbacks callbacks, Environment environment = Environment::standard());
    ~WritingObserver();

    WritingObserver(const WritingObserver&) = delete;
    WritingObserver& operator=(const WritingObserver&) = delete;

    void update(const WritingFollowPolicy& policy);
    void dictationStarted();
    void dictationEnded();
    // Forgets every followed field and pending reading; nothing is delivered.
    void discardAll();
    // Takes an asked look at once and for the next two seconds reads afresh.
    void lookNow();
    // The entries a held reply or a request still belongs to; replaces the set.
    void pin(const QSet<QUuid>& ids);
    // The caret's rectangle at a UTF-16 offset of a followed field; none for an unknown field.
    void caret(qsizetype location, const QUuid& field, std::function<void(std::optional<QRectF>)> completion);

    // Prepares a verified paste of accepted text into a followed field, bound to the field, its
    // selection (after selecting `range`, when given) and the input revision of this moment; a
    // screen draft goes to its reader instead. The completion runs on the main thread.
    void insert(const QString& text, const QUuid& field, const std::optional<TextRange>& range,
                const std::optional<WritingAcceptedSpan>& ownership, std::function<void(Insertion)> completion);
    // Runs the paste prepared under the ticket, which is good once; the completion runs on the
    // main thread.
    void paste(const QUuid& ticket, std::function<void(WritingInsertionResult)> completion);
    // Marks text in the field's draft as not typed by the user.
    void exclude(const QString& text, bool inserted, const QUuid& field);

    // Waits until the work queued so far has run, for tests.
    void waitForQueue();

    // Web browsers, whose pages are read from the page rather than the screen: their macOS
    // identifiers and the desktop-file ids, Flatpak ids and window classes of the Linux browsers,
    // all in lower case, so lookups lower-case the identity first. Safe to first use from any
    // thread.
    static const QSet<QString>& browsers();

    // Whether fields of the kind are followed and drafted in: search boxes and code editors are
    // not written in as prose.
    static bool follows(InterfaceSurface surface);

    // Whether `text` went into the field in place of the selection it had: the selection lay
    // within the count before, the count changed by exactly the text's UTF-16 length less the
    // selection's, and the text now stands where the selection began. Without a known selection
    // nothing can be confirmed.
    static bool tookInsertion(const QString& text, const WritingField& field, qsizetype countBefore,
                              const std::optional<TextRange>& selectionBefore);

private:
    struct Door;

    void schedule(double seconds);
    void watchActivation(bool on);

    // Shared with the calls posted to the main thread, which are dropped once the observer goes.
    std::shared_ptr<const Callbacks> callbacks_;
    Environment environment_;
    std::shared_ptr<WritingObservation> observation_;
    // Arming or cancelling a tick moves it on; a tick that fires under an older one does nothing,
    // so exactly one tick is ever armed.
    quint64 tickGeneration_ = 0;
    std::shared_ptr<SerialQueue::Delayed> armed_;
    QMetaObject::Connection activation_;
    // How work finished on other threads gets back onto the queue; closed when the observer goes.
    std::shared_ptr<Door> door_;
    // Last, so it stops before what its tasks use goes away.
    SerialQueue worker_;
};
