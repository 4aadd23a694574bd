#include "Models/OllamaQuickModel.h"

const std::vector<OllamaQuickModel>& OllamaQuickModel::all()
{
    static const std::vector<OllamaQuickModel> models {
        {QStringLiteral("qwen3.5:9b"), QStringLiteral("Qwen 3.5 9B"),
         QStringLiteral("Default \u00b7 best balance of quality and speed")},
        {QStringLiteral("qwen3.5:4b"), QStringLiteral("Qwen 3.5 4B"),
         QStringLiteral("Lighter \u00b7 fastest rewriting")},
        {QStringLiteral("qwen3.5:27b"), QStringLiteral("Qwen 3.5 27B"),
         QStringLiteral("Heavier \u00b7 strongest local rewriting")},
        {QStringLiteral("gemma3:4b"), QStringLiteral("Gemma 3 4B"),
         QStringLiteral("Alternative \u00b7 compact multilingual option")},
    };
    return models;
}
