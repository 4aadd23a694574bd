#pragma once

#include "Services/LLMPostProcessingError.h"
#include "Utilities/Json.h"

#include <QByteArray>

// A reply body read as the reply type; anything that is not one JSON text of that shape, an
// empty body included, is invalidResponse. The reader's own error is dropped: the user can do
// nothing with it.
template <typename Reply>
Reply decodedReply(const QByteArray& bytes)
{
    const auto document = Json::parse(bytes);
    if (!document) {
        throw LLMPostProcessingError(LLMPostProcessingError::Case::invalidResponse);
    }
    try {
        return document->get<Reply>();
    } catch (const Json::json::exception&) {
        throw LLMPostProcessingError(LLMPostProcessingError::Case::invalidResponse);
    }
}
