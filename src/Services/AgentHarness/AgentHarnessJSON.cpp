#include "Services/AgentHarness/AgentHarnessJSON.h"

#include <cmath>
#include <ranges>
#include <unicode/normalizer2.h>
#include <unicode/unistr.h>

namespace {

using Json::json;

// Truncation keeps it and it lies within [-2^63, 2^63); infinities and NaN fail.
std::optional<std::int64_t> integral(double value)
{
    if (std::trunc(value) != value || !(value > -9.223372036854778e18) || !(value < 9.223372036854776e18)) {
        return std::nullopt;
    }
    return static_cast<std::int64_t>(value);
}

bool containsNonFiniteNumber(const json& value)
{
    if (value.is_number_float()) {
        return !std::isfinite(value.get<double>());
    }
    if (value.is_structured()) {
        return std::ranges::any_of(value, containsNonFiniteNumber);
    }
    return false;
}

bool canonicallyEqual(const std::string& a, const std::string& b)
{
    if (a == b) {
        return true;
    }
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* composition = icu::Normalizer2::getNFCInstance(status);
    if (U_FAILURE(status)) {
        return false;
    }
    const icu::UnicodeString first = composition->normalize(icu::UnicodeString::fromUTF8(a), status);
    const icu::UnicodeString second = composition->normalize(icu::UnicodeString::fromUTF8(b), status);
    return U_SUCCESS(status) && first == second;
}

bool equal(const json& a, const json& b)
{
    if (a.type() != b.type()) {
        return false;
    }
    switch (a.type()) {
    case json::value_t::string:
        return canonicallyEqual(a.get_ref<const std::string&>(), b.get_ref<const std::string&>());
    case json::value_t::number_float: return a.get<double>() == b.get<double>();
    case json::value_t::array:
        return a.size() == b.size()
            && std::ranges::equal(a, b, [](const json& x, const json& y) { return equal(x, y); });
    case json::value_t::object:
        return a.size() == b.size() && std::ranges::all_of(a.items(), [&](const auto& member) {
                   const auto other = b.find(member.key());
                   return other != b.end() && equal(member.value(), *other);
               });
    default: return a == b;
    }
}

}

AgentHarnessJSON AgentHarnessJSON::array(const std::vector<AgentHarnessJSON>& elements)
{
    json value = json::array();
    for (const auto& element : elements) {
        value.push_back(element.value_);
    }
    return AgentHarnessJSON(std::move(value));
}

AgentHarnessJSON AgentHarnessJSON::object(std::initializer_list<std::pair<std::string, AgentHarnessJSON>> members)
{
    json value = json::object();
    for (const auto& [key, member] : members) {
        value[key] = member.value_;
    }
    return AgentHarnessJSON(std::move(value));
}

std::optional<AgentHarnessJSON> AgentHarnessJSON::fromData(const QByteArray& data)
{
    const std::optional<json> value = Json::parse(data);
    return value ? fromJson(*value) : std::nullopt;
}

std::optional<AgentHarnessJSON> AgentHarnessJSON::fromJson(const json& value)
{
    switch (value.type()) {
    case json::value_t::null:
    case json::value_t::boolean:
    case json::value_t::string:
    case json::value_t::number_float: return AgentHarnessJSON(value);
    case json::value_t::number_integer: return AgentHarnessJSON(static_cast<double>(value.get<std::int64_t>()));
    case json::value_t::number_unsigned: return AgentHarnessJSON(static_cast<double>(value.get<std::uint64_t>()));
    case json::value_t::array: {
        json elements = json::array();
        for (const json& element : value) {
            auto converted = fromJson(element);
            if (!converted) {
                return std::nullopt;
            }
            elements.push_back(std::move(converted->value_));
        }
        return AgentHarnessJSON(std::move(elements));
    }
    case json::value_t::object: {
        json members = json::object();
        for (const auto& [key, member] : value.items()) {
            auto converted = fromJson(member);
            if (!converted) {
                return std::nullopt;
            }
            members[key] = std::move(converted->value_);
        }
        return AgentHarnessJSON(std::move(members));
    }
    default: return std::nullopt;
    }
}

json AgentHarnessJSON::toJson() const
{
    switch (kind()) {
    case Kind::number: {
        const auto whole = integral(value_.get<double>());
        return whole ? json(*whole) : value_;
    }
    case Kind::array: {
        json elements = json::array();
        for (const json& element : value_) {
            elements.push_back(AgentHarnessJSON(element).toJson());
        }
        return elements;
    }
    case Kind::object: {
        json members = json::object();
        for (const auto& [key, member] : value_.items()) {
            members[key] = AgentHarnessJSON(member).toJson();
        }
        return members;
    }
    default: return value_;
    }
}

std::optional<QByteArray> AgentHarnessJSON::serialized() const
{
    if (containsNonFiniteNumber(value_)) {
        return std::nullopt;
    }
    try {
        return QByteArray::fromStdString(toJson().dump());
    } catch (const json::type_error&) {
        return std::nullopt; // text that is not UTF-8
    }
}

AgentHarnessJSON::Kind AgentHarnessJSON::kind() const
{
    switch (value_.type()) {
    case json::value_t::boolean: return Kind::boolean;
    case json::value_t::number_float: return Kind::number;
    case json::value_t::string: return Kind::string;
    case json::value_t::array: return Kind::array;
    case json::value_t::object: return Kind::object;
    default: return Kind::null;
    }
}

std::optional<QString> AgentHarnessJSON::stringValue() const
{
    if (!value_.is_string()) {
        return std::nullopt;
    }
    return QString::fromStdString(value_.get_ref<const std::string&>());
}

std::optional<std::int64_t> AgentHarnessJSON::intValue() const
{
    return value_.is_number_float() ? integral(value_.get<double>()) : std::nullopt;
}

std::optional<std::vector<AgentHarnessJSON>> AgentHarnessJSON::arrayValue() const
{
    if (!value_.is_array()) {
        return std::nullopt;
    }
    std::vector<AgentHarnessJSON> elements;
    elements.reserve(value_.size());
    for (const json& element : value_) {
        elements.push_back(AgentHarnessJSON(element));
    }
    return elements;
}

std::optional<AgentHarnessJSON> AgentHarnessJSON::operator[](const std::string& key) const
{
    if (!value_.is_object()) {
        return std::nullopt;
    }
    const auto found = value_.find(key);
    if (found == value_.end()) {
        return std::nullopt;
    }
    return AgentHarnessJSON(*found);
}

bool AgentHarnessJSON::operator==(const AgentHarnessJSON& other) const
{
    return equal(value_, other.value_);
}
