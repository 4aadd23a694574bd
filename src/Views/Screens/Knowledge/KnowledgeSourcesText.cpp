#include "Views/Screens/Knowledge/KnowledgeSourcesText.h"

namespace KnowledgeSourcesText {

namespace {

const QString dictationNotes =
    QStringLiteral("On. The learning model reads each dictation as you finished it and keeps notes on the people, "
                   "projects, views, and wording in it. Rewriting gets the few notes each dictation needs. ");

bool learnsWithCloudModel(const LearningSettings& learning, const LLMPostProcessingConfiguration& configuration)
{
    const std::optional<LLMPostProcessingConfiguration> learningConfiguration =
        learning.learningConfiguration(configuration);
    return learningConfiguration && isCloud(learningConfiguration->provider);
}

}

bool rewritesInCloud(const LLMPostProcessingConfiguration& configuration)
{
    return configuration.hasSelectedRefinementModel() && isCloud(configuration.provider);
}

QString edits(const LearningSettings& learning, const LLMPostProcessingConfiguration& configuration,
              const QString& destinationName)
{
    if (!learning.isEnabled(configuration)) {
        return QStringLiteral("Off. Nothing new is learned and nothing learned is used. What was learned is kept.");
    }
    const QString learns =
        QStringLiteral("Tarvik compares what it heard and pasted with what you kept, and learns corrections, "
                       "spellings, and style from the difference. A paste you undo teaches nothing. ");
    if (!learnsWithCloudModel(learning, configuration)) {
        return learns + QStringLiteral("Everything stays on this computer.");
    }
    // A cloud learning configuration keeps the rewriting provider and endpoint.
    if (!learning.allowsStyleLearning(*learning.learningConfiguration(configuration))) {
        return learns + QStringLiteral("Style guides wait until you let ") + displayName(configuration.provider)
            + QStringLiteral(" use your notes, under What you dictate.");
    }
    return learns + QStringLiteral("Style guides are written by ") + destinationName
        + QStringLiteral(". Everything else stays on this computer.");
}

QString defaultChoice(const LearningSettings& learning, const LLMPostProcessingConfiguration& configuration)
{
    const bool byDefault = configuration.hasSelectedRefinementModel();
    if (learning.choice && *learning.choice != byDefault) {
        return *learning.choice ? QStringLiteral("Turned on by you.") : QStringLiteral("Turned off by you.");
    }
    return byDefault ? QStringLiteral("On by default because a rewriting model is selected.")
                     : QStringLiteral("Off by default until you choose a rewriting model.");
}

QString dictation(const LearningSettings& learning, const LLMPostProcessingConfiguration& configuration)
{
    if (!learning.isEnabled(configuration)) {
        return QStringLiteral("Off while learning from your edits is off.");
    }
    if (!configuration.hasSelectedRefinementModel()) {
        return QStringLiteral("Needs a rewriting model. Then Tarvik keeps notes from what you dictate, and rewriting "
                              "uses them.");
    }
    if (!rewritesInCloud(configuration)) {
        return dictationNotes + QStringLiteral("Everything stays on this computer.");
    }
    if (learning.allowsKnowledge(configuration)) {
        return dictationNotes + QStringLiteral("Notes and finished dictations go to ")
            + configuration.destinationDescription() + QStringLiteral(".");
    }
    return QStringLiteral("Rewriting uses ") + displayName(configuration.provider)
        + QStringLiteral(", so this waits for your permission. Until then, no notes come from dictations and "
                         "rewriting gets none.");
}

QString typing(bool learnsFromWriting)
{
    return learnsFromWriting ? QStringLiteral("On. The writing model keeps notes from the messages you finish. What "
                                              "you type is never saved.")
                             : QStringLiteral("Off. You can turn it on from the Writing page.");
}

}
