#pragma once

#include "Utilities/Json.h"

#include <QString>

// The body of "POST" "/api/pull": the server answers once, when the model is on disk.
struct OllamaPullRequest {
    QString name;
    bool stream = false;
};

inline void to_json(Json::json& j, const OllamaPullRequest& request)
{
    j = Json::json {{"name", request.name}, {"stream", request.stream}};
}
