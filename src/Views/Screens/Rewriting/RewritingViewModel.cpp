#include "Views/Screens/Rewriting/RewritingViewModel.h"

#include "Models/ActiveApplicationContext.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/SmartTrailingPunctuation.h"
#include "Utilities/TranscriptCleanup.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Rewriting/RewritingPageText.h"

#include <QVariantMap>
#include <algorithm>

namespace {

const QString rewritingAutoEditKey = QString::fromLatin1(TranscriptCleanup::autoEditSettingKey);
const QString rewritingSmartPunctuationKey = QString::fromLatin1(SmartTrailingPunctuation::settingKey);
const QString rewritingLastAppKey = QString::fromLatin1(ActiveApplicationContext::storageKey);

// How the history and the "Add" button name an app: its rules keep identifiers as typed.
QString instructionIdentity(const QString& bundleIdentifier)
{
    return bundleIdentifier.trimmed().toLower();
}

QString instructionTitle(const QString& applicationName)
{
    return QStringLiteral("Instruction for ") + applicationName;
}

// The app of a saved instruction by its name, or by `nameless` when its version was kept without one.
QString savedInstructionName(const PromptRevision& revision, const QString& nameless)
{
    const QString name = revision.applicationName.value_or(QString()).trimmed();
    return name.isEmpty() ? nameless : name;
}

}

RewritingViewModel::RewritingViewModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , settings_(collaborators.settings)
    , promptHistory_(collaborators.promptHistory)
    , defaults_(collaborators.defaults)
    , navigator_(collaborators.navigator)
    , appInstructions_(std::make_unique<AppInstructionList>(settings_))
{
    for (const auto published :
         {&RewritingSettingsModel::configurationPublished, &RewritingSettingsModel::writingContextPublished,
          &RewritingSettingsModel::statePublished}) {
        connect(&settings_, published, this, &RewritingViewModel::changed);
    }
    // Whether the last app has a rule, and which removed apps are saved, follow the rules.
    connect(&settings_, &RewritingSettingsModel::configurationPublished, this, &RewritingViewModel::lastAppChanged);
    connect(&settings_, &RewritingSettingsModel::configurationPublished, this,
            &RewritingViewModel::savedInstructionsChanged);
    connect(&promptHistory_, &PromptHistoryStore::revisionsChanged, this,
            &RewritingViewModel::savedInstructionsChanged);
    connect(&defaults_, &DefaultsStore::valueChanged, this, &RewritingViewModel::followDefaults);
}

RewritingViewModel::~RewritingViewModel() = default;

void RewritingViewModel::setShown(bool isShown)
{
    if (isShown_ == isShown) {
        return;
    }
    isShown_ = isShown;
    if (isShown) {
        settings_.refreshConnectionIfNeeded();
    }
    emit isShownChanged();
}

void RewritingViewModel::followDefaults(const QString& key)
{
    if (key == rewritingAutoEditKey || key == rewritingSmartPunctuationKey) {
        emit cleanupChanged();
    } else if (key == rewritingLastAppKey) {
        emit lastAppChanged();
    }
}

void RewritingViewModel::setRewritingEnabled(bool enabled)
{
    settings_.setRewritingEnabled(enabled);
}

bool RewritingViewModel::canSwitchRewriting() const
{
    return !settings_.isVerifyingRefinement() && settings_.configuration().hasRewritingModel();
}

QString RewritingViewModel::statusText() const
{
    return RewritingPageText::statusText(settings_.configuration(), settings_.isVerifyingRefinement());
}

QString RewritingViewModel::verificationFailure() const
{
    return RewritingPageText::verificationFailure(settings_.connectionMessage()).value_or(QString());
}

QString RewritingViewModel::modelValue() const
{
    return RewritingPageText::modelValue(settings_.configuration(), settings_.rewritingModelSummary());
}

QString RewritingViewModel::modelAction() const
{
    return RewritingPageText::modelAction(settings_.configuration());
}

QString RewritingViewModel::writingContextSummary() const
{
    return RewritingPageText::writingContextSummary(settings_.writingContext(), settings_.configuration());
}

bool RewritingViewModel::showsSpeedPicker() const
{
    return RewritingPageText::speedControls(settings_.configuration(), settings_.agentHarnessStatus()).showsPicker;
}

QStringList RewritingViewModel::speedNotes() const
{
    return RewritingPageText::speedControls(settings_.configuration(), settings_.agentHarnessStatus()).notes;
}

QString RewritingViewModel::speed() const
{
    return toRaw(settings_.configuration().refinementMode);
}

void RewritingViewModel::setSpeed(const QString& raw)
{
    const std::optional<LocalLLMRefinementMode> mode = fromRaw<LocalLLMRefinementMode>(raw);
    if (!mode || *mode == settings_.configuration().refinementMode) {
        return;
    }
    editConfiguration([&](auto& next) { next.refinementMode = *mode; });
}

QVariantList RewritingViewModel::speedModes() const
{
    QVariantList modes;
    for (const LocalLLMRefinementMode mode : allLocalLLMRefinementModes) {
        modes.append(
            QVariantMap {{QStringLiteral("value"), toRaw(mode)}, {QStringLiteral("title"), displayName(mode)}});
    }
    return modes;
}

void RewritingViewModel::setDefaultInstruction(const QString& text)
{
    if (text == settings_.configuration().defaultPrompt) {
        return;
    }
    editConfiguration([&](auto& next) { next.defaultPrompt = text; });
}

