#include "Services/Learning/PromptRevisionTarget.h"

namespace {

constexpr const char* defaultInstructionKey = "defaultInstruction";
constexpr const char* appInstructionKey = "appInstruction";
constexpr const char* learnedStyleKey = "learnedStyle";

// A case's payload is always an object, even when it carries nothing.
const Json::json& payload(const Json::json& j, const char* key)
{
    const Json::json& value = j.at(key);
    if (!value.is_object()) {
        throw Json::json::type_error::create(302, std::string("\"") + key + "\" is not an object", &value);
    }
    return value;
}

}

size_t qHash(const PromptRevisionTarget& target, size_t seed)
{
    seed = qHashMulti(seed, target.value.index());
    if (const auto* app = target.app()) {
        return qHashMulti(seed, app->bundleIdentifier);
    }
    if (const auto* learned = target.learned()) {
        return qHash(learned->scope, seed);
    }
    return seed;
}

void to_json(Json::json& j, const PromptRevisionTarget& target)
{
    if (const auto* app = target.app()) {
        j = Json::json {{appInstructionKey, {{"bundleIdentifier", app->bundleIdentifier}}}};
    } else if (const auto* learned = target.learned()) {
        j = Json::json {{learnedStyleKey, {{"_0", learned->scope}}}};
    } else {
        j = Json::json {{defaultInstructionKey, Json::json::object()}};
    }
}

void from_json(const Json::json& j, PromptRevisionTarget& target)
{
    const bool isObject = j.is_object();
    const int cases = isObject
        ? int(j.contains(defaultInstructionKey)) + int(j.contains(appInstructionKey)) + int(j.contains(learnedStyleKey))
        : 0;
    if (cases != 1) {
        throw Json::json::other_error::create(501, "Invalid number of keys found, expected one.", &j);
    }
    if (j.contains(appInstructionKey)) {
        target = PromptRevisionTarget::appInstruction(
            Json::strictValue<QString>(payload(j, appInstructionKey).at("bundleIdentifier")));
    } else if (j.contains(learnedStyleKey)) {
        target = PromptRevisionTarget::learnedStyle(payload(j, learnedStyleKey).at("_0").get<LearningScope>());
    } else {
        payload(j, defaultInstructionKey);
        target = PromptRevisionTarget::defaultInstruction();
    }
}
