#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <initializer_list>
#include <optional>

// Enumerations stored by a raw text value. Each such type gives its toRaw overload and
// specializes fromRaw<Type> next to it, usually as firstWithRaw over its cases; its JSON form
// is then the raw value, through rawToJson and rawFromJson.
template <typename Enum>
std::optional<Enum> fromRaw(const QString& raw);

// The case whose raw value is exactly the text (case-sensitive); nothing for any other text.
template <typename Enum, typename Cases = std::initializer_list<Enum>>
std::optional<Enum> firstWithRaw(const QString& raw, const Cases& cases)
{
    for (const Enum value : cases) {
        if (toRaw(value) == raw) {
            return value;
        }
    }
    return std::nullopt;
}

template <typename Enum>
void rawToJson(Json::json& j, Enum value)
{
    j = toRaw(value);
}

// An unknown raw value fails the enclosing record.
template <typename Enum>
void rawFromJson(const Json::json& j, Enum& value)
{
    const auto known = fromRaw<Enum>(Json::strictValue<QString>(j));
    if (!known) {
        throw Json::json::other_error::create(501, "unknown value " + j.dump(), &j);
    }
    value = *known;
}
