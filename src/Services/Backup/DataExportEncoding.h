#pragma once

#include "Utilities/Json.h"

#include <QByteArray>
#include <QString>
#include <stdexcept>

// The bytes of an export file: pretty-printed UTF-8 JSON, keys sorted at every depth, "/" left
// unescaped, field names in snake case. The document must have been built while a
// `Json::ExportForm` lived, so its dates are text and the keys of its text-keyed maps are marked;
// those keys are written as stored.
namespace DataExportEncoding {

struct Error : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Throws `Error` for what JSON cannot hold: a number that is not finite, text that is not UTF-8.
QByteArray encode(const Json::json& document);

// "exportedAt" → "exported_at", "myURLProperty" → "my_url_property"; digits never start a word.
std::string snakeCase(const std::string& fieldName);

}
