#pragma once

#include "Models/HotkeyOption.h"
#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LLMProvider.h"
#include "Models/WritingCompanionSettings.h"

#include <QString>
#include <QStringList>
#include <optional>

// The sentences of the Writing page, worked out from the settings they describe. Pure functions;
// any thread.
namespace WritingHelpText {

// A step the status card asks the user to take, and its button.
struct SetupStep {
    QString text;
    QString action;

    bool operator==(const SetupStep&) const = default;
};

// `isWorking`: something is switched on, nothing is missing and Accessibility is on.
QString statusTitle(const WritingCompanionSettings& companion, bool isWorking);
// `destination`: where the companion's text goes, in words.
QString statusDescription(const WritingCompanionSettings& companion, const QString& destination);
// What is still missing for the companion to run; none when it is ready.
std::optional<SetupStep> readinessStep(WritingCompanionSettings::Readiness readiness, LLMProvider provider);

QString consentTitle(LLMProvider provider);
QString consentMessage(const LLMPostProcessingConfiguration& configuration);

// `keepsSessionReady`: whether the located agent tool stays ready between requests; none until a
// tool has been located.
QString lookupLimits(LLMProvider provider, std::optional<bool> keepsSessionReady);
QString lookupDescription(LLMProvider provider, std::optional<bool> keepsSessionReady);
QString lookupConsentTitle(LLMProvider provider);
QString lookupConsentMessage(LLMProvider provider, std::optional<bool> keepsSessionReady);

// Which model writes the suggestions and notes, and through what. `companionModelName` is the
// companion's own model, or else the rewriting model.
QString modelSummary(const LLMPostProcessingConfiguration& configuration, const QString& companionModelName);

// How many notes the knowledge base holds, or where they will appear.
QString notesSummary(qsizetype notes);
// What the chosen timing means, under "When to suggest".
QString timingExplanation(WritingCompanionSettings::SuggestionTiming timing);
// How to ask for a draft, then how suggestions change the dictation key; both name `key`.
QStringList draftExplanations(HotkeyOption key);

}
