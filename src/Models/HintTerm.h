#pragma once

#include <QString>
#include <QUuid>

// A learned term offered to the speech recogniser as vocabulary, with the learned item it came
// from so that correction following can tell whether the hint helped.
struct HintTerm {
    QUuid itemID;
    QString text;

    bool operator==(const HintTerm&) const = default;
};
