#pragma once

#include "Models/DictationTarget.h"
#include "Models/MessageRecipients.h"
#include "Models/TextRange.h"
#include "Models/WritingContextSnapshot.h"
#include "Platform/AtSpi/AtSpiObject.h"
#include "Services/Fields/TextGridExcerpt.h"
#include "Services/Fields/WritingField.h"
#include "Utilities/SerialQueue.h"

#include <QObject>
#include <QRectF>
#include <QString>
#include <chrono>
#include <functional>
#include <optional>

class AtSpiClient;
class DefaultsStore;
class FocusedTextField;
class ScreenText;

// Reads the writing context around the field the user writes in: the capture for a dictation,
// and the element-level readings below, shared with the field reader and field observation.
// Every element reading is synchronous on the caller's thread, each bus call bounded by the
// client's time-out; none changes the element, and a failed read is simply absent. Call them off
// the main thread.
class FocusedWritingContextService : public QObject {
    Q_OBJECT

public:
    using Deadline = std::chrono::steady_clock::time_point;

    using CaptureCompletion = std::function<void(std::optional<WritingContextSnapshot>)>;

    // Without a screen-text reader the nearby text is never replaced by text off the screen.
    FocusedWritingContextService(AtSpiClient& client, DefaultsStore& defaults, ScreenText* screenText = nullptr,
                                 QObject* parent = nullptr);

    static FocusedWritingContextService& shared();

    // Main thread. Reads the context of the target's focused field on the worker queue within a
    // second and hands it to `completion` on the main thread: once with the reading (nothing when
    // none was possible or it is empty), and a second time when text off the screen replaced the
    // nearby text. A refused target is answered with nothing at once.
    void capture(const DictationTarget& target, CaptureCompletion completion);

    // Control and format characters removed (line feeds and tabs kept), white space trimmed at
    // both ends, and only the last `limit` characters kept when a limit is given.
    static QString clean(const QString& text, std::optional<qsizetype> limit = std::nullopt);
    // The text holds box-drawing characters: a terminal that may show split panes.
    static bool mayShowPanes(const QString& text);
    // The pane around the caret in a terminal text read from field position `start`; a text
    // that starts inside a line drops that partial line first.
    static std::optional<TextGrid::Excerpt> paneExcerpt(const QString& text, qsizetype start, qsizetype cursor);
    // The longest text `read` gives for a length up to `maximum`: the maximum itself, else a
    // halving search while the deadline has not passed.
    static std::optional<QString> longestReadableRange(qsizetype maximum, Deadline deadline,
                                                       const std::function<std::optional<QString>(qsizetype)>& read);

    // The pane excerpt around the caret of a terminal object, reading at most 24000 units before
    // the caret and 8000 after it.
    std::optional<TextGrid::Excerpt> paneExcerpt(const AtSpiObject& element, qsizetype cursor,
                                                 std::optional<qsizetype> count);
    // The visible text around the element, cleaned, within half a second; empty when none.
    QString nearbyText(const AtSpiObject& element);
    // The recipients of the message written in the element, without the writer, within 0.3 s.
    MessageRecipients recipients(const AtSpiObject& element);

private:
    friend class AccessibilityTree;

    static constexpr qsizetype nearbyLimit = 6000;
    static constexpr qsizetype nearbyMaximumElements = 1500;
    static constexpr std::chrono::milliseconds recipientsBudget {300};

    struct Reading {
        WritingContextSnapshot snapshot;
        bool fillsFromScreen = false;
        std::optional<QRectF> fieldFrame;
    };
    struct AroundCaret {
        QString before;
        QString after;
    };

    bool mayCapture(const DictationTarget& target) const;
    void readForCapture(qint64 processIdentifier, const QUuid& sessionID, bool mayUseScreen,
                        const CaptureCompletion& completion);
    std::optional<QString> screenReplacement(const Reading& reading, qint64 processIdentifier);
    std::optional<Reading> read(qint64 processIdentifier, const QUuid& sessionID);
    std::optional<Reading> read(const FocusedTextField& field, qint64 processIdentifier, const QUuid& sessionID,
                                Deadline deadline);
    std::optional<AroundCaret> readOnlyText(const AtSpiObject& element, std::optional<TextRange> visible,
                                            std::optional<qsizetype> count, bool isTerminal);
    std::optional<AroundCaret> aroundSelection(const AtSpiObject& element, bool isTextArea, bool isTerminal,
                                               std::optional<qsizetype> count, Deadline deadline);
    static std::optional<WritingContextSnapshot> snapshot(const WritingField& field, const QUuid& sessionID);
    static WritingContextSnapshot cut(const QUuid& sessionID, const QString& before, const QString& after,
                                      const QString& nearby, const QString& title, MessageRecipients recipients);

    std::optional<QString> nearbyText(const AtSpiObject& focused, Deadline deadline);
    MessageRecipients recipients(const AtSpiObject& focused, Deadline deadline);

    std::optional<QRectF> frame(const AtSpiObject& element) const;
    std::optional<qsizetype> characterCount(const AtSpiObject& element) const;
    std::optional<QString> windowTitle(const AtSpiObject& element) const;
    // The value, unless it is over 2000 characters.
    std::optional<QString> shortValue(const AtSpiObject& element) const;
    std::optional<QString> text(const AtSpiObject& element, qsizetype from, qsizetype length) const;
    std::optional<QString> textWithoutCharacterCount(const AtSpiObject& element, qsizetype from,
                                                     Deadline deadline) const;
    bool isProtected(const AtSpiObject& element) const;
    bool hasProtectedAncestor(const AtSpiObject& element) const;

    AtSpiClient& client_;
    DefaultsStore& defaults_;
    ScreenText* screenText_;
    SerialQueue worker_ {"no.kelmora.tarvik.writing-context"};
};
