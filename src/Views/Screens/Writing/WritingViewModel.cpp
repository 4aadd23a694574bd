#include "Views/Screens/Writing/WritingViewModel.h"

#include "Constants/ShortcutNames.h"
#include "Services/Companion/DraftShortcutRegistrar.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Writing/WritingHelpText.h"

WritingViewModel::WritingViewModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , settings_(collaborators.settings)
    , navigator_(collaborators.navigator)
    , permissions_(collaborators.permissions)
    , learning_(std::make_unique<WritingLearningStatus>(WritingLearningStatus::Collaborators {
          .learner = collaborators.learner,
          .knowledge = collaborators.knowledge,
          .navigator = collaborators.navigator,
          .scheduler = collaborators.scheduler,
          .clock = collaborators.clock,
          .isWorking = [this] { return isWorking(); },
      }))
    , suggestionStatus_(std::make_unique<WritingSuggestionStatus>(WritingSuggestionStatus::Collaborators {
          .companion = collaborators.companion,
          .tally = collaborators.tally,
          .defaults = collaborators.defaults,
          .clock = collaborators.clock,
      }))
    , draftShortcut_(std::make_unique<ShortcutRecorderModel>(ShortcutRecorderModel::Collaborators {
          .defaults = collaborators.defaults,
          .name = QString::fromLatin1(ShortcutNames::writingDraft),
          .defaultSequence = QString::fromLatin1(ShortcutNames::writingDraftDefaultSequence),
          .suspend =
              [shortcuts = collaborators.shortcuts] {
                  if (shortcuts) {
                      shortcuts->disable(QString::fromLatin1(ShortcutNames::writingDraft));
                  }
              },
          .apply = [&companion = collaborators.companion] { companion.updateShortcut(); },
      }))
{
    for (const auto published :
         {&RewritingSettingsModel::configurationPublished, &RewritingSettingsModel::companionPublished,
          &RewritingSettingsModel::statePublished}) {
        connect(&settings_, published, this, &WritingViewModel::changed);
    }
    // "Read them now" follows whether the companion works.
    connect(this, &WritingViewModel::changed, learning_.get(), &WritingLearningStatus::changed);
    connect(&permissions_, &PermissionMonitor::checked, this, &WritingViewModel::readAccessibility);
}

WritingViewModel::~WritingViewModel() = default;

void WritingViewModel::setShown(bool isShown)
{
    if (isShown_ == isShown) {
        return;
    }
    isShown_ = isShown;
    if (isShown) {
        settings_.refreshConnectionIfNeeded();
        accessibilityReadings_ = permissions_.subscribe(accessibilityCheckInterval);
    } else {
        accessibilityReadings_.reset();
    }
    emit isShownChanged();
}

void WritingViewModel::readAccessibility()
{
    const std::optional<bool> trusted = permissions_.accessibilityTrusted();
    // Written only on a change: each write tells everything that observes the settings.
    if (isShown_ && trusted && *trusted != settings_.accessibilityGranted()) {
        settings_.setAccessibilityGranted(*trusted);
    }
}

bool WritingViewModel::isWorking() const
{
    return settings_.companion().isActive()
        && settings_.companionReadiness() == WritingCompanionSettings::Readiness::ready
        && settings_.accessibilityGranted();
}

std::optional<bool> WritingViewModel::keepsSessionReady() const
{
    const std::optional<AgentHarnessStatus>& status = settings_.agentHarnessStatus();
    return status ? std::optional<bool>(status->keepsSessionReady) : std::nullopt;
}

QString WritingViewModel::statusTitle() const
{
    return WritingHelpText::statusTitle(settings_.companion(), isWorking());
}

QString WritingViewModel::statusDescription() const
{
    return WritingHelpText::statusDescription(settings_.companion(), settings_.companionDestinationDescription());
}

bool WritingViewModel::showsAccessibilityStep() const
{
    return settings_.companion().isActive() && !settings_.accessibilityGranted();
}

QString WritingViewModel::readinessStepText() const
{
    if (!settings_.companion().isActive()) {
        return {};
    }
    const auto step =
        WritingHelpText::readinessStep(settings_.companionReadiness(), settings_.configuration().provider);
    return step ? step->text : QString();
}

QString WritingViewModel::readinessAction() const
{
    if (!settings_.companion().isActive()) {
        return {};
    }
    const auto step =
        WritingHelpText::readinessStep(settings_.companionReadiness(), settings_.configuration().provider);
    return step ? step->action : QString();
}

void WritingViewModel::turnOnAccessibility()
{
    permissions_.enableAccessibility(this, [](bool) {});
}

void WritingViewModel::performReadinessStep()
{
    switch (settings_.companionReadiness()) {
    case WritingCompanionSettings::Readiness::ready: return;
    case WritingCompanionSettings::Readiness::needsModel:
    case WritingCompanionSettings::Readiness::needsVerifiedConnection:
        navigator_.showModels(ModelsTab::rewriting);
        return;
    case WritingCompanionSettings::Readiness::needsConsent: askConsent(nullptr); return;
    }
}

