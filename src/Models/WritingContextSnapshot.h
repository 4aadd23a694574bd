#pragma once

#include "Models/MessageRecipients.h"

#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

// What was read around the field for one dictation; it travels with that dictation in memory.
// Every length and cut here counts user-visible characters.
struct WritingContextSnapshot {
    QUuid sessionID;
    QString beforeCursor;
    QString afterCursor;
    QString nearbyText; // other visible text near the field
    QString windowTitle;
    MessageRecipients recipients;

    // No text around the cursor and none nearby; the window title and recipients do not count.
    bool isEmpty() const;

    // The end of the text before the cursor, the start of the text after it and the end of the
    // nearby text, joined by blanks; nothing when all are empty.
    std::optional<QString> whisperPrompt() const;

    // The context excerpt for a rewrite request within about `maximumCharacters`: window and
    // recipient lines, then the before, after and nearby sections sharing what is left. Empty
    // when there is no section or the budget is 100 or less. The header lines are never
    // shortened, so very long ones can exceed the budget while the sections get nothing.
    QString refinementReference(qsizetype maximumCharacters) const;

    // A fair split of `total` among texts of the given lengths: shorter texts are taken whole and
    // what they leave goes to the longer ones. In the order of the lengths; never more than the
    // total altogether, and nothing for a negative total.
    static std::vector<qsizetype> share(qsizetype total, const std::vector<qsizetype>& lengths);

    bool operator==(const WritingContextSnapshot&) const = default;
};
