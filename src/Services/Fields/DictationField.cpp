#include "Services/Fields/DictationField.h"

#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Services/Observation/WritingObserver.h"

#include <QCoreApplication>
#include <chrono>
#include <cmath>
#include <thread>

namespace {

using namespace std::chrono_literals;

// A field that an app replaced by a new one may shift by a rounding point or two.
constexpr double frameTolerance = 2;
constexpr auto pollInterval = 100ms;
constexpr int focusChecks = 6;
constexpr auto confirmationTime = 800ms;

}

std::unique_ptr<DictationField> DictationField::capture(qint64 processIdentifier)
{
    if (processIdentifier == QCoreApplication::applicationPid() || !AccessibilityStatus::isTrusted()) {
        return nullptr;
    }
    std::shared_ptr<const FocusedTextField> field = FocusedTextField::focused(processIdentifier);
    if (!field || !field->isTextInput() || field->isEditable() == false || field->isProtected()) {
        return nullptr;
    }
    return std::make_unique<DictationField>(processIdentifier, std::move(field));
}

DictationField::DictationField(qint64 processIdentifier, std::shared_ptr<const FocusedTextField> field)
    : processIdentifier_(processIdentifier)
    , field_(std::move(field))
    , role_(field_->role())
    , frame_(field_->frame())
{
}

bool DictationField::isSame(const FocusedTextField& candidate) const
{
    if (field_->isSame(candidate)) {
        return true;
    }
    if (!frame_ || frame_->width() <= 0 || !field_->isGone() || candidate.role() != role_) {
        return false;
    }
    const std::optional<QRectF> frame = candidate.frame();
    return frame && std::abs(frame->left() - frame_->left()) <= frameTolerance
        && std::abs(frame->top() - frame_->top()) <= frameTolerance
        && std::abs(frame->width() - frame_->width()) <= frameTolerance;
}

bool DictationField::hasFocus() const
{
    const std::shared_ptr<const FocusedTextField> focused = FocusedTextField::focused(processIdentifier_);
    return focused && isSame(*focused);
}

FieldFocus DictationField::focusState() const
{
    const std::uint64_t unansweredBefore = AtSpiClient::unansweredCallsOnThisThread();
    if (hasFocus()) {
        return FieldFocus::held;
    }
    return AtSpiClient::unansweredCallsOnThisThread() == unansweredBefore ? FieldFocus::elsewhere
                                                                          : FieldFocus::unanswered;
}

bool DictationField::focus() const
{
    if (hasFocus()) {
        return true;
    }
    if (field_->isGone()) {
        return false;
    }
    field_->focus();
    for (int check = 0; check < focusChecks; ++check) {
        std::this_thread::sleep_for(pollInterval);
        if (hasFocus()) {
            return true;
        }
    }
    return false;
}

WritingInsertionResult DictationField::attemptInsertion(const QString& text) const
{
    if (field_->isGone() || field_->isProtected() || field_->isEditable() == false) {
        return WritingInsertionResult::notAttempted;
    }
    const std::optional<qsizetype> countBefore = field_->characterCount();
    if (!countBefore) {
        return WritingInsertionResult::notAttempted;
    }
    const std::optional<TextRange> selectionBefore = field_->selectedRange();
    switch (field_->attemptInsertion(text)) {
    case WritingInsertionAttempt::notAttempted: return WritingInsertionResult::notAttempted;
    case WritingInsertionAttempt::uncertain: return WritingInsertionResult::uncertain;
    case WritingInsertionAttempt::written: break;
    }
    const auto deadline = std::chrono::steady_clock::now() + confirmationTime;
    for (;;) {
        std::this_thread::sleep_for(pollInterval);
        if (WritingObserver::tookInsertion(text, *field_, *countBefore, selectionBefore)) {
            return WritingInsertionResult::inserted;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return WritingInsertionResult::uncertain;
        }
    }
}
