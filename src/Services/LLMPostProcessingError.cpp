#include "Services/LLMPostProcessingError.h"

LLMPostProcessingError::LLMPostProcessingError(Case errorCase, std::optional<int> statusCode)
    : case_(errorCase)
    , statusCode_(statusCode)
{
    description_ = errorDescription().toStdString();
}

LLMPostProcessingError::LLMPostProcessingError(Case errorCase)
    : LLMPostProcessingError(errorCase, std::nullopt)
{
    if (errorCase == Case::requestFailed) {
        throw std::invalid_argument("requestFailed needs its HTTP status");
    }
}

LLMPostProcessingError LLMPostProcessingError::requestFailed(int statusCode)
{
    return LLMPostProcessingError(Case::requestFailed, statusCode);
}

QString LLMPostProcessingError::errorDescription() const
{
    switch (case_) {
    case Case::requestFailed:
        switch (*statusCode_) {
        case 401: return QStringLiteral("The language provider rejected the API key.");
        case 403: return QStringLiteral("The language provider denied access to this request.");
        case 404: return QStringLiteral("The selected model or deployment was not found.");
        case 429: return QStringLiteral("The language provider is rate limiting requests.");
        default: return QStringLiteral("The language provider returned HTTP status %1.").arg(*statusCode_);
        }
    case Case::disabled: return QStringLiteral("Rewriting is turned off.");
    case Case::missingModel: return QStringLiteral("Choose a rewriting model first.");
    case Case::missingAPIKey: return QStringLiteral("Add this provider's API key before turning on cloud rewriting.");
    case Case::unsafeEndpoint: return QStringLiteral("The provider endpoint is invalid or not permitted.");
    case Case::invalidEndpoint: return QStringLiteral("The provider endpoint is invalid.");
    case Case::unavailable: return QStringLiteral("The language provider is unavailable.");
    case Case::invalidResponse: return QStringLiteral("The language provider returned an invalid response.");
    case Case::rejectedOutput: return QStringLiteral("The language model returned unusable text.");
    case Case::truncatedOutput: return QStringLiteral("The language model stopped before finishing.");
    case Case::inputExceedsContext:
        return QStringLiteral("The dictation and instruction are too long for this local model.");
    case Case::timedOut: return QStringLiteral("The language provider did not respond in time.");
    case Case::connectionVerificationFailed:
        return QStringLiteral("The model did not return usable text for the connection test.");
    case Case::cloudConnectionUnverified: return QStringLiteral("Test the connection before turning on rewriting.");
    case Case::writingContextCloudConsentRequired:
        return QStringLiteral(
            "Cloud rewriting cannot receive a transcript shaped by writing context without your consent.");
    case Case::harnessNotFound:
        return QStringLiteral("Tarvik could not find or run this command. Select Find, or choose its executable file.");
    case Case::harnessUnsupported:
        return QStringLiteral("This version of the command does not offer the non-interactive options Tarvik needs. "
                              "Update it, then test again.");
    case Case::harnessSignInRequired:
        return QStringLiteral("The tool is not signed in. Open it once in a terminal to sign in, then test again.");
    case Case::harnessModelUnavailable:
        return QStringLiteral(
            "The tool does not offer the selected model. Choose another model or leave the field blank.");
    case Case::harnessUsageLimit: return QStringLiteral("The tool reached a usage limit.");
    case Case::harnessNoResponse: return QStringLiteral("The model returned no text. Try again.");
    case Case::harnessFailed: return QStringLiteral("The tool stopped without returning text.");
    }
    Q_UNREACHABLE();
}

QString LLMPostProcessingError::fallbackStatusMessage(LLMProvider provider) const
{
    const QString name = displayName(provider);
    switch (case_) {
    case Case::requestFailed:
        switch (*statusCode_) {
        case 401: return name + QStringLiteral(" rejected the key (401). Check the connection under Models.");
        case 403: return name + QStringLiteral(" denied access (403).");
        case 404: return name + QStringLiteral(" could not find the deployment or model (404).");
        case 429: return name + QStringLiteral(" is rate limiting requests (429).");
        default: return name + QStringLiteral(" rewriting failed (HTTP %1).").arg(*statusCode_);
        }
    case Case::missingModel:
        return provider == LLMProvider::azureOpenAI ? QStringLiteral("Azure OpenAI needs a deployment.")
                                                    : name + QStringLiteral(" needs a model.");
    case Case::missingAPIKey: return name + QStringLiteral(" needs an API key.");
    case Case::truncatedOutput: return name + QStringLiteral(" returned incomplete text.");
    case Case::inputExceedsContext: return QStringLiteral("Transcript and instruction exceed the local model's limit.");
    case Case::timedOut: return name + QStringLiteral(" rewriting timed out.");
    case Case::cloudConnectionUnverified: return name + QStringLiteral(" needs a successful connection test.");
    case Case::writingContextCloudConsentRequired:
        return QStringLiteral("Cloud rewriting skipped. Allow sending writing context in Settings, under Privacy.");
    case Case::harnessNotFound:
        return QStringLiteral("Tarvik could not run ") + name + QStringLiteral(". Check the connection under Models.");
    case Case::harnessUnsupported: return name + QStringLiteral(" needs an update to rewrite text.");
    case Case::harnessSignInRequired: return name + QStringLiteral(" is not signed in.");
    case Case::harnessModelUnavailable: return name + QStringLiteral(" does not offer the selected model.");
    case Case::harnessUsageLimit: return name + QStringLiteral(" reached a usage limit.");
    case Case::harnessNoResponse: return name + QStringLiteral(" returned no text.");
    case Case::disabled:
    case Case::unsafeEndpoint:
    case Case::invalidEndpoint:
    case Case::unavailable:
    case Case::invalidResponse:
    case Case::rejectedOutput:
    case Case::connectionVerificationFailed:
    case Case::harnessFailed: return name + QStringLiteral(" rewriting failed.");
    }
    Q_UNREACHABLE();
}
