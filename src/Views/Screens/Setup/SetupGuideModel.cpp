#include "Views/Screens/Setup/SetupGuideModel.h"

#include "Constants/ShortcutNames.h"
#include "Models/HotkeyOption.h"
#include "Models/LanguageCycleSettings.h"
#include "Models/SetupGuideProgress.h"
#include "Models/SetupRecommendation.h"
#include "Services/AppMover.h"
#include "Services/HistoryService.h"
#include "Services/ModelDownloadService.h"
#include "Services/PermissionMonitor.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Utilities/AppLogger.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/DescribedError.h"
#include "Utilities/PreferredLanguages.h"
#include "Views/Components/SpeechDownloadStatusModel.h"
#include "Views/FirstModelRedirect.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Setup/SetupGuideFrame.h"
#include "Views/Screens/Setup/SetupSettingsStore.h"

#include <QLocale>
#include <algorithm>

namespace {

const QString automaticLanguage = QString::fromLatin1(LanguageCycleSettings::automaticLanguage);

QStringList withoutAutomatic(QStringList codes)
{
    codes.removeAll(automaticLanguage);
    return codes;
}

QStringList storedLanguageSelection(const DefaultsStore& defaults)
{
    return LanguageCycleSettings::codes(
        defaults.stringValue(QString::fromLatin1(LanguageCycleSettings::selectedLanguagesKey)).value_or(QString()));
}

// The stored settings the key guide is made of, besides the settings model's companion.
bool isKeyGuideSetting(const QString& key)
{
    static const QStringList keys {
        QString::fromLatin1(HotkeySettings::selectedHotkeyKey),
        QString::fromLatin1(HotkeySettings::recordingModeKey),
        QString::fromLatin1(LanguageCycleSettings::selectedLanguagesKey),
        QString::fromLatin1(LanguageCycleSettings::transcriptionLanguageKey),
        QString::fromLatin1(ShortcutNames::writingDraft),
    };
    return keys.contains(key);
}

}

SetupGuideModel::SetupGuideModel(Mode mode, DefaultsStore& defaults, QObject* parent)
    : SetupGuideModel(mode, defaults, Collaborators {}, parent)
{
}

