#pragma once

#include "Platform/AtSpi/FocusedTextField.h"
#include "Services/Fields/FieldFocus.h"
#include "Services/Fields/WritingInsertionResult.h"

#include <QRectF>
#include <memory>
#include <optional>

// The field a dictation is for: captured when recording starts, recognised again later even when
// its app replaced it by an equal one, brought back into focus, and written directly with the
// text confirmed in place. One per dictation; every member blocks its thread while the app
// answers, and `focus` and `attemptInsertion` also wait (up to 0.6 s and 0.8 s), so call them
// off the main thread.
//
//     if (const auto target = DictationField::capture(pid)) { … target->attemptInsertion(text) … }
class DictationField {
public:
    // Nothing for Tarvik's own process, without accessibility, or when the focus is not an
    // editable, unprotected text input.
    static std::unique_ptr<DictationField> capture(qint64 processIdentifier);

    DictationField(qint64 processIdentifier, std::shared_ptr<const FocusedTextField> field);

    qint64 processIdentifier() const { return processIdentifier_; }
    const FocusedTextField& field() const { return *field_; }
    const std::optional<QString>& role() const { return role_; }
    const std::optional<QRectF>& frame() const { return frame_; }

    bool isSame(const FocusedTextField& candidate) const;
    bool hasFocus() const;
    // As hasFocus, but a field its app did not confirm because a question went unanswered is
    // `unanswered`, not `elsewhere`.
    FieldFocus focusState() const;
    // True when the field holds the focus afterwards.
    bool focus() const;
    WritingInsertionResult attemptInsertion(const QString& text) const;

private:
    qint64 processIdentifier_;
    std::shared_ptr<const FocusedTextField> field_;
    std::optional<QString> role_;
    std::optional<QRectF> frame_;
};
