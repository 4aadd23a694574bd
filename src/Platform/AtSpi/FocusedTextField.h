#pragma once

#include "Platform/AtSpi/AccessibilityRole.h"
#include "Platform/AtSpi/AtSpiCallStatus.h"
#include "Platform/AtSpi/WritingFocus.h"
#include "Services/Fields/WritingField.h"
#include "Services/Fields/WritingInsertionAttempt.h"

#include <memory>

class AtSpiClient;

// The writing field of any text object in another app, read and written over AT-SPI. Found as
// the app's focused object, the text object that really holds the caret inside a focused
// container, or the desktop's focus when it lies in the app. A small immutable value; every
// member asks the app afresh, each call bounded by the client's time-out.
//
//     if (auto field = FocusedTextField::focused(pid); field && field->isTextInput()) { … }
class FocusedTextField : public WritingField {
public:
    FocusedTextField(AtSpiObject element, WritingFocus::Source focusSource = WritingFocus::Source::application,
                     std::optional<AtSpiObject> reportedFocus = std::nullopt, AtSpiClient* client = nullptr);

    // The field focused in the process; nothing when the app has nothing focused.
    static std::shared_ptr<const FocusedTextField> focused(qint64 processIdentifier);
    // The object focused in the process, or on the whole desktop, as the focus tracker knows it.
    static std::optional<AtSpiObject> focusedElement(WritingFocus::Source source, qint64 processIdentifier);

    const AtSpiObject& element() const { return element_; }
    WritingFocus::Source focusSource() const { return focusSource_; }
    const std::optional<AtSpiObject>& reportedFocus() const { return reportedFocus_; }

    std::optional<QString> role() const;
    std::optional<QString> subrole() const;
    std::optional<QRectF> frame() const;
    std::optional<double> height() const;
    WritingFocus focusEvidence(qint64 processIdentifier) const;
    // Raises the field's window and gives the field the focus; callers check the focus afterwards.
    void focus() const;

    bool isTextInput() const override;
    std::optional<bool> isEditable() const override;
    bool isProtected() const override;
    std::optional<qsizetype> characterCount() const override;
    std::optional<TextRange> selectedRange() const override;
    std::optional<QString> windowTitle() const override;
    bool isGone() const override;
    std::optional<QRectF> estimatedCaret() const override;
    std::optional<AtSpiObject> accessibilityElement() const override { return element_; }
    std::optional<QDateTime> lastInput() const override { return std::nullopt; }
    bool isSame(const WritingField& other) const override;
    bool isSame(const FocusedTextField& other) const { return element_ == other.element_; }
    InterfaceSurface surface(const std::optional<QString>& bundleIdentifier) const override;
    std::optional<QString> text(TextRange range) const override;
    std::optional<QRectF> caretBounds(qsizetype index) const override;
    WebPage webPage() const override;
    bool select(TextRange range) const override;
    QString nearbyText(bool fresh) const override;
    MessageRecipients recipients() const override;

    // The field holds only a label of its own (its placeholder, description, name or help)
    // as its text.
    bool showsPlaceholder() const;
    // Whether a field's text is no more than a label: the two agree, ignoring letter case and
    // blanks or invisibles at their ends, and the text is short.
    static bool isPlaceholder(const QString& value, const std::optional<QString>& label);
    // Whether the text on both sides of a UTF-16 index is set in a fixed-width font.
    bool isMonospaced(qsizetype index) const;
    static bool isMonospacedFontName(const QString& name);

    // Puts the text in place of the selection, or at the caret, through the app's editable text.
    WritingInsertionAttempt attemptInsertion(const QString& text) const;
    // What a write that ended with this call status means for the text.
    static WritingInsertionAttempt insertionAttempt(AtSpiCallStatus status);

private:
    static std::optional<AtSpiObject> caretHolder(const AtSpiObject& container);
    std::optional<AccessibilityRole> accessibilityRole() const;
    std::optional<qsizetype> reportedCharacterCount() const;
    std::optional<QString> value() const;
    std::optional<QStringList> fontNames(qsizetype index) const;
    std::optional<QRectF> bounds(TextRange range) const;
    AtSpiClient& client() const;

    AtSpiObject element_;
    WritingFocus::Source focusSource_;
    std::optional<AtSpiObject> reportedFocus_;
    AtSpiClient* client_;
};
