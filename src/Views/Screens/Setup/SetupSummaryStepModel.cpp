#include "Views/Screens/Setup/SetupSummaryStepModel.h"

#include "Models/AIModel.h"
#include "Models/LanguageCycleSettings.h"
#include "Models/SetupStep.h"
#include "Utilities/EnglishList.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Setup/SetupGuideModel.h"

#include <QVariantMap>
#include <algorithm>

QString SetupSummaryStepModel::dictation(const QStringList& languages, const std::optional<QString>& speechModelName)
{
    QStringList names;
    for (const QString& code : languages) {
        if (code != QLatin1String("auto")) {
            names.append(LanguageCycleSettings::displayName(code));
        }
    }
    const QString spoken = names.isEmpty() ? QStringLiteral("the language you speak") : EnglishList::joined(names);
    const QString model = speechModelName ? QStringLiteral("with %1, on this computer").arg(*speechModelName)
                                          : QStringLiteral("once a speech model is downloaded");
    return QStringLiteral("In %1, %2.").arg(spoken, model);
}

QString SetupSummaryStepModel::writing(SetupChoices::WritingMode mode)
{
    switch (mode) {
    case SetupChoices::WritingMode::dictationOnly: return QStringLiteral("Dictation only.");
    case SetupChoices::WritingMode::draftsWhenAsked: return QStringLiteral("Drafts and rewrites when you ask.");
    case SetupChoices::WritingMode::suggestionsAsYouType:
        return QStringLiteral("Drafts when you ask, and suggestions as you type.");
    }
    return QString();
}

QString SetupSummaryStepModel::model(const LLMPostProcessingConfiguration& configuration, const QString& modelSummary)
{
    if (!configuration.hasRewritingModel()) {
        return QStringLiteral("None yet. Dictation pastes what you said.");
    }
    const QString destination = isCloud(configuration.provider)
        ? QStringLiteral("Text goes to %1.").arg(configuration.destinationDescription())
        : QStringLiteral("Everything stays on this computer.");
    const QString rewriting = configuration.isEnabled ? QStringLiteral("Dictations are rewritten before pasting.")
                                                      : QStringLiteral("Dictations are pasted as spoken.");
    return modelSummary + QStringLiteral(". ") + destination + QLatin1Char(' ') + rewriting;
}

QString SetupSummaryStepModel::uses(const SetupChoices& choices, const std::set<SetupDecision>& undecided)
{
    if (!undecided.empty()) {
        return QStringLiteral("Not chosen yet.");
    }
    QString reading;
    switch (choices.reading) {
    case SetupChoices::Reading::fieldOnly: reading = QStringLiteral("Reads only the field you write in"); break;
    case SetupChoices::Reading::nearbyText:
        reading = QStringLiteral("Reads the field and the text around the cursor");
        break;
    case SetupChoices::Reading::screenText:
        reading = QStringLiteral("Reads the text around the cursor, and text on screen when an app shares little");
        break;
    }
    QString learning;
    if (choices.learnsFromDictation && choices.learnsFromWriting) {
        learning = QStringLiteral("learns from your dictations and from what you type");
    } else if (choices.learnsFromDictation) {
        learning = QStringLiteral("learns from your dictations");
    } else if (choices.learnsFromWriting) {
        learning = QStringLiteral("learns from what you type");
    } else {
        learning = QStringLiteral("learns nothing");
    }
    return reading + QStringLiteral(", and ") + learning + QLatin1Char('.');
}

QString SetupSummaryStepModel::waiting(LLMProvider provider)
{
    return QStringLiteral("Some of what you chose stays off until you allow %1 to receive it.")
        .arg(displayName(provider));
}

SetupSummaryStepModel::SetupSummaryStepModel(SetupGuideModel& guide, QObject* parent)
    : QObject(parent)
    , guide_(guide)
{
    for (const auto change :
         {&SetupGuideModel::settingsChanged, &SetupGuideModel::choicesChanged, &SetupGuideModel::undecidedChanged,
          &SetupGuideModel::languagesChanged, &SetupGuideModel::selectedModelChanged}) {
        connect(&guide_, change, this, &SetupSummaryStepModel::changed);
    }
}

QString SetupSummaryStepModel::title() const
{
    return guide_.mode() == SetupGuideModel::Mode::firstRun ? QStringLiteral("Tarvik is ready")
                                                            : QStringLiteral("Your setup");
}

std::optional<QString> SetupSummaryStepModel::speechModelName() const
{
    const QString variant = guide_.selectedModel();
    const std::vector<AIModel> catalogue = AIModel::catalogModels(guide_.defaults());
    const auto found = std::ranges::find(catalogue, variant, &AIModel::variant);
    return found == catalogue.end() ? std::nullopt : std::optional(found->name);
}

QVariantList SetupSummaryStepModel::rows() const
{
    const RewritingSettingsModel& settings = guide_.settings();
    const std::vector<SetupStep> steps = guide_.steps();
    const auto row = [&steps](const QString& label, const QString& value, SetupStep step) {
        return QVariantMap {{QStringLiteral("label"), label},
                            {QStringLiteral("value"), value},
                            {QStringLiteral("step"), toRaw(step)},
                            {QStringLiteral("canChange"), std::ranges::find(steps, step) != steps.end()}};
    };
    QVariantList rows {
        row(QStringLiteral("Dictation"), dictation(guide_.languages(), speechModelName()), SetupStep::languages),
        row(QStringLiteral("Help with writing"), writing(guide_.choices().writingMode), SetupStep::writing),
        row(QStringLiteral("Keys"), guide_.keyGuide().summary(), SetupStep::keys),
        row(QStringLiteral("Model"), model(settings.configuration(), settings.rewritingModelSummary()),
            SetupStep::model),
        row(QStringLiteral("What Tarvik may use"), uses(guide_.choices(), guide_.undecided()), SetupStep::privacy),
    };
    if (!guide_.missingConsents().empty()) {
        rows.append(row(QStringLiteral("Waiting for permission"), waiting(settings.configuration().provider),
                        SetupStep::privacy));
    }
    return rows;
}

void SetupSummaryStepModel::change(const QString& step)
{
    guide_.goTo(step);
}
