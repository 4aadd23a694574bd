#pragma once

#include "Utilities/DefaultsStore.h"
#include "Utilities/Json.h"
#include "Utilities/PrivateJSONFile.h"

#include <QString>
#include <optional>

// Settings records kept as the bytes of one JSON value under a key of the defaults store.
namespace DefaultsRecord {

// Nothing when no bytes are stored under the key or they do not decode as a T; the stored
// bytes are left as they are either way.
template <typename T>
std::optional<T> read(const DefaultsStore& defaults, const QString& key)
{
    const auto bytes = defaults.dataValue(key);
    if (!bytes) {
        return std::nullopt;
    }
    const auto document = Json::parse(*bytes);
    if (!document) {
        return std::nullopt;
    }
    try {
        return document->template get<T>();
    } catch (const Json::json::exception&) {
        return std::nullopt;
    }
}

// Replaces what the key holds; a record that cannot be encoded stores nothing.
template <typename T>
void write(const T& record, DefaultsStore& defaults, const QString& key)
{
    if (const auto bytes = PrivateJSONFile::encode(record)) {
        defaults.setValue(key, *bytes);
    }
}

}