std::optional<ActiveApplicationTarget> RewritingViewModel::lastApp() const
{
    return ActiveApplicationContext::lastDictationTarget(defaults_);
}

QString RewritingViewModel::appInstructionsCaption() const
{
    return lastApp() ? QStringLiteral("Replace the default instruction in one app.")
                     : QStringLiteral("Dictate once in an app to add it here by name.");
}

QString RewritingViewModel::addAppTitle() const
{
    const std::optional<ActiveApplicationTarget> app = lastApp();
    return app ? QStringLiteral("Add ") + app->applicationName : QString();
}

bool RewritingViewModel::canAddApp() const
{
    const std::optional<ActiveApplicationTarget> app = lastApp();
    if (!app) {
        return false;
    }
    const QString identity = instructionIdentity(app->bundleIdentifier);
    const auto& rules = settings_.configuration().appRules;
    return std::none_of(rules.begin(), rules.end(), [&](const LLMAppPromptRule& rule) {
        return instructionIdentity(rule.bundleIdentifier) == identity;
    });
}

void RewritingViewModel::addLastApp()
{
    if (canAddApp()) {
        settings_.addRule(*lastApp());
    }
}

std::optional<size_t> RewritingViewModel::ruleIndex(const QString& ruleId) const
{
    const QUuid id(ruleId);
    const auto& rules = settings_.configuration().appRules;
    const auto rule = std::find_if(rules.begin(), rules.end(), [&](const auto& each) { return each.id == id; });
    return rule == rules.end() ? std::nullopt : std::optional<size_t>(rule - rules.begin());
}

void RewritingViewModel::setRulePrompt(const QString& ruleId, const QString& text)
{
    const std::optional<size_t> index = ruleIndex(ruleId);
    if (index && settings_.configuration().appRules[*index].prompt != text) {
        editConfiguration([&](auto& next) { next.appRules[*index].prompt = text; });
    }
}

void RewritingViewModel::setRuleEnabled(const QString& ruleId, bool enabled)
{
    const std::optional<size_t> index = ruleIndex(ruleId);
    if (index && settings_.configuration().appRules[*index].isEnabled != enabled) {
        editConfiguration([&](auto& next) { next.appRules[*index].isEnabled = enabled; });
    }
}

void RewritingViewModel::removeRule(const QString& ruleId)
{
    if (const std::optional<size_t> index = ruleIndex(ruleId)) {
        editConfiguration([&](auto& next) { next.appRules.erase(next.appRules.begin() + qsizetype(*index)); });
    }
}

QVariantList RewritingViewModel::savedInstructions() const
{
    QVariantList rows;
    for (const PromptRevision& revision : promptHistory_.missingAppInstructions(settings_.configuration())) {
        rows.append(QVariantMap {
            {QStringLiteral("revisionId"), revision.id.toString(QUuid::WithoutBraces)},
            {QStringLiteral("name"), savedInstructionName(revision, QStringLiteral("Application"))},
            {QStringLiteral("historyName"), savedInstructionName(revision, QStringLiteral("application"))},
        });
    }
    return rows;
}

void RewritingViewModel::openDefaultHistory()
{
    openHistory(QStringLiteral("Default instruction"), PromptRevisionTarget::defaultInstruction());
}

void RewritingViewModel::openRuleHistory(const QString& ruleId)
{
    if (const std::optional<size_t> index = ruleIndex(ruleId)) {
        const LLMAppPromptRule& rule = settings_.configuration().appRules[*index];
        openHistory(instructionTitle(rule.applicationName),
                    PromptRevisionTarget::appInstruction(instructionIdentity(rule.bundleIdentifier)));
    }
}

void RewritingViewModel::openSavedHistory(const QString& revisionId)
{
    const QUuid id(revisionId);
    for (const PromptRevision& revision : promptHistory_.missingAppInstructions(settings_.configuration())) {
        if (revision.id == id) {
            openHistory(instructionTitle(savedInstructionName(revision, QStringLiteral("application"))),
                        revision.target);
            return;
        }
    }
}

void RewritingViewModel::openHistory(const QString& title, const PromptRevisionTarget& target)
{
    RewritingSettingsModel& settings = settings_;
    historySheet_.reset(
        new PromptHistorySheetModel(promptHistory_, title, target, settings.currentPromptText(target),
                                    [&settings](const PromptRevision& revision) { settings.restorePrompt(revision); }));
    emit historySheetChanged();
}

void RewritingViewModel::closeHistory()
{
    if (!historySheet_) {
        return;
    }
    historySheet_.reset();
    emit historySheetChanged();
}

bool RewritingViewModel::removesFillerWords() const
{
    return defaults_.boolValue(rewritingAutoEditKey);
}

void RewritingViewModel::setRemovesFillerWords(bool on)
{
    defaults_.setValue(rewritingAutoEditKey, on);
}

bool RewritingViewModel::smartTrailingPunctuation() const
{
    return SmartTrailingPunctuation::isEnabled(defaults_);
}

void RewritingViewModel::setSmartTrailingPunctuation(bool on)
{
    defaults_.setValue(rewritingSmartPunctuationKey, on);
}

void RewritingViewModel::openModels()
{
    navigator_.showModels(ModelsTab::rewriting);
}

void RewritingViewModel::openPrivacySettings()
{
    navigator_.showSettings(SettingsTab::privacy);
}

void RewritingViewModel::openDictionary()
{
    navigator_.show(SidebarItem::dictionary);
}
