#include "Views/Screens/Models/ModelChoiceTabModel.h"

#include "Models/LLMProvider.h"
#include "Models/LocalLLMRefinementMode.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QVariantMap>
#include <algorithm>

namespace {

// The picker's value for "Other model ID…": no model identifier begins with U+0000, so none
// can be taken for it. It never leaves the tab and is never stored.
const QString otherModelTag = QString(QChar(0)) + QStringLiteral("other");

// Before the listed models: "Same as rewriting", then a divider.
constexpr int firstListedEntry = 2;

QVariantMap modelChoiceEntry(const QString& title, const QString& value)
{
    return {{QStringLiteral("title"), title}, {QStringLiteral("value"), value}, {QStringLiteral("isDivider"), false}};
}

QVariantMap modelChoiceDivider()
{
    return {{QStringLiteral("title"), QString()},
            {QStringLiteral("value"), QString()},
            {QStringLiteral("isDivider"), true}};
}

}

ModelChoiceTabModel::ModelChoiceTabModel(Purpose purpose, RewritingSettingsModel& settings, AppNavigator& navigator,
                                         QObject* parent)
    : QObject(parent)
    , purpose_(purpose)
    , settings_(settings)
    , navigator_(navigator)
{
    // The models listed by the connection arrive with the rest of its published state.
    for (const auto published :
         {&RewritingSettingsModel::configurationPublished, &RewritingSettingsModel::learningPublished,
          &RewritingSettingsModel::companionPublished, &RewritingSettingsModel::statePublished}) {
        connect(&settings_, published, this, &ModelChoiceTabModel::changed);
    }
}

QString ModelChoiceTabModel::icon() const
{
    return purpose_ == Purpose::learning ? QStringLiteral("sparkles") : QStringLiteral("pencil.line");
}

QString ModelChoiceTabModel::title() const
{
    return purpose_ == Purpose::learning ? QStringLiteral("Learning model") : QStringLiteral("Writing model");
}

QString ModelChoiceTabModel::subtitle() const
{
    return purpose_ == Purpose::learning
        ? QStringLiteral("Writes a style guide for each kind of field, in the background")
        : QStringLiteral("Writes notes about how you write and suggests text as you type");
}

std::optional<ModelChoiceTabModel::Obstacle> ModelChoiceTabModel::obstacle() const
{
    const LLMPostProcessingConfiguration& configuration = settings_.configuration();
    if (!configuration.hasRewritingModel()) {
        return Obstacle::noRewritingModel;
    }
    // The companion calls its model whether or not dictations are rewritten.
    if (purpose_ == Purpose::writing) {
        return std::nullopt;
    }
    if (!configuration.isEnabled) {
        return Obstacle::rewritingOff;
    }
    if (!settings_.learning().usesModel) {
        return Obstacle::styleGuidesOff;
    }
    return std::nullopt;
}

QString ModelChoiceTabModel::unavailableMessage() const
{
    const std::optional<Obstacle> shown = obstacle();
    if (!shown) {
        return QString();
    }
    switch (*shown) {
    case Obstacle::noRewritingModel:
        return purpose_ == Purpose::learning
            ? QStringLiteral("Learning uses the rewriting connection. Choose a rewriting model first.")
            : QStringLiteral("Writing uses the rewriting connection. Choose a rewriting model first.");
    case Obstacle::rewritingOff:
        return QStringLiteral("Style guides change only rewritten text, so they need rewriting on. Corrections and "
                              "spellings are still learned on this computer.");
    case Obstacle::styleGuidesOff:
        return QStringLiteral("Style guides are off, so learning uses no model. Corrections and spellings are still "
                              "learned on this computer.");
    }
    return QString();
}

QString ModelChoiceTabModel::unavailableAction() const
{
    const std::optional<Obstacle> shown = obstacle();
    if (!shown) {
        return QString();
    }
    switch (*shown) {
    case Obstacle::noRewritingModel: return QStringLiteral("Set up rewriting");
    case Obstacle::rewritingOff: return QStringLiteral("Open Rewriting");
    case Obstacle::styleGuidesOff: return QStringLiteral("Open Knowledge");
    }
    return QString();
}

void ModelChoiceTabModel::performUnavailableAction()
{
    const std::optional<Obstacle> shown = obstacle();
    if (!shown) {
        return;
    }
    switch (*shown) {
    case Obstacle::noRewritingModel: navigator_.setModelsTab(ModelsTab::rewriting); break;
    case Obstacle::rewritingOff: navigator_.show(SidebarItem::rewriting); break;
    case Obstacle::styleGuidesOff: navigator_.showKnowledge(KnowledgeTab::style); break;
    }
}

QString ModelChoiceTabModel::connection() const
{
    return displayName(settings_.configuration().provider) + QStringLiteral(", shared with rewriting");
}

void ModelChoiceTabModel::changeConnection()
{
    navigator_.setModelsTab(ModelsTab::rewriting);
}

void ModelChoiceTabModel::openWriting()
{
    navigator_.show(SidebarItem::writing);
}

QString ModelChoiceTabModel::sameAsRewritingLabel() const
{
    const QString model = settings_.configuration().model.trimmed();
    return model.isEmpty() ? QStringLiteral("Same as rewriting") : QStringLiteral("Same as rewriting (") + model + u')';
}

const std::optional<QString>& ModelChoiceTabModel::storedModel() const
{
    return purpose_ == Purpose::learning ? settings_.learning().learningModel : settings_.companion().model;
}

