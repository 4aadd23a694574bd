#pragma once

#include "Utilities/Json.h"

#include <QDateTime>

namespace Json {

// A stored date, seconds since 2001, read strictly: the JSON library on its own would take a
// Boolean for a number.
inline QDateTime strictDate(const json& value)
{
    if (!value.is_number()) {
        throw json::type_error::create(302, "a date is a number of seconds", &value);
    }
    return value.get<QDateTime>();
}

}
