#pragma once

#include "Models/DictationRecord.h"
#include "Services/Learning/CorrectionTracker.h"

#include <QDateTime>
#include <optional>

// One pasted dictation being followed in its field.
struct CorrectionSpan {
    // The span keeps its own copy.
    DictationRecord record;
    // The ten-minute limit counts from here.
    QDateTime started;
    CorrectionTracker tracker;
    // Looks made while finding the paste.
    int attempts = 0;
    // Followed in the screen text grid of its window instead of in a text window around the paste.
    bool readsScreen = false;
    // The start of the part of a very long terminal text that screen readings use, fixed by the
    // first of them.
    std::optional<qsizetype> screenStart;

    CorrectionSpan(DictationRecord record, QDateTime started);

    // In these kinds of field emptying the field counts as sending it.
    static bool clearingSends(InterfaceSurface surface);
};
