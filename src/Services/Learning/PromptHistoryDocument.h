#pragma once

#include "Services/Learning/PromptRevision.h"
#include "Utilities/Json.h"

#include <vector>

// The prompt-history file. Read strictly: one revision that cannot be read makes the whole
// document unreadable, so its owner sets the file aside rather than dropping a version the user
// may want back.
struct PromptHistoryDocument {
    static constexpr qint64 currentVersion = 1;

    qint64 version = currentVersion;
    // Oldest added first.
    std::vector<PromptRevision> revisions;

    bool operator==(const PromptHistoryDocument&) const = default;
};

// Both keys are required when read.
void to_json(Json::json& j, const PromptHistoryDocument& document);
void from_json(const Json::json& j, PromptHistoryDocument& document);
