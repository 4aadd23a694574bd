#pragma once

#include "Models/WritingFollowPolicy.h"
#include "Services/Observation/WritingObserver.h"

#include <QRectF>
#include <QSet>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>

// What the companion asks of field observation. The companion makes its observer with its own
// callbacks, so the observer it holds is the one that reports to it.
class CompanionFieldObserver {
public:
    using Make = std::function<std::unique_ptr<CompanionFieldObserver>(WritingObserver::Callbacks)>;

    virtual ~CompanionFieldObserver() = default;

    virtual void update(const WritingFollowPolicy& policy) = 0;
    virtual void dictationStarted() = 0;
    virtual void dictationEnded() = 0;
    virtual void discardAll() = 0;
    virtual void pin(const QSet<QUuid>& ids) = 0;
    // Reads the focused field at once; its readings of the next moments are asked ones.
    virtual void lookNow() = 0;
    // The completion runs on the main thread.
    virtual void caret(qsizetype location, const QUuid& field,
                       std::function<void(std::optional<QRectF>)> completion) = 0;
    // Taking suggestions; the completions run on the main thread.
    virtual void insert(const QString& text, const QUuid& field, const std::optional<TextRange>& range,
                        const std::optional<WritingAcceptedSpan>& ownership,
                        std::function<void(WritingObserver::Insertion)> completion) = 0;
    virtual void paste(const QUuid& ticket, std::function<void(WritingInsertionResult)> completion) = 0;
    virtual void exclude(const QString& text, bool inserted, const QUuid& field) = 0;

    // A `WritingObserver`, by default on the real desktop.
    static std::unique_ptr<CompanionFieldObserver> standard(WritingObserver::Callbacks callbacks);
    static std::unique_ptr<CompanionFieldObserver> standard(WritingObserver::Callbacks callbacks,
                                                            WritingObserver::Environment environment);
};
