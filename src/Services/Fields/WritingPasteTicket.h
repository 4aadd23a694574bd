#pragma once

#include "Models/TextRange.h"
#include "Services/Fields/WritingField.h"

#include <QString>

// What a pending paste of accepted text is meant for: the field and how it stood when the text
// was offered. Tested just before the paste, so text offered for one state of a field never lands
// in another.
struct WritingPasteTicket {
    WritingFieldPointer target;
    // The input-activity revision when the text was offered; every key press or click changes it.
    quint64 revision = 0;
    TextRange selection;
    qsizetype count = 0;
    // A stretch of the field's text and what it read then; an empty range stands for an empty text.
    TextRange anchorRange;
    QString anchor;

    // Whether the paste may go ahead into `field`, given the current input-activity revision and
    // whether input activity is being watched at all (without watching, nothing vouches that the
    // user left the field alone).
    bool matches(const WritingField& field, quint64 currentRevision, bool watchesInput) const;
};