SetupGuideModel::SetupGuideModel(Mode mode, DefaultsStore& defaults, Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , mode_(mode)
    , defaults_(defaults)
    , settings_(collaborators.settings ? *collaborators.settings : RewritingSettingsModel::shared())
    , downloads_(std::move(collaborators.downloads))
    , capability_(collaborators.capability ? *collaborators.capability : DeviceCapability::current())
    , isAnyDownloadRunning_(collaborators.isAnyDownloadRunning
                                ? std::move(collaborators.isAnyDownloadRunning)
                                : [] { return ModelDownloadService::shared().isAnyDownloading(); })
    , downloadSource_(collaborators.downloadSource)
    , mover_(collaborators.mover ? *collaborators.mover : AppMover::shared())
    , permissions_(collaborators.permissions ? *collaborators.permissions : PermissionMonitor::shared())
    , settingsLinks_(collaborators.settingsLinks.value_or(SystemSettingsLinks()))
    , history_(collaborators.history)
    , apps_(collaborators.apps)
    , modelSearch_(std::move(collaborators.modelSearch))
    , navigator_(collaborators.navigator)
    , step_(mode == Mode::firstRun ? SetupStep::welcome : SetupStep::writing)
{
    const bool neverCompleted = !SetupGuideProgress::isComplete(defaults_);
    const bool freshFirstRun = mode_ == Mode::firstRun && neverCompleted;

    choices_ = SetupChoices::read(currentSettings(), settings_.configuration());
    if (freshFirstRun) {
        choices_.writingMode = SetupChoices::WritingMode::draftsWhenAsked;
    }
    if (neverCompleted) {
        undecided_ = {SetupDecision::reading, SetupDecision::learning};
    }

    const QStringList storedSelection = storedLanguageSelection(defaults_);
    if (freshFirstRun && storedSelection.isEmpty()) {
        if (collaborators.suggestedLanguages) {
            languages_ = *collaborators.suggestedLanguages;
        } else {
            const SystemLanguages system =
                collaborators.systemLanguages ? collaborators.systemLanguages() : currentSystemLanguages();
            languages_ = SetupRecommendation::languages(system.preferred, system.region);
        }
        suggestsLanguages_ = true;
    } else {
        languages_ = storedSelection.isEmpty() ? QStringList {LanguageCycleSettings::activeLanguage(defaults_)}
                                               : storedSelection;
    }

    for (const auto published :
         {&RewritingSettingsModel::configurationPublished, &RewritingSettingsModel::writingContextPublished,
          &RewritingSettingsModel::learningPublished, &RewritingSettingsModel::companionPublished,
          &RewritingSettingsModel::statePublished}) {
        connect(&settings_, published, this, &SetupGuideModel::settingsChanged);
    }
    connect(&defaults_, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (isKeyGuideSetting(key)) {
            emit settingsChanged();
        }
        if (key == QLatin1String(SelectedModelWarmupService::selectedModelKey)) {
            emit selectedModelChanged();
        }
    });

    for (const auto frameChange :
         {&SetupGuideModel::stepChanged, &SetupGuideModel::visitedChanged, &SetupGuideModel::undecidedChanged}) {
        connect(this, frameChange, this, &SetupGuideModel::frameChanged);
    }
    if (collaborators.downloadSource) {
        downloadStatus_ =
            new SpeechDownloadStatusModel(*collaborators.downloadSource, AIModel::catalogModels(defaults_), this);
    }

    if (freshFirstRun) {
        startSpeechDownload();
    }
}

SetupGuideModel::SystemLanguages SetupGuideModel::currentSystemLanguages()
{
    const QLocale::Territory territory = QLocale::system().territory();
    return {PreferredLanguages::names(),
            territory == QLocale::AnyTerritory ? std::nullopt : std::optional(QLocale::territoryToCode(territory))};
}

void SetupGuideModel::setStep(SetupStep step)
{
    if (step_ != step) {
        step_ = step;
        emit stepChanged();
    }
}

void SetupGuideModel::setChoices(const SetupChoices& choices)
{
    if (choices_ != choices) {
        choices_ = choices;
        emit choicesChanged();
    }
}

std::vector<SetupStep> SetupGuideModel::steps() const
{
    std::vector<SetupStep> steps(allSetupSteps.begin(), allSetupSteps.end());
    if (mode_ == Mode::revisit) {
        std::erase(steps, SetupStep::welcome);
    }
    return steps;
}

std::vector<SetupStep> SetupGuideModel::steps(SetupStepPart part) const
{
    std::vector<SetupStep> inPart = steps();
    std::erase_if(inPart, [part](SetupStep step) { return SetupSteps::part(step) != part; });
    return inPart;
}

bool SetupGuideModel::isLastStep() const
{
    const std::vector<SetupStep> all = steps();
    return !all.empty() && all.back() == step_;
}

bool SetupGuideModel::endsDictationPart() const
{
    return step_ == SetupStep::tryIt && mode_ == Mode::firstRun;
}

bool SetupGuideModel::canContinue() const
{
    return step_ != SetupStep::privacy || undecided_.empty();
}

bool SetupGuideModel::canOpen(SetupStep step) const
{
    return mode_ == Mode::revisit || isVisited(step) || step == step_;
}

SetupKeyGuide SetupGuideModel::keyGuide() const
{
    SetupKeyGuide guide = SetupKeyGuide::current(settings_.companion(), defaults_);
    guide.languages = languages_;
    // Until the user reaches the writing step, the first run's default mode is only a proposal.
    if (mode_ == Mode::revisit || step_ == SetupStep::writing || isVisited(SetupStep::writing)) {
        guide.writingMode = choices_.writingMode;
    }
    return guide;
}

