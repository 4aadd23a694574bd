#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/RawValue.h"
#include "Utilities/Json.h"

#include <QHash>
#include <QString>
#include <optional>

// The place a level of measured style counts: all writing, one kind of field, or one person.
struct StyleContext {
    // Stored by its case name.
    enum class Level {
        all,
        surface,
        person,
    };

    Level level = Level::all;
    // The kind of field of a surface level; absent for the others.
    std::optional<InterfaceSurface> surface;
    // The person key of a person level; absent for the others.
    std::optional<QString> person;

    static StyleContext all() { return {}; }
    static StyleContext ofSurface(InterfaceSurface surface) { return {Level::surface, surface, std::nullopt}; }
    static StyleContext ofPerson(const QString& key) { return {Level::person, std::nullopt, key}; }

    bool operator==(const StyleContext&) const = default;
};

size_t qHash(const StyleContext& context, size_t seed = 0);

QString toRaw(StyleContext::Level level);
template <>
std::optional<StyleContext::Level> fromRaw<StyleContext::Level>(const QString& raw);

void to_json(Json::json& j, StyleContext::Level level);
void from_json(const Json::json& j, StyleContext::Level& level);

// `level` is required; `surface` and `person` are written only when present. A level or kind of
// field of an unknown name fails the context.
void to_json(Json::json& j, const StyleContext& context);
void from_json(const Json::json& j, StyleContext& context);
