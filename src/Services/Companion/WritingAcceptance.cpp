#include "Services/Companion/WritingAcceptance.h"

WritingAcceptance::WritingAcceptance(const QUuid& generation, QString text, std::optional<WritingAcceptedSpan> span)
    : generation_(generation)
    , text_(std::move(text))
    , span_(std::move(span))
{
}

bool WritingAcceptance::hold(const WritingDraft& draft, Delivery deliver)
{
    if (finished_ || draft.generation != generation_) {
        return false;
    }
    waiting_.emplace_back(draft, std::move(deliver));
    return true;
}

void WritingAcceptance::settle(WritingInsertionResult result, WritingDraft& current)
{
    if (finished_) {
        return;
    }
    finished_ = true;
    if (current.generation == generation_) {
        apply(result, current);
    }
    for (auto& [draft, deliver] : std::exchange(waiting_, {})) {
        apply(result, draft);
        deliver(std::move(draft));
    }
}

void WritingAcceptance::cancel()
{
    finished_ = true;
    waiting_.clear();
}

void WritingAcceptance::apply(WritingInsertionResult result, WritingDraft& draft) const
{
    switch (result) {
    case WritingInsertionResult::inserted:
        if (span_) {
            draft.took(span_->text, span_->id, span_->before, span_->after);
        } else {
            draft.exclude(text_, true, std::nullopt);
        }
        break;
    case WritingInsertionResult::uncertain:
        draft.exclude(text_, true, span_ ? std::optional<QUuid>(span_->id) : std::nullopt);
        break;
    case WritingInsertionResult::notAttempted:
    case WritingInsertionResult::submitted: break;
    }
}
