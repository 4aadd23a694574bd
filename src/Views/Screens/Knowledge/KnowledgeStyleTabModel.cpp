#include "Views/Screens/Knowledge/KnowledgeStyleTabModel.h"

#include "Models/InterfaceSurface.h"
#include "Models/LLMProvider.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/Learning/RefinementGuidance.h"
#include "Services/Learning/StyleLearningService.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Knowledge/KnowledgeContents.h"
#include "Views/Screens/Knowledge/StyleScopeCardText.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

namespace {

const QString guideControlsState = QStringLiteral("controls");

}

KnowledgeStyleTabModel::KnowledgeStyleTabModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
{
    RewritingSettingsModel* settings = &services_.settings;
    for (const auto published :
         {&RewritingSettingsModel::configurationPublished, &RewritingSettingsModel::writingContextPublished,
          &RewritingSettingsModel::learningPublished}) {
        connect(settings, published, this, &KnowledgeStyleTabModel::settingsChanged);
    }
    // The learn-now message is published with the rest of the model's state.
    connect(settings, &RewritingSettingsModel::statePublished, this, &KnowledgeStyleTabModel::runChanged);
    connect(&services_.styleLearning, &StyleLearningService::runningScopeChanged, this, [this] {
        emit runChanged();
        emit scopesChanged();
    });
    connect(&services_.learning, &LearningStore::stateChanged, this, [this] {
        followHabits();
        emit scopesChanged();
    });
    connect(&services_.learning, &LearningStore::samplesChanged, this, &KnowledgeStyleTabModel::scopesChanged);
    followHabits();
}

KnowledgeStyleTabModel::~KnowledgeStyleTabModel() = default;

bool KnowledgeStyleTabModel::showsLearningOffNotice() const
{
    return !services_.settings.learningEnabled();
}

QString KnowledgeStyleTabModel::styleGuideState() const
{
    const LLMPostProcessingConfiguration& configuration = services_.settings.configuration();
    if (!configuration.hasRewritingModel()) {
        return QStringLiteral("needsModel");
    }
    if (!configuration.isEnabled) {
        return QStringLiteral("needsRewriting");
    }
    return guideControlsState;
}

bool KnowledgeStyleTabModel::usesModel() const
{
    return services_.settings.learning().usesModel;
}

void KnowledgeStyleTabModel::setUsesModel(bool uses)
{
    LearningSettings learning = services_.settings.learning();
    learning.usesModel = uses;
    services_.settings.setLearning(learning);
}

QString KnowledgeStyleTabModel::learningModelSummary() const
{
    if (const std::optional<QString> learningModel = services_.settings.learning().trimmedLearningModel()) {
        return *learningModel;
    }
    const QString rewritingModel = services_.settings.configuration().model.trimmed();
    if (rewritingModel.isEmpty()) {
        return QStringLiteral("Same as rewriting");
    }
    return QStringLiteral("Same as rewriting (") + rewritingModel + QLatin1Char(')');
}

QString KnowledgeStyleTabModel::contextDescription() const
{
    if (!contextAvailable()) {
        return QStringLiteral("Needs text near the cursor, under Settings, Privacy.");
    }
    return QStringLiteral("Shows the learning model what you were replying to, so guides can tell situations apart. "
                          "The text goes to ")
        + services_.settings.learningDestinationDescription() + QLatin1Char('.');
}

bool KnowledgeStyleTabModel::contextAvailable() const
{
    return services_.settings.writingContext().isEnabled;
}

bool KnowledgeStyleTabModel::contextEnabled() const
{
    return services_.settings.learning().allowsContextLearning(services_.settings.configuration(),
                                                               services_.settings.writingContext());
}

QString KnowledgeStyleTabModel::contextConsentTitle() const
{
    return QStringLiteral("Let ") + services_.settings.learningDestinationName()
        + QStringLiteral(" learn from text near the cursor?");
}

QString KnowledgeStyleTabModel::contextConsentMessage() const
{
    return QStringLiteral("Tarvik will keep the text around the cursor with each dictation for up to 14 days, and "
                          "send it with your dictations and edits to ")
        + services_.settings.learningDestinationDescription()
        + QStringLiteral(" when it learns your style. It is then deleted, and never appears in History.");
}

bool KnowledgeStyleTabModel::showsRunProgress() const
{
    return services_.styleLearning.runningScope().has_value();
}

QString KnowledgeStyleTabModel::runLine() const
{
    if (const std::optional<LearningScope>& running = services_.styleLearning.runningScope()) {
        return QStringLiteral("Learning style for ") + displayName(running->surface).toLower() + QChar(0x2026);
    }
    return services_.settings.learnNowMessage().value_or(
        QStringLiteral("Runs by itself while you are not dictating, every few hours until a kind of field has a guide "
                       "and about once a day after that."));
}

bool KnowledgeStyleTabModel::runLineIsNews() const
{
    return showsRunProgress() || services_.settings.learnNowMessage().has_value();
}

bool KnowledgeStyleTabModel::learnNowEnabled() const
{
    return !services_.styleLearning.isRunning();
}

QString KnowledgeStyleTabModel::cloudNote() const
{
    const LLMPostProcessingConfiguration& configuration = services_.settings.configuration();
    if (styleGuideState() != guideControlsState || !isCloud(configuration.provider)) {
        return {};
    }
    return QStringLiteral("Rewriting with ") + displayName(configuration.provider)
        + QStringLiteral(" gets the style guide and spellings with each transcript.");
}

QVariantList KnowledgeStyleTabModel::scopes() const
{
    const QDateTime now = services_.clock();
    QVariantList cards;
    for (const LearningScope& scope : KnowledgeContents::styleScopes(services_.learning)) {
        cards.append(card(scope, now));
    }
    return cards;
}

