#pragma once

#include "Models/DictationFollowing.h"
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

    // Settles a kind of field that was not confirmed yet, once, when the field is first seen: a
    // terminal is read through its screen from then on, and chat and single-line fields send by
    // clearing. A span never stops reading a screen it reads.
    void resolveSurface(InterfaceSurface surface);
    // Why following ended when a reading lost the span with this final text: an emptied field was
    // sent, a span with nothing kept was removed, anything else was changed beyond recognition. A
    // screen whose span is gone but kept a text was sent.
    DictationFollowing endingReason(std::optional<qsizetype> count, const std::optional<QString>& finalText) const;

    // In these kinds of field emptying the field counts as sending it.
    static bool clearingSends(InterfaceSurface surface);
};
