#pragma once

#include "Utilities/Json.h"

#include <optional>
#include <vector>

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

// An array field read element by element, dropping the elements that cannot be read; absent, null
// or anything but an array reads as an empty list.
template <typename T>
std::vector<T> lenientList(const json& object, const char* key)
{
    const auto found = object.find(key);
    return found == object.end() ? std::vector<T>() : lossyElements<T>(*found);
}

// A member read whole by `read`, or T's default when it is absent, null or cannot be read, so a
// record can keep its other members when one of them is spoilt.
template <typename T, typename Read>
T lenientMember(const json& object, const char* key, Read read)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return T {};
    }
    try {
        return read(*found);
    } catch (const json::exception&) {
        return T {};
    }
}
}
