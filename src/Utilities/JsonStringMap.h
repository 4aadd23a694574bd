#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <map>

namespace Json {

// A map keyed by text as a JSON object whose member names are the keys.
template <typename T>
json stringMap(const std::map<QString, T>& map)
{
    json object = json::object();
    const std::string mark = ExportForm::isActive() ? std::string(1, ExportForm::mapKeyMark) : std::string();
    for (const auto& [key, value] : map) {
        object[mark + key.toStdString()] = value;
    }
    return object;
}

// The map a JSON object holds. A value that is no object, or a member that cannot be read as T,
// throws: the map is read whole or not at all.
template <typename T>
std::map<QString, T> stringMapValue(const json& object)
{
    if (!object.is_object()) {
        throw json::type_error::create(302, "not an object", &object);
    }
    std::map<QString, T> map;
    for (const auto& [key, value] : object.items()) {
        map.emplace(QString::fromStdString(key), strictValue<T>(value));
    }
    return map;
}

}
