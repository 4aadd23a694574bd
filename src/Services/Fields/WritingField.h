#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/MessageRecipients.h"
#include "Models/TextRange.h"
#include "Platform/AtSpi/AtSpiObject.h"
#include "Services/Fields/WebPage.h"

#include <QDateTime>
#include <QRectF>
#include <QString>
#include <memory>
#include <optional>

// The text field the user is writing in, inside another app: the one interface through which
// Tarvik reads and changes it, whatever reads it underneath. Ranges and counts are UTF-16 units;
// rectangles are screen points, origin at the top left, y growing downward.
//
//     const std::shared_ptr<const WritingField> field = WritingFields::focused(pid);
//     if (field && field->isTextInput() && !field->isProtected()) { … field->selectedRange() … }
//
// Values are small and immutable: keep one across readings and compare it later with `isSame`.
// Every member may block its thread while the other app answers; call them off the main thread.
class WritingField {
public:
    virtual ~WritingField() = default;

    // A text-entry control.
    virtual bool isTextInput() const = 0;
    // Nothing when the field does not say; callers treat that as editable.
    virtual std::optional<bool> isEditable() const = 0;
    // Holds secret text: never read, written or classified.
    virtual bool isProtected() const = 0;
    // 0 when the field shows only its placeholder; nothing when it cannot be read.
    virtual std::optional<qsizetype> characterCount() const = 0;
    // A bare caret is a range of length 0.
    virtual std::optional<TextRange> selectedRange() const = 0;
    // Nothing when there is none or it is blank.
    virtual std::optional<QString> windowTitle() const = 0;
    // The field no longer exists in its app.
    virtual bool isGone() const = 0;
    // A guessed caret for when the real one cannot be read.
    virtual std::optional<QRectF> estimatedCaret() const = 0;
    // The accessible object behind the field, for comparing focus.
    virtual std::optional<AtSpiObject> accessibilityElement() const = 0;
    // When the field last saw typing, for a field that tracks it.
    virtual std::optional<QDateTime> lastInput() const = 0;
    virtual bool isSame(const WritingField& other) const = 0;
    virtual InterfaceSurface surface(const std::optional<QString>& bundleIdentifier) const = 0;
    virtual std::optional<QString> text(TextRange range) const = 0;
    // The caret's rectangle when it stands at a UTF-16 index.
    virtual std::optional<QRectF> caretBounds(qsizetype index) const = 0;
    virtual WebPage webPage() const = 0;
    // True only when the field afterwards reports exactly that selection.
    virtual bool select(TextRange range) const = 0;
    // Text shown around the field; `fresh` asks for a new reading instead of a kept one.
    virtual QString nearbyText(bool fresh) const = 0;
    // The recipients of the message written in this field; none by default.
    virtual MessageRecipients recipients() const { return MessageRecipients {}; }
};

using WritingFieldPointer = std::shared_ptr<const WritingField>;
