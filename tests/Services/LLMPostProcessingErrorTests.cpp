#include "Services/LLMPostProcessingError.h"

#include <gtest/gtest.h>

using Case = LLMPostProcessingError::Case;

namespace {

struct Row {
    LLMPostProcessingError error;
    const char* description;
    const char* fallback; // for OpenAI ("OpenAI" is its display name)
};

}

TEST(LLMPostProcessingError, EveryCaseHasItsSentenceAndFallbackStatus)
{
    const Row rows[] = {
        {LLMPostProcessingError::requestFailed(401), "The language provider rejected the API key.",
         "OpenAI rejected the key (401). Check the connection under Models."},
        {LLMPostProcessingError::requestFailed(403), "The language provider denied access to this request.",
         "OpenAI denied access (403)."},
        {LLMPostProcessingError::requestFailed(404), "The selected model or deployment was not found.",
         "OpenAI could not find the deployment or model (404)."},
        {LLMPostProcessingError::requestFailed(429), "The language provider is rate limiting requests.",
         "OpenAI is rate limiting requests (429)."},
        {LLMPostProcessingError::requestFailed(500), "The language provider returned HTTP status 500.",
         "OpenAI rewriting failed (HTTP 500)."},
        {LLMPostProcessingError::requestFailed(302), "The language provider returned HTTP status 302.",
         "OpenAI rewriting failed (HTTP 302)."},
        {LLMPostProcessingError::requestFailed(1000), "The language provider returned HTTP status 1000.",
         "OpenAI rewriting failed (HTTP 1000)."},
        {LLMPostProcessingError(Case::disabled), "Rewriting is turned off.", "OpenAI rewriting failed."},
        {LLMPostProcessingError(Case::missingModel), "Choose a rewriting model first.", "OpenAI needs a model."},
        {LLMPostProcessingError(Case::missingAPIKey), "Add this provider's API key before turning on cloud rewriting.",
         "OpenAI needs an API key."},
        {LLMPostProcessingError(Case::unsafeEndpoint), "The provider endpoint is invalid or not permitted.",
         "OpenAI rewriting failed."},
        {LLMPostProcessingError(Case::invalidEndpoint), "The provider endpoint is invalid.",
         "OpenAI rewriting failed."},
        {LLMPostProcessingError(Case::unavailable), "The language provider is unavailable.",
         "OpenAI rewriting failed."},
        {LLMPostProcessingError(Case::invalidResponse), "The language provider returned an invalid response.",
         "OpenAI rewriting failed."},
        {LLMPostProcessingError(Case::rejectedOutput), "The language model returned unusable text.",
         "OpenAI rewriting failed."},
        {LLMPostProcessingError(Case::truncatedOutput), "The language model stopped before finishing.",
         "OpenAI returned incomplete text."},
        {LLMPostProcessingError(Case::inputExceedsContext),
         "The dictation and instruction are too long for this local model.",
         "Transcript and instruction exceed the local model's limit."},
        {LLMPostProcessingError(Case::timedOut), "The language provider did not respond in time.",
         "OpenAI rewriting timed out."},
        {LLMPostProcessingError(Case::connectionVerificationFailed),
         "The model did not return usable text for the connection test.", "OpenAI rewriting failed."},
        {LLMPostProcessingError(Case::cloudConnectionUnverified), "Test the connection before turning on rewriting.",
         "OpenAI needs a successful connection test."},
        {LLMPostProcessingError(Case::writingContextCloudConsentRequired),
         "Cloud rewriting cannot receive a transcript shaped by writing context without your consent.",
         "Cloud rewriting skipped. Allow sending writing context in Settings, under Privacy."},
        {LLMPostProcessingError(Case::harnessNotFound),
         "Tarvik could not find or run this command. Select Find, or choose its executable file.",
         "Tarvik could not run OpenAI. Check the connection under Models."},
        {LLMPostProcessingError(Case::harnessUnsupported),
         "This version of the command does not offer the non-interactive options Tarvik needs. Update it, then test "
         "again.",
         "OpenAI needs an update to rewrite text."},
        {LLMPostProcessingError(Case::harnessSignInRequired),
         "The tool is not signed in. Open it once in a terminal to sign in, then test again.",
         "OpenAI is not signed in."},
        {LLMPostProcessingError(Case::harnessModelUnavailable),
         "The tool does not offer the selected model. Choose another model or leave the field blank.",
         "OpenAI does not offer the selected model."},
        {LLMPostProcessingError(Case::harnessUsageLimit), "The tool reached a usage limit.",
         "OpenAI reached a usage limit."},
        {LLMPostProcessingError(Case::harnessNoResponse), "The model returned no text. Try again.",
         "OpenAI returned no text."},
        {LLMPostProcessingError(Case::harnessFailed), "The tool stopped without returning text.",
         "OpenAI rewriting failed."},
    };
    for (const auto& row : rows) {
        EXPECT_EQ(row.error.errorDescription(), QString::fromUtf8(row.description));
        EXPECT_STREQ(row.error.what(), row.description);
        EXPECT_EQ(row.error.fallbackStatusMessage(LLMProvider::openAI), QString::fromUtf8(row.fallback))
            << row.description;
    }
}

TEST(LLMPostProcessingError, MissingModelNamesADeploymentOnlyForAzure)
{
    const LLMPostProcessingError error(Case::missingModel);
    EXPECT_EQ(error.fallbackStatusMessage(LLMProvider::azureOpenAI), "Azure OpenAI needs a deployment.");
    EXPECT_EQ(error.fallbackStatusMessage(LLMProvider::ollama), "Ollama needs a model.");
    EXPECT_EQ(error.fallbackStatusMessage(LLMProvider::openAICodex), "OpenAI Codex CLI needs a model.");
}

TEST(LLMPostProcessingError, EqualityComparesCaseAndStatus)
{
    EXPECT_EQ(LLMPostProcessingError::requestFailed(401), LLMPostProcessingError::requestFailed(401));
    EXPECT_NE(LLMPostProcessingError::requestFailed(401), LLMPostProcessingError::requestFailed(403));
    EXPECT_NE(LLMPostProcessingError(Case::timedOut), LLMPostProcessingError(Case::unavailable));
    EXPECT_EQ(LLMPostProcessingError(Case::timedOut).statusCode(), std::nullopt);
    EXPECT_THROW(LLMPostProcessingError {Case::requestFailed}, std::invalid_argument);
}
