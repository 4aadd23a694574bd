#pragma once

#include <QString>
#include <QtGlobal>

// A key the suggestion panel routes to the companion, from the keyboard or from a button of its
// views. Its own header, so that key routing needs none of the panel.
class WritingSuggestionPanelKey {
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
        typed, // printable text typed without Control, Alt or Super
    };

    // A case without a payload; the cases with one are made by the functions below.
    explicit WritingSuggestionPanelKey(Case kind);
    // A move by this many lines and characters, each −1, 0 or +1.
    static WritingSuggestionPanelKey screenPosition(qsizetype line, qsizetype character);
    static WritingSuggestionPanelKey typed(const QString& text);

    Case kind() const { return kind_; }
    qsizetype line() const { return line_; }
    qsizetype character() const { return character_; }
    const QString& text() const { return text_; }

    // The panel's own keys: an auto-repeat of one reaches the app unless its first press was
    // taken, so a Tab held since before a suggestion appeared keeps typing tabs.
    bool isShortcut() const;

    bool operator==(const WritingSuggestionPanelKey&) const = default;

private:
    Case kind_;
    qsizetype line_ = 0;
    qsizetype character_ = 0;
    QString text_;
};