std::optional<QString> ModelChoiceTabModel::trimmedModel() const
{
    return purpose_ == Purpose::learning ? settings_.learning().trimmedLearningModel()
                                         : settings_.companion().trimmedModel();
}

bool ModelChoiceTabModel::showsOtherModel() const
{
    if (entersOtherModel_) {
        return true;
    }
    const std::optional<QString> model = trimmedModel();
    if (!model) {
        return false;
    }
    const std::vector<LocalLLMModel> choices = settings_.learningModelChoices();
    return std::none_of(choices.begin(), choices.end(),
                        [&](const LocalLLMModel& choice) { return choice.id == *model; });
}

QVariantList ModelChoiceTabModel::pickerEntries() const
{
    const std::vector<LocalLLMModel> choices = settings_.learningModelChoices();
    if (choices.empty()) {
        return {};
    }
    QVariantList entries {modelChoiceEntry(sameAsRewritingLabel(), QString()), modelChoiceDivider()};
    for (const LocalLLMModel& choice : choices) {
        entries.append(modelChoiceEntry(choice.displayName, choice.id));
    }
    entries.append(modelChoiceDivider());
    entries.append(modelChoiceEntry(QStringLiteral("Other model ID\u2026"), otherModelTag));
    return entries;
}

int ModelChoiceTabModel::chosenEntry() const
{
    const QVariantList entries = pickerEntries();
    const QString chosen = showsOtherModel() ? otherModelTag : trimmedModel().value_or(QString());
    for (int index = 0; index < entries.size(); ++index) {
        const QVariantMap entry = entries[index].toMap();
        if (!entry[QStringLiteral("isDivider")].toBool() && entry[QStringLiteral("value")].toString() == chosen) {
            return index;
        }
    }
    return -1;
}

void ModelChoiceTabModel::choose(int entry)
{
    const QVariantList entries = pickerEntries();
    if (entry < 0 || entry >= entries.size() || entries[entry].toMap()[QStringLiteral("isDivider")].toBool()) {
        return;
    }
    const QString value = entries[entry].toMap()[QStringLiteral("value")].toString();
    if (value == otherModelTag) {
        entersOtherModel_ = true;
        emit changed();
        return;
    }
    entersOtherModel_ = false;
    storeModel(value.isEmpty() ? std::nullopt : std::optional(value));
    // Also when the stored model was already this one: the field goes all the same.
    emit changed();
}

QString ModelChoiceTabModel::pickerName() const
{
    return purpose_ == Purpose::learning ? QStringLiteral("Learning model") : QStringLiteral("Writing model");
}

bool ModelChoiceTabModel::showsModelField() const
{
    return showsOtherModel() || settings_.learningModelChoices().empty();
}

QString ModelChoiceTabModel::modelText() const
{
    return storedModel().value_or(QString());
}

void ModelChoiceTabModel::setModelText(const QString& text)
{
    storeModel(text.isEmpty() ? std::nullopt : std::optional(text));
}

QString ModelChoiceTabModel::modelFieldName() const
{
    return purpose_ == Purpose::learning ? QStringLiteral("Learning model ID") : QStringLiteral("Writing model ID");
}

void ModelChoiceTabModel::storeModel(std::optional<QString> model)
{
    if (purpose_ == Purpose::learning) {
        LearningSettings learning = settings_.learning();
        learning.learningModel = std::move(model);
        settings_.setLearning(learning);
    } else {
        WritingCompanionSettings companion = settings_.companion();
        companion.model = std::move(model);
        settings_.setCompanion(companion);
    }
}

QVariantList ModelChoiceTabModel::reasoningChoices()
{
    QVariantList choices;
    for (const LocalLLMRefinementMode mode : allLocalLLMRefinementModes) {
        choices.append(
            QVariantMap {{QStringLiteral("value"), toRaw(mode)}, {QStringLiteral("title"), displayName(mode)}});
    }
    return choices;
}

QString ModelChoiceTabModel::reasoning() const
{
    return toRaw(settings_.learning().learningReasoning);
}

void ModelChoiceTabModel::setReasoning(const QString& raw)
{
    const std::optional<LocalLLMRefinementMode> mode = fromRaw<LocalLLMRefinementMode>(raw);
    if (!mode || purpose_ != Purpose::learning) {
        return;
    }
    LearningSettings learning = settings_.learning();
    learning.learningReasoning = *mode;
    settings_.setLearning(learning);
}

QString ModelChoiceTabModel::reasoningNote() const
{
    if (purpose_ != Purpose::learning) {
        return QString();
    }
    return settings_.learning().learningReasoning == LocalLLMRefinementMode::standard
        ? QStringLiteral("A larger model with normal reasoning usually writes a better guide. Learning never slows "
                         "dictation.")
        : QStringLiteral("Fast writes the guide sooner, but it may be less precise.");
}

QString ModelChoiceTabModel::destinationNote() const
{
    if (purpose_ == Purpose::learning) {
        return QStringLiteral("Now and then, while you are not dictating, Tarvik sends recent dictations, their "
                              "rewrites, and what you kept to %1. A new guide is kept only if it brings rewriting "
                              "closer to what you kept.")
            .arg(settings_.learningDestinationDescription());
    }
    return QStringLiteral("A small, fast model suits suggestions, which need to appear while you type. Your text goes "
                          "to %1.")
        .arg(settings_.companionDestinationDescription());
}
