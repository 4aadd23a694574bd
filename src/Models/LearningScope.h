#pragma once

#include "Models/InterfaceSurface.h"
#include "Utilities/Json.h"

#include <QHash>
#include <QString>
#include <optional>

// A kind of field and a dictation language: the unit per which learned style, style guides,
// samples and examples are kept.
struct LearningScope {
    InterfaceSurface surface = InterfaceSurface::general;
    QString language = QStringLiteral("auto"); // a lower-case code such as "en", or "auto"

    LearningScope() = default;
    // Every scope the program builds comes through here, so the language is always normalised;
    // only decoding takes a stored language as it is.
    LearningScope(InterfaceSurface surface, const std::optional<QString>& language);

    // Trimmed and lower-cased; "auto" for none or blank, so "EN " addresses the same learned data
    // as "en".
    static QString normalizedLanguage(const std::optional<QString>& language);

    // The surface's raw value, a full stop and the language: "chat.en".
    QString id() const;
    // "Any language" for "auto", else the language's English name.
    QString languageDisplayName() const;

    bool operator==(const LearningScope&) const = default;
};

size_t qHash(const LearningScope& scope, size_t seed = 0);

void to_json(Json::json& j, const LearningScope& scope);
// Both keys are required; the language is taken as stored.
void from_json(const Json::json& j, LearningScope& scope);
