#include "Views/Screens/Writing/WritingHelpText.h"

#include "Services/AgentHarness/AgentHarnessProfile.h"

namespace {

const QString neverReadSentence =
    QStringLiteral("Password fields, password managers, and excluded apps and websites are never read.");

}

namespace WritingHelpText {

QString statusTitle(const WritingCompanionSettings& companion, bool isWorking)
{
    if (!companion.isActive()) {
        return QStringLiteral("Writing companion is off");
    }
    if (!isWorking) {
        return QStringLiteral("Finish setting up to start");
    }
    if (companion.learnsFromWriting && companion.suggests) {
        return QStringLiteral("Learning from what you write and suggesting text");
    }
    if (companion.learnsFromWriting) {
        return QStringLiteral("Learning from what you write");
    }
    // Also when suggestions come only on request.
    return QStringLiteral("Suggesting text as you type");
}

QString statusDescription(const WritingCompanionSettings& companion, const QString& destination)
{
    if (!companion.isActive()) {
        return QStringLiteral("Turn on either part below. Each works without the other.");
    }
    return QStringLiteral("Uses ") + destination
        + QStringLiteral(". Tarvik reads only the field you type in, and pauses while you dictate. ")
        + neverReadSentence;
}

std::optional<SetupStep> readinessStep(WritingCompanionSettings::Readiness readiness, LLMProvider provider)
{
    using Readiness = WritingCompanionSettings::Readiness;
    switch (readiness) {
    case Readiness::ready: return std::nullopt;
    case Readiness::needsModel:
        return SetupStep {QStringLiteral("Choose a model. Writing uses the same connection as rewriting."),
                          QStringLiteral("Choose a model")};
    case Readiness::needsVerifiedConnection:
        return SetupStep {QStringLiteral("Test the ") + displayName(provider)
                              + QStringLiteral(" connection on the Models page. Nothing is sent until it passes."),
                          QStringLiteral("Open Models")};
    case Readiness::needsConsent:
        return SetupStep {QStringLiteral("Allow Tarvik to send what you type to ") + displayName(provider)
                              + QStringLiteral("."),
                          QStringLiteral("Review and allow")};
    }
    return std::nullopt;
}

QString consentTitle(LLMProvider provider)
{
    return QStringLiteral("Send what you type to ") + displayName(provider) + QStringLiteral("?");
}

QString consentMessage(const LLMPostProcessingConfiguration& configuration)
{
    return QStringLiteral("Tarvik will send what you type in other apps, the text around it, your notes, and your "
                          "name to ")
        + configuration.destinationDescription() + QStringLiteral(", to write notes and suggestions. ")
        + neverReadSentence + QStringLiteral(" Changing the connection withdraws this.");
}

QString lookupLimits(LLMProvider provider, std::optional<bool> keepsSessionReady)
{
    if (AgentHarnessProfile::fileAccessWarning(provider, keepsSessionReady)) {
        return QStringLiteral("Tarvik declines its other requests, but ") + displayName(provider)
            + QStringLiteral(" may still open files on this computer without asking.");
    }
    if (provider == LLMProvider::openAICodex) {
        return QStringLiteral("Tarvik turns its other tools off.");
    }
    return QStringLiteral("Tarvik allows only its web search and page reader.");
}

QString lookupDescription(LLMProvider provider, std::optional<bool> keepsSessionReady)
{
    const QString name = displayName(provider);
    QString description = name
        + QStringLiteral(" may search the web for a fact a draft needs, such as an address or opening hours. ")
        + lookupLimits(provider, keepsSessionReady)
        + QStringLiteral(" These drafts take longer, and suggestions as you type never look anything up.");
    if (provider == LLMProvider::githubCopilot && keepsSessionReady == false) {
        description += QStringLiteral(" This version of ") + name
            + QStringLiteral(" cannot be limited to the web, so drafts look nothing up until you update it.");
    }
    return description;
}

QString lookupConsentTitle(LLMProvider provider)
{
    return QStringLiteral("Let ") + displayName(provider) + QStringLiteral(" look things up for your drafts?");
}

QString lookupConsentMessage(LLMProvider provider, std::optional<bool> keepsSessionReady)
{
    const QString name = displayName(provider);
    return QStringLiteral("When you ask for a draft, ") + name
        + QStringLiteral(" may search the web for facts it needs. Its searches can include words from the "
                         "conversation and your notes. ")
        + lookupLimits(provider, keepsSessionReady)
        + QStringLiteral(" Changing the tool or its command withdraws this.");
}

QString modelSummary(const LLMPostProcessingConfiguration& configuration, const QString& companionModelName)
{
    if (!configuration.hasRewritingModel()) {
        return QStringLiteral("No model selected");
    }
    const QString provider = displayName(configuration.provider);
    const QString name = companionModelName.isEmpty() ? provider + QStringLiteral(" default") : companionModelName;
    return name + QStringLiteral(" with ") + provider;
}

QString notesSummary(qsizetype notes)
{
    if (notes == 0) {
        return QStringLiteral("Notes appear under Knowledge.");
    }
    if (notes == 1) {
        return QStringLiteral("1 note so far.");
    }
    return QString::number(notes) + QStringLiteral(" notes so far.");
}

QString timingExplanation(WritingCompanionSettings::SuggestionTiming timing)
{
    switch (timing) {
    case WritingCompanionSettings::SuggestionTiming::asYouType:
        return QStringLiteral("Tarvik suggests when you pause and there is enough to go on, and whenever you ask.");
    case WritingCompanionSettings::SuggestionTiming::onRequest:
        return QStringLiteral("Tarvik suggests only when you ask. Until then, nothing you type is sent.");
    }
    return {};
}

QStringList draftExplanations(HotkeyOption key)
{
    const QString name = displayName(key);
    return {QStringLiteral("Tap ") + name
                + QStringLiteral(" three times in a text field, or press this shortcut. With text selected, Tarvik "
                                 "rewrites the selection. If you move on, the draft waits for you in that field."),
            QStringLiteral("While suggestions are on, dictation starts a quarter of a second after you hold ") + name
                + QStringLiteral(", so a quick tap never records.")};
}

}