void KnowledgeStyleTabModel::setContextEnabled(bool enabled)
{
    if (enabled) {
        setAsksContextConsent(true);
    } else {
        services_.settings.withdrawLearningContext();
    }
}

void KnowledgeStyleTabModel::allowContext()
{
    services_.settings.allowLearningContext();
    setAsksContextConsent(false);
}

void KnowledgeStyleTabModel::declineContext()
{
    setAsksContextConsent(false);
}

void KnowledgeStyleTabModel::learnNow()
{
    // A request during a run would start nothing and wrongly say there is nothing to learn from.
    if (services_.styleLearning.isRunning()) {
        return;
    }
    services_.settings.learnNow();
}

void KnowledgeStyleTabModel::turnOnLearning()
{
    services_.settings.setLearningEnabled(true);
}

void KnowledgeStyleTabModel::chooseModel()
{
    services_.navigator.showModels(ModelsTab::rewriting);
}

void KnowledgeStyleTabModel::openRewriting()
{
    services_.navigator.show(SidebarItem::rewriting);
}

void KnowledgeStyleTabModel::changeLearningModel()
{
    services_.navigator.showModels(ModelsTab::learning);
}

void KnowledgeStyleTabModel::openPrivacySettings()
{
    services_.navigator.showSettings(SettingsTab::privacy);
}

void KnowledgeStyleTabModel::openHistory(const QString& scopeId)
{
    const std::optional<LearningScope> scope = shownScope(scopeId);
    if (!scope) {
        return;
    }
    const PromptRevisionTarget target = PromptRevisionTarget::learnedStyle(*scope);
    LearningStore& learning = services_.learning;
    const Clock clock = services_.clock;
    historySheet_.reset(new PromptHistorySheetModel(
        services_.promptHistory, QStringLiteral("Learned style for ") + displayName(scope->surface).toLower(), target,
        services_.settings.currentPromptText(target),
        [&learning, clock](const PromptRevision& revision) { learning.restoreStyle(revision, clock()); }));
    emit historySheetChanged();
}

void KnowledgeStyleTabModel::closeHistory()
{
    if (!historySheet_) {
        return;
    }
    historySheet_.reset();
    emit historySheetChanged();
}

void KnowledgeStyleTabModel::forgetScope(const QString& scopeId)
{
    if (const std::optional<LearningScope> scope = shownScope(scopeId)) {
        services_.learning.forgetStyle(*scope, services_.clock());
    }
}

std::optional<LearningScope> KnowledgeStyleTabModel::shownScope(const QString& scopeId) const
{
    for (const LearningScope& scope : KnowledgeContents::styleScopes(services_.learning)) {
        if (scope.id() == scopeId) {
            return scope;
        }
    }
    return std::nullopt;
}

QVariantMap KnowledgeStyleTabModel::card(const LearningScope& scope, const QDateTime& now) const
{
    const std::optional<StyleProfile> profile = services_.learning.profile(scope);
    QVariantList habits;
    if (profile) {
        for (const StyleTrait trait : allStyleTraits) {
            const std::optional<TraitEstimate> estimate = profile->estimate(trait);
            if (estimate && estimate->evidence() >= 1) {
                habits.append(QVariantMap {
                    {QStringLiteral("name"), displayName(trait)},
                    {QStringLiteral("description"), StyleScopeCardText::habitDescription(trait, *estimate)},
                });
            }
        }
    }
    QStringList guideNotes;
    QString guideFooter;
    if (const std::optional<StyleGuide> guide = services_.learning.state().guide(scope);
        guide && !guide->notes.isEmpty()) {
        guideNotes = guide->notes;
        guideFooter = StyleScopeCardText::guideFooter(*guide, now);
    }
    const std::optional<StyleLearningRun> run = services_.learning.state().run(scope);
    return {
        {QStringLiteral("scopeId"), scope.id()},
        {QStringLiteral("title"), displayName(scope.surface)},
        {QStringLiteral("icon"), systemImage(scope.surface)},
        {QStringLiteral("language"), scope.languageDisplayName()},
        {QStringLiteral("habits"), habits},
        {QStringLiteral("guideNotes"), guideNotes},
        {QStringLiteral("guideFooter"), guideFooter},
        {QStringLiteral("measuredNotes"), RefinementGuidance::profileNotes(profile)},
        {QStringLiteral("isLearning"), services_.styleLearning.runningScope() == scope},
        {QStringLiteral("runText"), run ? StyleScopeCardText::runDescription(*run, now) : QString()},
        {QStringLiteral("runIcon"), run ? StyleScopeCardText::icon(run->outcome) : QString()},
        {QStringLiteral("runIconMuted"), run && run->outcome == StyleLearningOutcome::failed},
        {QStringLiteral("storage"),
         StyleScopeCardText::storageDescription(services_.learning.samples(scope),
                                                services_.learning.exampleCount(scope))
             .value_or(QString())},
    };
}

void KnowledgeStyleTabModel::followHabits()
{
    const bool hasHabits = !services_.learning.state().measured.isEmpty();
    if (hasHabits == (habitsSection_ != nullptr)) {
        return;
    }
    habitsSection_.reset(hasHabits ? new CountedHabitsSectionModel(services_.learning, services_.clock) : nullptr);
    emit habitsSectionChanged();
}

void KnowledgeStyleTabModel::setAsksContextConsent(bool asks)
{
    if (asksContextConsent_ == asks) {
        return;
    }
    asksContextConsent_ = asks;
    emit asksContextConsentChanged();
}
