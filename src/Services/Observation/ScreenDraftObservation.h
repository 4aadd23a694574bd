#pragma once

#include <QUuid>

// A reading of an editor's window taken off the screen, which a screen draft is written for and
// pasted back into: the reading's id and the process whose window it read.
struct ScreenDraftObservation {
    QUuid id;
    qint64 pid = 0;

    bool operator==(const ScreenDraftObservation&) const = default;
};
