#pragma once

#include "Utilities/Json.h"

// Whether the stored JSON reads as a T; for tables of readable and unreadable forms.
template <typename T>
bool reads(const Json::json& stored)
{
    try {
        (void)stored.get<T>();
        return true;
    } catch (const Json::json::exception&) {
        return false;
    }
}
