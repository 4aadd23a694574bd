#pragma once

#include "Services/Fields/WritingField.h"

// A field of another app as field observation meets it: its text, selection and kind are set by
// the test, and it counts the costly reads (surroundings, recipients, gone tests) it answers.
class ObservedFieldFake : public WritingField {
public:
    QString content;
    // Changed by `select` too, as an app's selection is.
    mutable std::optional<TextRange> selection;
    // Whether `select` takes a range.
    bool selectable = false;
    InterfaceSurface kind = InterfaceSurface::chat;
    bool textInput = true;
    std::optional<bool> editable = true;
    bool protectedContent = false;
    bool gone = false;
    bool unreadable = false;
    WebPage page;
    std::optional<QRectF> caret;
    QString nearby;
    MessageRecipients people;
    mutable int nearbyReads = 0;
    mutable int recipientReads = 0;
    mutable int goneTests = 0;
    mutable int surfaceReads = 0;
    mutable std::optional<TextRange> lastRead;

    // The caret at the end of the text.
    void type(const QString& text)
    {
        content = text;
        selection = TextRange {text.size(), 0};
    }

    bool isTextInput() const override { return textInput; }
    std::optional<bool> isEditable() const override { return editable; }
    bool isProtected() const override { return protectedContent; }
    std::optional<qsizetype> characterCount() const override
    {
        return unreadable ? std::nullopt : std::optional<qsizetype>(content.size());
    }
    std::optional<TextRange> selectedRange() const override { return selection; }
    std::optional<QString> windowTitle() const override { return QStringLiteral("Conversation"); }
    bool isGone() const override
    {
        ++goneTests;
        return gone;
    }
    std::optional<QRectF> estimatedCaret() const override { return std::nullopt; }
    std::optional<AtSpiObject> accessibilityElement() const override { return std::nullopt; }
    std::optional<QDateTime> lastInput() const override { return std::nullopt; }
    bool isSame(const WritingField& other) const override { return &other == this; }
    InterfaceSurface surface(const std::optional<QString>&) const override
    {
        ++surfaceReads;
        return kind;
    }
    std::optional<QString> text(TextRange range) const override
    {
        lastRead = range;
        if (unreadable || range.location < 0 || range.length < 1 || range.end() > content.size()) {
            return std::nullopt;
        }
        return content.mid(range.location, range.length);
    }
    std::optional<QRectF> caretBounds(qsizetype) const override { return caret; }
    WebPage webPage() const override { return page; }
    bool select(TextRange range) const override
    {
        if (!selectable) {
            return false;
        }
        selection = range;
        return true;
    }
    QString nearbyText(bool) const override
    {
        ++nearbyReads;
        return nearby;
    }
    MessageRecipients recipients() const override
    {
        ++recipientReads;
        return people;
    }
};
