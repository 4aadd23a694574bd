#include "Services/Backup/DataExportEncoding.h"

#include <cctype>
#include <cmath>

namespace DataExportEncoding {

namespace {

bool isUpper(char character)
{
    return std::isupper(static_cast<unsigned char>(character)) != 0;
}

bool isLower(char character)
{
    return std::islower(static_cast<unsigned char>(character)) != 0;
}

std::string exportKey(const std::string& key)
{
    if (!key.empty() && key.front() == Json::ExportForm::mapKeyMark) {
        return key.substr(1);
    }
    return snakeCase(key);
}

Json::json exportForm(const Json::json& value)
{
    if (value.is_object()) {
        Json::json object = Json::json::object();
        for (const auto& [key, member] : value.items()) {
            object[exportKey(key)] = exportForm(member);
        }
        return object;
    }
    if (value.is_array()) {
        Json::json array = Json::json::array();
        for (const auto& element : value) {
            array.push_back(exportForm(element));
        }
        return array;
    }
    if (value.is_number_float() && !std::isfinite(value.get<double>())) {
        throw Error("The document holds a number that is not finite, which a JSON file cannot hold.");
    }
    return value;
}

}

std::string snakeCase(const std::string& fieldName)
{
    std::string result;
    result.reserve(fieldName.size() + 4);
    for (std::size_t index = 0; index < fieldName.size(); ++index) {
        const char character = fieldName[index];
        if (index > 0 && isUpper(character)) {
            const bool afterUpper = isUpper(fieldName[index - 1]);
            const bool beforeLower = index + 1 < fieldName.size() && isLower(fieldName[index + 1]);
            // A run of capitals is one word; its last capital starts the next word when a
            // lower-case letter follows.
            if (!afterUpper || beforeLower) {
                result.push_back('_');
            }
        }
        result.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(character))));
    }
    return result;
}

QByteArray encode(const Json::json& document)
{
    try {
        return QByteArray::fromStdString(exportForm(document).dump(2, ' ', false, Json::json::error_handler_t::strict));
    } catch (const Json::json::exception& failure) {
        throw Error(failure.what());
    }
}

}
