#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <QUuid>

// An extra rewriting instruction for one app, in force while enabled.
struct LLMAppPromptRule {
    QUuid id = QUuid::createUuid();
    QString bundleIdentifier;
    QString applicationName; // for display
    QString prompt;
    bool isEnabled = true;

    // White space and line breaks removed at both ends, as rules are matched and shown.
    QString trimmedBundleIdentifier() const;
    QString trimmedPrompt() const;

    bool operator==(const LLMAppPromptRule&) const = default;
};

void to_json(Json::json& j, const LLMAppPromptRule& rule);
// Strict: all five keys with their types, or the rule (and whatever holds it) fails to read.
void from_json(const Json::json& j, LLMAppPromptRule& rule);
