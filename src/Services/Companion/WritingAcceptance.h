#pragma once

#include "Services/Companion/WritingAcceptedSpan.h"
#include "Services/Companion/WritingDraft.h"
#include "Services/Fields/WritingInsertionResult.h"

#include <functional>
#include <optional>
#include <vector>

// One paste of an accepted suggestion in progress. Until the paste is confirmed it holds back the
// delivery of its field's message, so learning sees the pasted text as taken (or set aside) and
// never as the user's own. Lives on the field observer's queue only, so it has no lock.
//
//     WritingAcceptance acceptance(entry.draft.generation, text, span);
//     if (!acceptance.hold(draft, deliver)) deliver(draft);   // at delivery
//     acceptance.settle(result, entry.draft);                  // when the paste completes
class WritingAcceptance {
public:
    using Delivery = std::function<void(WritingDraft)>;

    WritingAcceptance(const QUuid& generation, QString text, std::optional<WritingAcceptedSpan> span);

    // Keeps the delivery until the paste settles; false (deliver at once) once it has settled or
    // was cancelled, or when the draft was restarted since the paste began.
    bool hold(const WritingDraft& draft, Delivery deliver);
    // Applies the paste's result to the field's current draft, when it is still the one the paste
    // was for, and to every held delivery, then releases them. Only the first call counts.
    void settle(WritingInsertionResult result, WritingDraft& current);
    // Finishes without settling; held deliveries are dropped, not made.
    void cancel();

    bool isFinished() const { return finished_; }
    const QUuid& generation() const { return generation_; }

private:
    void apply(WritingInsertionResult result, WritingDraft& draft) const;

    QUuid generation_;
    QString text_;
    std::optional<WritingAcceptedSpan> span_;
    bool finished_ = false;
    std::vector<std::pair<WritingDraft, Delivery>> waiting_;
};
