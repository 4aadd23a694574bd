#pragma once

#include "Utilities/Json.h"

#include <QString>

// The body of "DELETE" "/api/delete".
struct OllamaDeleteRequest {
    QString name;
};

inline void to_json(Json::json& j, const OllamaDeleteRequest& request)
{
    j = Json::json {{"name", request.name}};
}