bool WritingViewModel::learnsFromWriting() const
{
    return settings_.companion().learnsFromWriting;
}

void WritingViewModel::setLearnsFromWriting(bool on)
{
    setFeature(&WritingCompanionSettings::learnsFromWriting, on);
}

bool WritingViewModel::suggests() const
{
    return settings_.companion().suggests;
}

void WritingViewModel::setSuggests(bool on)
{
    setFeature(&WritingCompanionSettings::suggests, on);
}

void WritingViewModel::setFeature(Feature feature, bool on)
{
    if (on && settings_.companionReadiness() == WritingCompanionSettings::Readiness::needsConsent) {
        askConsent(feature);
        return;
    }
    editCompanion([&](WritingCompanionSettings& next) { next.*feature = on; });
}

void WritingViewModel::askConsent(Feature waiting)
{
    pendingFeature_ = waiting;
    showsConsent_ = true;
    emit changed();
}

QString WritingViewModel::consentTitle() const
{
    return WritingHelpText::consentTitle(settings_.configuration().provider);
}

QString WritingViewModel::consentMessage() const
{
    return WritingHelpText::consentMessage(settings_.configuration());
}

void WritingViewModel::allowConsent()
{
    const Feature waiting = pendingFeature_;
    pendingFeature_ = nullptr;
    showsConsent_ = false;
    settings_.allowWritingCompanion();
    // Read again after the grant: a record taken before it would write the grant away.
    if (waiting) {
        editCompanion([&](WritingCompanionSettings& next) { next.*waiting = true; });
    }
    emit changed();
}

void WritingViewModel::declineConsent()
{
    pendingFeature_ = nullptr;
    showsConsent_ = false;
    emit changed();
}

QString WritingViewModel::lookupConsentTitle() const
{
    return WritingHelpText::lookupConsentTitle(settings_.configuration().provider);
}

QString WritingViewModel::lookupConsentMessage() const
{
    return WritingHelpText::lookupConsentMessage(settings_.configuration().provider, keepsSessionReady());
}

void WritingViewModel::allowLookups()
{
    showsLookupConsent_ = false;
    settings_.allowLookups();
    emit changed();
}

void WritingViewModel::declineLookups()
{
    showsLookupConsent_ = false;
    emit changed();
}

bool WritingViewModel::showsLookupRow() const
{
    return settings_.companion().suggests && supportsLookups(settings_.configuration().provider);
}

bool WritingViewModel::lookupsAllowed() const
{
    return settings_.companion().allowsLookups(settings_.configuration());
}

void WritingViewModel::setLookupsAllowed(bool on)
{
    if (on) {
        showsLookupConsent_ = true;
        emit changed();
    } else {
        editCompanion([](WritingCompanionSettings& next) { next.lookupGrant.reset(); });
    }
}

QString WritingViewModel::lookupDescription() const
{
    return WritingHelpText::lookupDescription(settings_.configuration().provider, keepsSessionReady());
}

QString WritingViewModel::modelSummary() const
{
    return WritingHelpText::modelSummary(settings_.configuration(), settings_.companionModelName());
}

bool WritingViewModel::showsCloudSwitch() const
{
    return isCloud(settings_.configuration().provider);
}

QString WritingViewModel::cloudSwitchTitle() const
{
    return QStringLiteral("Send what you type to ") + displayName(settings_.configuration().provider);
}

bool WritingViewModel::cloudAllowed() const
{
    return settings_.companion().cloudGrant == WritingCompanionSettings::grant(settings_.configuration());
}

void WritingViewModel::setCloudAllowed(bool on)
{
    if (on) {
        askConsent(nullptr);
    } else {
        editCompanion([](WritingCompanionSettings& next) { next.cloudGrant.reset(); });
    }
}

void WritingViewModel::changeModel()
{
    navigator_.showModels(ModelsTab::writing);
}

QString WritingViewModel::timing() const
{
    return toRaw(settings_.companion().suggestionTiming);
}

void WritingViewModel::setTiming(const QString& raw)
{
    const auto timing = fromRaw<WritingCompanionSettings::SuggestionTiming>(raw);
    if (timing && *timing != settings_.companion().suggestionTiming) {
        editCompanion([&](WritingCompanionSettings& next) { next.suggestionTiming = *timing; });
    }
}

QString WritingViewModel::timingExplanation() const
{
    return WritingHelpText::timingExplanation(settings_.companion().suggestionTiming);
}

bool WritingViewModel::showsProgressAtCursor() const
{
    return settings_.companion().showsProgressAtCursor;
}

void WritingViewModel::setShowsProgressAtCursor(bool on)
{
    editCompanion([&](WritingCompanionSettings& next) { next.showsProgressAtCursor = on; });
}
