#pragma once

// JSON for every document and wire format: nlohmann/json with adapters for the Qt value types,
// and the decoding helpers that make each document type a few declarative lines.

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QUrl>
#include <QUuid>
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

namespace Json {

// The standard hyphenated text of a UUID, in either case, and nothing else: no braces, no text
// around it. The all-zero UUID is a UUID like any other.
std::optional<QUuid> uuidFromText(const QString& text);

// Export files write dates as ISO 8601 text and mark each key of a map keyed by text, so that the
// export's field-name conversion can leave those keys as stored. Stored documents keep the default
// forms: the export form holds on this thread only while an `ExportForm` lives.
class ExportForm {
public:
    // Put before every key of a map keyed by text, and taken off again by the export.
    static constexpr char mapKeyMark = '\x01';

    ExportForm();
    ~ExportForm();
    ExportForm(const ExportForm&) = delete;
    ExportForm& operator=(const ExportForm&) = delete;

    static bool isActive();

private:
    bool previous_;
};

// ISO 8601 in UTC with whole seconds, the fraction cut off: 09:15:02.999 gives "…T09:15:02Z".
QString isoDateWholeSeconds(const QDateTime& date);

}

namespace nlohmann {

template <>
struct adl_serializer<QString> {
    static void to_json(json& j, const QString& value) { j = value.toStdString(); }
    static void from_json(const json& j, QString& value) { value = QString::fromStdString(j.get<std::string>()); }
};

// Canonical upper-case text without braces.
template <>
struct adl_serializer<QUuid> {
    static void to_json(json& j, const QUuid& value)
    {
        j = value.toString(QUuid::WithoutBraces).toUpper().toStdString();
    }
    static void from_json(const json& j, QUuid& value)
    {
        const auto uuid = Json::uuidFromText(QString::fromStdString(j.get<std::string>()));
        if (!uuid) {
            throw json::other_error::create(501, "not a universally unique identifier", &j);
        }
        value = *uuid;
    }
};

// Seconds since 1 January 2001 00:00:00 UTC, with fraction: the date form of Tarvik's documents.
template <>
struct adl_serializer<QDateTime> {
    static constexpr qint64 referenceDateMilliseconds = 978307200000;
    static void to_json(json& j, const QDateTime& value)
    {
        if (Json::ExportForm::isActive()) {
            j = Json::isoDateWholeSeconds(value);
            return;
        }
        j = static_cast<double>(value.toMSecsSinceEpoch() - referenceDateMilliseconds) / 1000.0;
    }
    // Refuses a Boolean, which the JSON library would take for a number, and a number of seconds
    // whose milliseconds since 1970 would not fit in 64 bits.
    static void from_json(const json& j, QDateTime& value)
    {
        if (!j.is_number() || std::fabs(j.get<double>()) > 9.0e15) {
            throw json::type_error::create(302, "a date is a number of seconds", &j);
        }
        const double seconds = j.get<double>();
        value = QDateTime::fromMSecsSinceEpoch(
            static_cast<qint64>(std::llround(seconds * 1000.0)) + referenceDateMilliseconds, Qt::UTC);
    }
};

template <>
struct adl_serializer<QUrl> {
    static void to_json(json& j, const QUrl& value) { j = value.toString(QUrl::FullyEncoded).toStdString(); }
    static void from_json(const json& j, QUrl& value)
    {
        value = QUrl(QString::fromStdString(j.get<std::string>()), QUrl::StrictMode);
        if (!value.isValid()) {
            throw json::other_error::create(501, "not a valid address", &j);
        }
    }
};

template <typename T>
struct adl_serializer<std::optional<T>> {
    static void to_json(json& j, const std::optional<T>& value)
    {
        if (value) {
            j = *value;
        } else {
            j = nullptr;
        }
    }
    static void from_json(const json& j, std::optional<T>& value)
    {
        if (j.is_null()) {
            value.reset();
        } else {
            value = j.get<T>();
        }
    }
};

}

namespace Json {

using nlohmann::json;

// The value as T, refusing what a strict reader would: the JSON library on its own turns a
// Boolean into a number, a fraction into an integer and an out-of-range number into garbage.
template <typename T>
T strictValue(const json& value)
{
    if constexpr (std::is_same_v<T, bool>) {
        if (!value.is_boolean()) {
            throw json::type_error::create(302, "not a Boolean", &value);
        }
    } else if constexpr (std::is_integral_v<T>) {
        const bool fits = value.is_number_unsigned()
            ? value.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<T>::max())
            : value.is_number_integer()
                && value.get<std::int64_t>() >= static_cast<std::int64_t>(std::numeric_limits<T>::min())
                && value.get<std::int64_t>() <= static_cast<std::int64_t>(std::numeric_limits<T>::max());
        if (!fits) {
            throw json::type_error::create(302, "not a whole number in range", &value);
        }
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!value.is_number()) {
            throw json::type_error::create(302, "not a number", &value);
        }
    }
    return value.get<T>();
}

// A field that may be absent or null: nothing then. A present value of the wrong type throws,
// failing the enclosing record, as a strict reader should.
template <typename T>
std::optional<T> optionalField(const json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return std::nullopt;
    }
    return strictValue<T>(*found);
}

// A field with a default for when it is absent or null; a present value of the wrong type throws.
template <typename T>
T field(const json& object, const char* key, T fallback)
{
    auto value = optionalField<T>(object, key);
    return value ? std::move(*value) : std::move(fallback);
}

// The elements of an array that can be read; an element that cannot is dropped rather than
// failing the whole document.
template <typename T>
std::vector<T> lossyElements(const json& array)
{
    std::vector<T> elements;
    if (!array.is_array()) {
        return elements;
    }
    elements.reserve(array.size());
    for (const auto& element : array) {
        try {
            elements.push_back(element.template get<T>());
        } catch (const json::exception&) {
        }
    }
    return elements;
}

// An array field read element by element; absent or null gives an empty list, a value that is
// not an array throws.
template <typename T>
std::vector<T> lossyArray(const json& object, const char* key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null()) {
        return {};
    }
    if (!found->is_array()) {
        throw json::type_error::create(302, std::string("\"") + key + "\" is not an array", &*found);
    }
    return lossyElements<T>(*found);
}

// Writes the value under the key only when there is one, so an absent optional is left out
// rather than written as null.
template <typename T>
void setIfPresent(json& object, const char* key, const std::optional<T>& value)
{
    if (value) {
        object[key] = *value;
    }
}

// Deeper documents are refused: reading, comparing and writing a value walk it recursively, and
// bytes from outside could otherwise nest deep enough to overflow the stack.
inline constexpr int maximumNesting = 512;

// Nothing when the bytes are not JSON or nest arrays and objects deeper than maximumNesting.
std::optional<json> parse(const QByteArray& bytes);

// Compact, with the keys of every object sorted.
QByteArray dump(const json& value);

// ISO 8601 in UTC with milliseconds, for export files and wire formats that want text dates.
QString isoDate(const QDateTime& date);
std::optional<QDateTime> parseIsoDate(const QString& text);

}
