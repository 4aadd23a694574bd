#pragma once

#include "Services/Fields/WritingField.h"
#include "Services/Learning/CorrectionPlace.h"
#include "Services/Learning/CorrectionSpan.h"
#include "Utilities/SerialQueue.h"

#include <QDateTime>
#include <memory>
#include <optional>
#include <vector>

// One followed field of one app, with the dictations pasted into it. Sessions and spans are told
// apart by identity, so both live behind shared pointers; all of it is touched only on the
// correction-following queue.
struct CorrectionSession {
    using SpanPointer = std::shared_ptr<CorrectionSpan>;

    qint64 pid = 0;
    // Set once the paste is found; replaced by the app's focused field when that is the same field
    // or took over at the same place.
    WritingFieldPointer field;
    // Found and followed, oldest first.
    std::vector<SpanPointer> spans;
    // A new paste not found in the field yet.
    SpanPointer pending;
    // While another dictation records.
    bool isPaused = false;
    // The next look; at most one.
    std::shared_ptr<SerialQueue::Delayed> timer;
    QDateTime lastRead = distantPast();
    // The user's latest key press as it was known at that reading.
    QDateTime keyAtLastRead = distantPast();
    // The input revision at that reading, or when the paste was found.
    quint64 inputAtLastRead = 0;
    std::optional<CorrectionPlace> place;

    explicit CorrectionSession(qint64 processIdentifier)
        : pid(processIdentifier)
    {
    }

    // Whether the session reads its field's screen: the pending span's choice while one is
    // looked for, else the oldest span's.
    bool readsScreen() const;
    // A text input that holds no secret and takes typing; a terminal that says it does not is
    // still followed through its screen.
    bool mayFollow(const WritingField& candidate) const;
    void cancelTimer();

    static QDateTime distantPast();
};

using CorrectionSessionPointer = std::shared_ptr<CorrectionSession>;
