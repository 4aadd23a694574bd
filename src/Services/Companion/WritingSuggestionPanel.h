#pragma once

#include "Services/Companion/WritingSuggestions.h"

#include <QString>
#include <QtGlobal>

// The floating panel beside the caret that shows a suggestion or the screen-draft choice. So far
// only the words its views and the companion share: the keys it routes and the names of the
// suggestion kinds.
class WritingSuggestionPanel {
public:
    // A key the panel routes to the companion, from the keyboard or from a button of its views.
    class Key {
    public:
        enum class Case {
            accept,
            acceptSentence,
            acceptParagraph,
            dismiss,
            returnKey, // Return or keypad Enter outside the screen choice
            other,
            screenPage, // draft from the page without a continuation
            screenPosition, // move the marked place of the screen choice
            typed, // printable text typed without Control
        };

        // A case without a payload; the cases with one are made by the functions below.
        explicit Key(Case kind);
        // A move by this many lines and characters, each −1, 0 or +1.
        static Key screenPosition(qsizetype line, qsizetype character);
        static Key typed(const QString& text);

        Case kind() const { return kind_; }
        qsizetype line() const { return line_; }
        qsizetype character() const { return character_; }
        const QString& text() const { return text_; }

        // The panel's own keys: an auto-repeat of one reaches the app unless its first press was
        // taken, so a Tab held since before a suggestion appeared keeps typing tabs.
        bool isShortcut() const;

        bool operator==(const Key&) const = default;

    private:
        Case kind_;
        qsizetype line_ = 0;
        qsizetype character_ = 0;
        QString text_;
    };

    // The kind's name as the suggestion view shows it ("Draft").
    static QString title(WritingSuggestions::Kind kind);
    // The kind's name as a screen reader announces it ("Suggested draft").
    static QString spokenName(WritingSuggestions::Kind kind);
};
