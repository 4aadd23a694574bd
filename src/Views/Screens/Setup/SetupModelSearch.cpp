#include "Views/Screens/Setup/SetupModelSearch.h"

#include "Services/LLMPostProcessingService.h"

SetupModelSearch SetupModelSearch::completed() const
{
    SetupModelSearch search = *this;
    if (!search.listModels) {
        search.listModels = [](LLMPostProcessingConfiguration configuration) {
            return LLMPostProcessingService::shared().availableModels(std::move(configuration));
        };
    }
    if (!search.endpoint) {
        search.endpoint = [](LLMProvider provider) { return defaultEndpoint(provider); };
    }
    if (!search.locate) {
        search.locate = [](LLMProvider provider) {
            return LLMPostProcessingService::shared().locateAgentHarness(provider);
        };
    }
    return search;
}