std::optional<SetupPrivacy> SetupGuideModel::privacy() const
{
    if (!undecided_.empty()) {
        return std::nullopt;
    }
    return SetupPrivacies::matching(currentSettings(), settings_.configuration());
}

std::vector<SetupConsent> SetupGuideModel::missingConsents() const
{
    return SetupConsents::missing(currentSettings(), settings_.configuration());
}

std::vector<SetupConsent> SetupGuideModel::neededConsents() const
{
    const std::vector<SetupConsent> all(allSetupConsents.begin(), allSetupConsents.end());
    return SetupConsents::missing(SetupConsents::withdrawing(all, currentSettings()), settings_.configuration());
}

QString SetupGuideModel::startingLanguage() const
{
    const QString stored = LanguageCycleSettings::activeLanguage(defaults_);
    const QStringList spoken = withoutAutomatic(languages_);
    return !spoken.isEmpty() && !spoken.contains(stored) ? spoken.first() : stored;
}

void SetupGuideModel::go(SetupStep to)
{
    visit(step_);
    setStep(to);
}

void SetupGuideModel::next()
{
    if (!canContinue()) {
        return;
    }
    const SetupStep leaving = step_;
    commit(leaving);
    visit(leaving);
    const std::vector<SetupStep> all = steps();
    const auto position = std::find(all.begin(), all.end(), leaving);
    if (position != all.end() && std::next(position) != all.end()) {
        setStep(*std::next(position));
    }
}

void SetupGuideModel::back()
{
    const std::vector<SetupStep> all = steps();
    const auto position = std::find(all.begin(), all.end(), step_);
    if (position != all.end() && position != all.begin()) {
        setStep(*std::prev(position));
    }
}

void SetupGuideModel::goTo(const QString& step)
{
    if (const std::optional<SetupStep> known = fromRaw<SetupStep>(step)) {
        go(*known);
    }
}

void SetupGuideModel::runPrimary()
{
    if (!isLastStep()) {
        next();
        return;
    }
    finish();
    // With a decision still open, finishing moved the guide to the privacy step instead.
    if (mode_ == Mode::revisit && isLastStep()) {
        emit dismissRequested();
    }
}

QString SetupGuideModel::modeRaw() const
{
    return mode_ == Mode::firstRun ? QStringLiteral("firstRun") : QStringLiteral("revisit");
}

QVariantList SetupGuideModel::stepGroupsForView() const
{
    QVariantList groups;
    for (const SetupGuideFrame::StepGroup& group : SetupGuideFrame::stepGroups(*this)) {
        QVariantList rows;
        for (const SetupGuideFrame::StepRow& row : group.rows) {
            rows.append(QVariantMap {{QStringLiteral("step"), toRaw(row.step)},
                                     {QStringLiteral("title"), row.title},
                                     {QStringLiteral("isCurrent"), row.isCurrent},
                                     {QStringLiteral("isDone"), row.isDone},
                                     {QStringLiteral("canOpen"), row.canOpen},
                                     {QStringLiteral("hint"), row.hint}});
        }
        groups.append(QVariantMap {{QStringLiteral("heading"), group.heading}, {QStringLiteral("rows"), rows}});
    }
    return groups;
}

QVariantMap SetupGuideModel::footerForView() const
{
    const SetupGuideFrame::Footer footer = SetupGuideFrame::footer(*this);
    return {{QStringLiteral("showsClose"), footer.showsClose},
            {QStringLiteral("showsBack"), footer.showsBack},
            {QStringLiteral("laterTitle"), footer.laterTitle},
            {QStringLiteral("primaryTitle"), footer.primaryTitle},
            {QStringLiteral("primaryEnabled"), footer.primaryEnabled},
            {QStringLiteral("primaryTooltip"), footer.primaryTooltip},
            {QStringLiteral("showsFinishLater"), footer.showsFinishLater}};
}

