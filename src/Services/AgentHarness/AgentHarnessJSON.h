#pragma once

#include "Utilities/Json.h"

#include <QByteArray>
#include <QString>
#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

// The one JSON value of the agent protocol. Numbers are always doubles (an integer only comes
// out through intValue or on the wire), booleans never count as numbers, and a bare scalar is a
// whole document both ways.
class AgentHarnessJSON {
public:
    enum class Kind { boolean, number, string, array, object, null };

    AgentHarnessJSON()
        : value_(nullptr)
    {
    }
    AgentHarnessJSON(std::nullptr_t)
        : value_(nullptr)
    {
    }
    AgentHarnessJSON(bool value)
        : value_(value)
    {
    }
    AgentHarnessJSON(double value)
        : value_(value)
    {
    }
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) AgentHarnessJSON(Integer value)
        : value_(static_cast<double>(value))
    {
    }
    AgentHarnessJSON(const char* text)
        : value_(text)
    {
    }
    AgentHarnessJSON(std::string text)
        : value_(std::move(text))
    {
    }
    AgentHarnessJSON(const QString& text)
        : value_(text.toStdString())
    {
    }

    static AgentHarnessJSON array(const std::vector<AgentHarnessJSON>& elements);
    // A later entry under a repeated key replaces the earlier one.
    static AgentHarnessJSON object(std::initializer_list<std::pair<std::string, AgentHarnessJSON>> members);

    // Nothing for bytes that are not one JSON value.
    static std::optional<AgentHarnessJSON> fromData(const QByteArray& data);
    // Nothing for a discarded or binary value; every number becomes a double.
    static std::optional<AgentHarnessJSON> fromJson(const Json::json& value);
    // Integral numbers in the 64-bit range become integers, so 1 is written as 1, not 1.0.
    Json::json toJson() const;
    // Compact, slashes unescaped, no line feed. Nothing for a non-finite number or text that is
    // not UTF-8, which the writer would turn into something else or refuse.
    std::optional<QByteArray> serialized() const;

    Kind kind() const;
    std::optional<QString> stringValue() const;
    std::optional<std::int64_t> intValue() const;
    std::optional<std::vector<AgentHarnessJSON>> arrayValue() const;
    bool isNull() const { return value_.is_null(); }
    // The value under the key of an object; JSON null there is present. Nothing for other kinds.
    std::optional<AgentHarnessJSON> operator[](const std::string& key) const;

    // Text compares by canonical equivalence; values of different kinds are never equal.
    bool operator==(const AgentHarnessJSON& other) const;

private:
    explicit AgentHarnessJSON(Json::json value)
        : value_(std::move(value))
    {
    }

    Json::json value_; // numbers held as doubles only
};
