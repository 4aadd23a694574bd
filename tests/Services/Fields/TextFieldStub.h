#pragma once

#include "Services/Fields/WritingField.h"

// A field whose text and selection a test sets; it answers from them as an app would and counts
// how often its text was read, and what it read last.
class TextFieldStub : public WritingField {
public:
    QString content;
    std::optional<TextRange> selection;
    std::optional<bool> editable = true;
    bool protectedContent = false;
    // Overrides the count the content gives, as a field showing only its placeholder does.
    std::optional<std::optional<qsizetype>> reportedCount;
    mutable int textReads = 0;
    mutable std::optional<TextRange> lastRead;

    bool isTextInput() const override { return true; }
    std::optional<bool> isEditable() const override { return editable; }
    bool isProtected() const override { return protectedContent; }
    std::optional<qsizetype> characterCount() const override
    {
        return reportedCount ? *reportedCount : std::optional<qsizetype>(content.size());
    }
    std::optional<TextRange> selectedRange() const override { return selection; }
    std::optional<QString> windowTitle() const override { return std::nullopt; }
    bool isGone() const override { return false; }
    std::optional<QRectF> estimatedCaret() const override { return std::nullopt; }
    std::optional<AtSpiObject> accessibilityElement() const override { return std::nullopt; }
    std::optional<QDateTime> lastInput() const override { return std::nullopt; }
    bool isSame(const WritingField& other) const override { return &other == this; }
    InterfaceSurface surface(const std::optional<QString>&) const override { return InterfaceSurface::general; }
    std::optional<QString> text(TextRange range) const override
    {
        ++textReads;
        lastRead = range;
        if (range.location < 0 || range.length < 1 || range.end() > content.size()) {
            return std::nullopt;
        }
        return content.mid(range.location, range.length);
    }
    std::optional<QRectF> caretBounds(qsizetype) const override { return std::nullopt; }
    WebPage webPage() const override { return WebPage {}; }
    bool select(TextRange) const override { return false; }
    QString nearbyText(bool) const override { return QString(); }
};
