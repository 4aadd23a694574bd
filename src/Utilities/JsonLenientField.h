#pragma once

#include "Utilities/Json.h"

#include <optional>

namespace Json {

// A field read leniently: nothing when it is absent, null or unreadable, so that one bad member
// costs only itself and never the enclosing record.
template <typename T>
std::optional<T> lenientField(const json& object, const char* key)
{
    try {
        return optionalField<T>(object, key);
    } catch (const json::exception&) {
        return std::nullopt;
    }
}

}
