#pragma once

#include "Utilities/Json.h"

#include <QString>

// The body of "POST" "/api/generate" that releases a model: no prompt, and a keep-alive of
// the number 0, which tells the server to drop the model from memory at once.
struct OllamaUnloadRequest {
    QString model;
    bool stream = false;
    int keepAlive = 0; // a number here, unlike the chat request's text
};

inline void to_json(Json::json& j, const OllamaUnloadRequest& request)
{
    j = Json::json {{"model", request.model}, {"stream", request.stream}, {"keep_alive", request.keepAlive}};
}