void SetupGuideModel::setWritingMode(SetupChoices::WritingMode mode)
{
    SetupChoices choices = choices_;
    choices.writingMode = mode;
    setChoices(choices);
    applyAnswers();
}

void SetupGuideModel::setReading(SetupChoices::Reading reading)
{
    SetupChoices choices = choices_;
    choices.reading = reading;
    setChoices(choices);
    decide({SetupDecision::reading});
    applyAnswers();
}

void SetupGuideModel::setLearning(bool fromDictation, bool fromWriting)
{
    SetupChoices choices = choices_;
    choices.learnsFromDictation = fromDictation;
    choices.learnsFromWriting = fromWriting;
    setChoices(choices);
    decide({SetupDecision::learning});
    applyAnswers();
}

void SetupGuideModel::setPrivacy(SetupPrivacy privacy)
{
    const SetupChoices::WritingMode writingMode = choices_.writingMode;
    setChoices(SetupPrivacies::choices(privacy, writingMode));
    decide({SetupDecision::reading, SetupDecision::learning});
    store(SetupPrivacies::applied(privacy, currentSettings(), writingMode, settings_.configuration()));
}

void SetupGuideModel::grant(const std::vector<SetupConsent>& consents)
{
    if (!consents.empty()) {
        store(SetupConsents::granting(consents, currentSettings(), settings_.configuration()));
    }
}

void SetupGuideModel::withdraw(const std::vector<SetupConsent>& consents)
{
    store(SetupConsents::withdrawing(consents, currentSettings()));
}

void SetupGuideModel::toggleLanguage(const QString& code)
{
    QStringList chosen = withoutAutomatic(languages_);
    if (chosen.contains(code)) {
        if (chosen.size() == 1) {
            return;
        }
        chosen.removeAll(code);
    } else {
        chosen.append(code);
    }
    setLanguages(chosen);
    saveLanguages();
    followLanguages();
}

void SetupGuideModel::finish()
{
    if (!undecided_.empty()) {
        setStep(SetupStep::privacy);
        return;
    }
    commit(step_);
    SetupGuideProgress::markComplete(defaults_);
    leave();
}

void SetupGuideModel::finishLater()
{
    commit(step_);
    leave();
}

SetupSettings SetupGuideModel::currentSettings() const
{
    return SetupSettingsStore::current(settings_, defaults_);
}

void SetupGuideModel::store(const SetupSettings& settings)
{
    SetupSettingsStore::write(settings_, settings, defaults_);
}

void SetupGuideModel::applyAnswers()
{
    store(choices_.applied(currentSettings(), settings_.configuration()));
}

void SetupGuideModel::commit(SetupStep step)
{
    // The pages store each answer as it is chosen; committing the writing step also stores the
    // first run's default mode when the user left it untouched.
    if (step == SetupStep::writing) {
        applyAnswers();
    } else if (step == SetupStep::languages && suggestsLanguages_) {
        saveLanguages();
    }
}

void SetupGuideModel::visit(SetupStep step)
{
    if (visited_.insert(step).second) {
        emit visitedChanged();
    }
}

void SetupGuideModel::decide(const std::set<SetupDecision>& decisions)
{
    bool changed = false;
    for (const SetupDecision decision : decisions) {
        changed = undecided_.erase(decision) > 0 || changed;
    }
    if (changed) {
        emit undecidedChanged();
    }
}

void SetupGuideModel::leave()
{
    if (!selectedModel().isEmpty() || speechDownload_ || isAnyDownloadRunning_()) {
        defaults_.setValue(FirstModelRedirect::hasShownModelPromptKey, true);
    }
    // In a first run this is what replaces the guide with the main view.
    defaults_.setValue(QString::fromLatin1(HotkeySettings::hasCompletedOnboardingKey), true);
}

