#include "Services/AgentHarness/AgentHarnessProfile.h"

namespace AgentHarnessProfile {

bool supportsLookups(LLMProvider provider)
{
    switch (provider) {
    case LLMProvider::claudeCode:
    case LLMProvider::githubCopilot:
    case LLMProvider::factoryDroid:
    case LLMProvider::openAICodex: return true;
    default: return false;
    }
}

}
