#include "Services/LanguageModelSettings.h"

#include "Services/LanguageModelSettingsSource.h"
#include "Utilities/AppEnvironment.h"

namespace {

LanguageModelSettingsSource* registered = nullptr;

}

LanguageModelSettings LanguageModelSettings::stored(DefaultsStore& defaults)
{
    return {WritingCompanionSettings::load(defaults), LearningSettings::load(defaults),
            LLMPostProcessingConfiguration::load(defaults), WritingContextSettings::load(defaults)};
}

LanguageModelSettings LanguageModelSettings::current()
{
    if (const LanguageModelSettingsSource* source = LanguageModelSettingsSource::shared()) {
        return source->currentSettings();
    }
    return stored(AppEnvironment::defaults());
}

LanguageModelSettingsSource* LanguageModelSettingsSource::shared()
{
    return registered;
}

void LanguageModelSettingsSource::setShared(LanguageModelSettingsSource* source)
{
    registered = source;
}
