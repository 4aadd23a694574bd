#pragma once

#include "Services/Companion/WritingSuggestionPanelKey.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Views/Overlays/SuggestionAction.h"

#include <QList>
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

// What the suggestion panel shows while a suggestion is up: the text, at most two short notes
// above it, and the key buttons, each of which does what its key does. Drawn by
// WritingSuggestionCard.qml; the panel makes one for every suggestion it shows. Main thread only.
class WritingSuggestionView : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString text READ shownText CONSTANT)
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QString continuationHint READ continuationHint CONSTANT)
    Q_PROPERTY(QString screenNote READ screenNote CONSTANT)
    Q_PROPERTY(QVariantList buttons READ buttons CONSTANT)

public:
    using Key = WritingSuggestionPanelKey;

    // What is offered besides taking the whole text.
    struct Parts {
        Parts(const QString& text, WritingSuggestions::Kind kind, bool allowsPartialAcceptance,
              bool usesCurrentSelection, std::optional<QString> continuationHint);

        // A part's key is offered only when taking that part would leave more to take.
        bool sentences = false;
        bool paragraphs = false;
        // Taking it replaces the selected text.
        bool replaces = false;
        // Taking it pastes at whatever cursor or selection the app then has: the field is known
        // only from the screen.
        bool usesCurrentSelection = false;
        // Where a screen draft continues, shown above the text.
        std::optional<QString> continuationHint;

        // What a screen reader says after the suggestion: the keys the buttons name.
        QString spokenHint() const;

        bool operator==(const Parts&) const = default;
    };

    WritingSuggestionView(QString text, WritingSuggestions::Kind kind, Parts parts,
                          std::function<void(const Key&)> onAction, QObject* parent = nullptr);

    // The text without white space and line breaks at either end; what is taken is the text as
    // given.
    QString shownText() const;
    QString title() const { return title(kind_); }
    // Empty when there is none.
    QString continuationHint() const { return parts_.continuationHint.value_or(QString()); }
    // The note on a suggestion made from text on screen; empty for others.
    QString screenNote() const;
    QList<SuggestionAction> actions() const;
    QVariantList buttons() const { return variantList(actions()); }

    // The sentence both views show where a selection cannot be rewritten.
    static QString rewriteUnsupported();
    // The kind's name as the view shows it ("Draft").
    static QString title(WritingSuggestions::Kind kind);
    // The kind's name as a screen reader announces it ("Suggested draft").
    static QString spokenName(WritingSuggestions::Kind kind);

    // Clicks the button at that index of `actions`.
    Q_INVOKABLE void perform(int index);

private:
    SuggestionAction action(Key::Case key, const QString& shortcut, const QString& caption, const QString& label) const;

    QString text_;
    WritingSuggestions::Kind kind_;
    Parts parts_;
    std::function<void(const Key&)> onAction_;
};
