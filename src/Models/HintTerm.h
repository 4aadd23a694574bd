#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <QUuid>

// A learned term offered to the speech recogniser as vocabulary, with the learned item it came
// from so that correction following can tell whether the hint helped.
struct HintTerm {
    QUuid itemID;
    QString text;

    bool operator==(const HintTerm&) const = default;
};

// Exactly these two keys, both required when read: a missing key, a wrong type or an identifier
// that is no UUID fails the record.
void to_json(Json::json& j, const HintTerm& term);
void from_json(const Json::json& j, HintTerm& term);
