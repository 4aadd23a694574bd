#include "Models/StyleContext.h"

#include <array>

namespace {

constexpr std::array<StyleContext::Level, 3> allLevels {
    StyleContext::Level::all,
    StyleContext::Level::surface,
    StyleContext::Level::person,
};

}

size_t qHash(const StyleContext& context, size_t seed)
{
    // A marker before each optional member keeps an absent member apart from any present one.
    seed = qHashMulti(seed, toRaw(context.level), context.surface.has_value());
    if (context.surface) {
        seed = qHashMulti(seed, toRaw(*context.surface));
    }
    seed = qHashMulti(seed, context.person.has_value());
    if (context.person) {
        seed = qHashMulti(seed, *context.person);
    }
    return seed;
}

QString toRaw(StyleContext::Level level)
{
    switch (level) {
    case StyleContext::Level::all: return QStringLiteral("all");
    case StyleContext::Level::surface: return QStringLiteral("surface");
    case StyleContext::Level::person: return QStringLiteral("person");
    }
    return {};
}

template <>
std::optional<StyleContext::Level> fromRaw<StyleContext::Level>(const QString& raw)
{
    return firstWithRaw<StyleContext::Level>(raw, allLevels);
}

void to_json(Json::json& j, StyleContext::Level level)
{
    rawToJson(j, level);
}

void from_json(const Json::json& j, StyleContext::Level& level)
{
    rawFromJson(j, level);
}

void to_json(Json::json& j, const StyleContext& context)
{
    j = Json::json {{"level", context.level}};
    if (context.surface) {
        j["surface"] = *context.surface;
    }
    if (context.person) {
        j["person"] = *context.person;
    }
}

void from_json(const Json::json& j, StyleContext& context)
{
    context.level = j.at("level").get<StyleContext::Level>();
    context.surface = Json::optionalField<InterfaceSurface>(j, "surface");
    context.person = Json::optionalField<QString>(j, "person");
}