void SetupGuideModel::setLanguages(const QStringList& languages)
{
    if (languages_ != languages) {
        languages_ = languages;
        emit languagesChanged();
    }
}

void SetupGuideModel::setSuggestsLanguages(bool suggests)
{
    if (suggestsLanguages_ != suggests) {
        suggestsLanguages_ = suggests;
        emit suggestsLanguagesChanged();
    }
}

void SetupGuideModel::setSpeechDownload(const std::optional<QString>& variant)
{
    if (speechDownload_ != variant) {
        speechDownload_ = variant;
        if (downloadStatus_ && variant) {
            downloadStatus_->setVariant(*variant);
        }
        emit speechDownloadChanged();
    }
}

void SetupGuideModel::saveLanguages()
{
    // "auto" is a way to start, never one of the languages the key cycles through.
    const QStringList chosen = withoutAutomatic(languages_);
    if (chosen.isEmpty()) {
        return;
    }
    setSuggestsLanguages(false);
    if (chosen != storedLanguageSelection(defaults_)) {
        LanguageCycleSettings::saveSelectedLanguageCodes(chosen, defaults_);
    }
    if (!chosen.contains(LanguageCycleSettings::activeLanguage(defaults_))) {
        defaults_.setValue(QString::fromLatin1(LanguageCycleSettings::transcriptionLanguageKey), chosen.first());
    }
}

QString SetupGuideModel::selectedModel() const
{
    return defaults_.stringValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey)).value_or(QString());
}

void SetupGuideModel::selectModel(const QString& variant)
{
    defaults_.setValue(QString::fromLatin1(SelectedModelWarmupService::selectedModelKey), variant);
}

const AIModel& SetupGuideModel::recommendedSpeechModel() const
{
    return SetupRecommendation::speechModel(languages_, capability_, SetupRecommendation::everySystemMajor);
}

QString SetupGuideModel::recommendedVariant() const
{
    return recommendedSpeechModel().variant;
}

void SetupGuideModel::startSpeechDownload()
{
    if (!downloads_ || !selectedModel().isEmpty()) {
        return;
    }
    const QString variant = recommendedVariant();
    setSpeechDownload(variant);
    adoptOrDownload(QPointer(this), *downloads_, variant);
}

QCoro::Task<> SetupGuideModel::adoptOrDownload(QPointer<SetupGuideModel> guide, SpeechModelDownloads downloads,
                                               QString variant)
{
    try {
        auto refreshing = downloads.refresh();
        co_await std::move(refreshing);
    } catch (...) {
        // What is on disk is then read again below, model by model.
        AppLogger::error(QStringLiteral("Could not rescan the speech models"), describedError(std::current_exception()),
                         AppLogger::transcription());
    }
    // A guide closed meanwhile, or one that moved on to another model, leaves this one alone.
    if (!guide || guide->speechDownload_ != variant) {
        co_return;
    }
    if (downloads.isInstalled(variant)) {
        if (guide->selectedModel().isEmpty()) {
            guide->selectModel(variant);
        }
    } else if (!downloads.isDownloading(variant)) {
        downloads.start(variant);
    }
}

void SetupGuideModel::followLanguages()
{
    if (!downloads_ || !speechDownload_) {
        return;
    }
    const QString following = *speechDownload_;
    const QString selected = selectedModel();
    if (!selected.isEmpty() && selected != following) {
        // The user chose a model of their own; the guide no longer picks one.
        setSpeechDownload(std::nullopt);
        return;
    }
    const QString recommended = recommendedVariant();
    if (recommended == following) {
        return;
    }
    if (downloads_->isDownloading(following)) {
        downloads_->cancel(following);
    }
    setSpeechDownload(recommended);
    if (downloads_->isInstalled(recommended)) {
        selectModel(recommended);
    } else if (!downloads_->isDownloading(recommended)) {
        downloads_->start(recommended);
    }
}
