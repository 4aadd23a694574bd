#pragma once

#include "Models/StyleProfile.h"
#include "Services/Learning/PromptRevisionSource.h"
#include "Services/Learning/PromptRevisionTarget.h"
#include "Utilities/Json.h"

#include <QDateTime>
#include <QString>
#include <QUuid>
#include <optional>
#include <vector>

// One kept version of a rewriting instruction or of a learned style. Lists identify a revision
// by its id; two revisions are equal when every field is.
struct PromptRevision {
    QUuid id;
    PromptRevisionTarget target;
    QDateTime date;
    QString text; // may be empty
    PromptRevisionSource source = PromptRevisionSource::saved;
    std::optional<QString> applicationName = std::nullopt; // app instructions only
    std::optional<StyleProfile> profile = std::nullopt; // learned styles only
    // Learned styles only. An empty list is not the same as none: restoring a learned style
    // with an empty guide clears the guide, restoring one without a guide leaves it alone.
    std::optional<std::vector<QString>> guide = std::nullopt;

    bool operator==(const PromptRevision&) const = default;
};

// Read strictly: id, target, date, text and source are required, and a present optional key of
// the wrong form fails the revision. Absent optionals are left out when written; null reads as
// absent.
void to_json(Json::json& j, const PromptRevision& revision);
void from_json(const Json::json& j, PromptRevision& revision);
