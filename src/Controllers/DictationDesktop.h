#pragma once

#include "Services/Fields/FieldFocus.h"
#include "Services/Fields/WritingInsertionResult.h"
#include "Services/PasteOutcome.h"

#include <QString>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <qcoro/qcorotask.h>

class DictationKnowledgeIntake;
class StyleCheckScheduling;
struct DictationRecord;

// What the recorder window controller reads and does on the desktop around one dictation, and
// whom it tells that a dictation started or ended. The standard one is the real desktop and the
// shared services; tests put fakes in its place.
struct DictationDesktop {
    // The app in front: its process, its identity and the window that was active.
    struct App {
        qint64 processIdentifier = 0;
        std::optional<QString> bundleIdentifier;
        std::uint32_t window = 0;
    };

    // The text field a dictation started in. Every member may block while its app answers, so
    // the controller calls them off the main thread.
    class Field {
    public:
        virtual ~Field() = default;
        virtual qint64 processIdentifier() const = 0;
        // Whether the app's focused element is still this field.
        virtual FieldFocus focusState() const = 0;
        // True when the field holds the focus afterwards.
        virtual bool focus() const = 0;
        virtual WritingInsertionResult attemptInsertion(const QString& text) const = 0;
    };
    using FieldPointer = std::shared_ptr<const Field>;

    // Main thread.
    std::function<std::optional<App>()> frontApp;
    std::function<std::optional<QString>(qint64 processIdentifier)> applicationName;
    std::function<bool()> isTrusted;
    std::function<void(bool force)> requestAccessibilityPermission;
    std::function<void(const QString& text)> copy;
    // Puts the text on the clipboard again, posts the paste keys and waits to learn whose text
    // the app in front read; `pastedLate` is called when it asks only after the paste gave up
    // waiting and before the next copy.
    std::function<QCoro::Task<PasteOutcome>(QString text, bool forTerminal, std::function<void()> pastedLate)> paste;
    // Off the main thread: nothing when the focus is no text field Tarvik may write to.
    std::function<FieldPointer(qint64 processIdentifier)> captureField;
    // Off the main thread: asks the window manager to bring the app's window forward; the window
    // kept at the start, or the app's topmost one when that is gone.
    std::function<bool(const App& app)> activate;

    // Correction following.
    std::function<void(const DictationRecord& record, qint64 processIdentifier)> follow;
    std::function<void()> deliveredUnfollowed;
    std::function<void()> correctionDictationStarted;
    std::function<void()> correctionDictationEnded;
    // Style and knowledge learning once they are wired; none until then.
    std::function<StyleCheckScheduling*()> styleLearning;
    std::function<DictationKnowledgeIntake*()> knowledgeLearning;

    static DictationDesktop standard();
};
