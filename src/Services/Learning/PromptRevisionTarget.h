#pragma once

#include "Models/LearningScope.h"
#include "Utilities/Json.h"

#include <QHash>
#include <QString>
#include <variant>

// What a kept revision is a version of: the default rewriting instruction, one app's
// instruction, or the learned style of one learning scope. Targets compare by case and payload,
// exactly (bundle identifiers as given, scopes by surface and language text), and key maps.
struct PromptRevisionTarget {
    struct DefaultInstruction {
        bool operator==(const DefaultInstruction&) const = default;
    };
    struct AppInstruction {
        QString bundleIdentifier; // trimmed and lower-cased by whoever records it
        bool operator==(const AppInstruction&) const = default;
    };
    struct LearnedStyle {
        LearningScope scope;
        bool operator==(const LearnedStyle&) const = default;
    };

    std::variant<DefaultInstruction, AppInstruction, LearnedStyle> value;

    static PromptRevisionTarget defaultInstruction() { return {DefaultInstruction {}}; }
    static PromptRevisionTarget appInstruction(QString bundleIdentifier)
    {
        return {AppInstruction {std::move(bundleIdentifier)}};
    }
    static PromptRevisionTarget learnedStyle(LearningScope scope) { return {LearnedStyle {std::move(scope)}}; }

    // The payload of the one case, or nothing for the others.
    const AppInstruction* app() const { return std::get_if<AppInstruction>(&value); }
    const LearnedStyle* learned() const { return std::get_if<LearnedStyle>(&value); }

    bool operator==(const PromptRevisionTarget&) const = default;
};

size_t qHash(const PromptRevisionTarget& target, size_t seed = 0);

// An object with exactly one case key: {"defaultInstruction": {}},
// {"appInstruction": {"bundleIdentifier": …}} or {"learnedStyle": {"_0": scope}}. Reading
// ignores keys that name no case and fails on none or several case keys.
void to_json(Json::json& j, const PromptRevisionTarget& target);
void from_json(const Json::json& j, PromptRevisionTarget& target);
