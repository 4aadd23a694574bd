#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <QUuid>

// One learned correction that matched a transcript, in the learned item's stored forms rather
// than the text as it stood in the transcript.
struct AppliedCorrection {
    QUuid itemID;
    QString heard;
    QString written;

    bool operator==(const AppliedCorrection&) const = default;
};

// Exactly these three keys, all required when read: a missing key, a wrong type or an
// identifier that is no UUID fails the record.
void to_json(Json::json& j, const AppliedCorrection& correction);
void from_json(const Json::json& j, AppliedCorrection& correction);
