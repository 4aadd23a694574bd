#include "Views/Screens/Models/SpeechModelGroups.h"

#include <algorithm>
#include <functional>

namespace {

const QString customGroupTitle = QStringLiteral("Custom");

}

bool SpeechModelGroup::isCustom() const
{
    return title == customGroupTitle;
}

std::vector<SpeechModelGroup> speechModelGroups(const std::vector<AIModel>& catalogue,
                                                const QString& recommendedVariant)
{
    struct Family {
        QString title;
        QString subtitle;
        std::function<bool(const AIModel&)> takes;
    };
    const Family families[] = {
        {QStringLiteral("Parakeet"), QStringLiteral("NVIDIA · fastest, near-Whisper accuracy"),
         [](const AIModel& model) { return model.engine == TranscriptionEngineKind::parakeet; }},
        {QStringLiteral("NB-Whisper"), QStringLiteral("Nasjonalbiblioteket · tuned for Norwegian"),
         [](const AIModel& model) {
             return model.engine == TranscriptionEngineKind::whisper && model.isNorwegianSpecialized;
         }},
        {QStringLiteral("Whisper"), QStringLiteral("OpenAI · most accurate, a touch slower"),
         [](const AIModel& model) {
             return model.engine == TranscriptionEngineKind::whisper
                 && model.modelRepository == AIModel::defaultWhisperRepository;
         }},
        {customGroupTitle, QStringLiteral("Your own ggml Whisper models, from repositories you added"),
         [](const AIModel& model) { return model.isCustom; }},
    };
    std::vector<SpeechModelGroup> groups;
    for (const Family& family : families) {
        SpeechModelGroup group {family.title, family.subtitle, {}};
        std::copy_if(catalogue.cbegin(), catalogue.cend(), std::back_inserter(group.models),
                     [&](const AIModel& model) { return family.takes(model) && model.variant != recommendedVariant; });
        if (!group.models.empty() || group.isCustom()) {
            groups.push_back(std::move(group));
        }
    }
    return groups;
}
