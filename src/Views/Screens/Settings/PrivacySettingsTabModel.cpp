#include "Views/Screens/Settings/PrivacySettingsTabModel.h"

#include "Models/ActiveApplicationContext.h"
#include "Models/SetupConsent.h"
#include "Models/SetupPrivacy.h"
#include "Platform/Desktop/DesktopApps.h"
#include "Services/Fields/ScreenTextSwitch.h"
#include "Services/Fields/VisualWritingConsent.h"
#include "Services/Fields/WebAppAccessibility.h"
#include "Utilities/DefaultsStore.h"
#include "Views/AppNavigator.h"
#include "Views/Components/SetupPrivacyCards.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Settings/ExcludedAppPickerModel.h"
#include "Views/Screens/Settings/HistoryRetentionSectionModel.h"
#include "Views/Screens/Setup/SetupSettingsStore.h"

PrivacySettingsTabModel::PrivacySettingsTabModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
    , retention_(new HistoryRetentionSectionModel(services_.history, &QDateTime::currentDateTimeUtc,
                                                  QTimeZone::systemTimeZone(), this))
    , appPicker_(new ExcludedAppPickerModel(
          services_.settings, services_.installedApps ? *services_.installedApps : DesktopApps::shared(), this))
    , microphoneStatus_(services_.permissions.microphoneStatus())
{
    for (const auto published :
         {&RewritingSettingsModel::configurationPublished, &RewritingSettingsModel::writingContextPublished,
          &RewritingSettingsModel::learningPublished, &RewritingSettingsModel::companionPublished}) {
        connect(&services_.settings, published, this, &PrivacySettingsTabModel::changed);
    }
    connect(&services_.defaults, &DefaultsStore::valueChanged, this, [this](const QString& key) {
        if (key == WebAppAccessibility::settingKey || key == ScreenTextSwitch::settingKey
            || key == VisualWritingConsent::settingKey || key == QLatin1String(ActiveApplicationContext::storageKey)) {
            emit changed();
        }
    });
    connect(&services_.permissions, &PermissionMonitor::checked, this, &PrivacySettingsTabModel::readPermissions);
}

PrivacySettingsTabModel::~PrivacySettingsTabModel() = default;

QString PrivacySettingsTabModel::usesNote(bool custom, bool waiting, const QString& provider)
{
    const QString own =
        QStringLiteral("You have chosen each part yourself, here and on the Writing and Knowledge pages.");
    const QString consent = QStringLiteral("Some of it stays off until you allow %1 to receive it.").arg(provider);
    if (custom && waiting) {
        return own + QLatin1Char(' ') + consent;
    }
    return custom ? own : waiting ? consent : QString();
}

void PrivacySettingsTabModel::setShown(bool isShown)
{
    if (isShown_ == isShown) {
        return;
    }
    isShown_ = isShown;
    if (isShown) {
        readScreenCapture();
        // Checks at once, then every second.
        permissionReadings_ = services_.permissions.subscribe(permissionCheckInterval);
    } else {
        permissionReadings_.reset();
    }
    emit isShownChanged();
}

void PrivacySettingsTabModel::readPermissions()
{
    if (!isShown_) {
        return;
    }
    bool permissionsMoved = services_.permissions.microphoneStatus() != microphoneStatus_;
    microphoneStatus_ = services_.permissions.microphoneStatus();
    if (const std::optional<bool> trusted = services_.permissions.accessibilityTrusted()) {
        if (lastAccessibilityReading_ == false && *trusted && !sawAccessibilityTurnOn_) {
            sawAccessibilityTurnOn_ = true;
            permissionsMoved = true;
        }
        lastAccessibilityReading_ = trusted;
        if (*trusted && !accessibilityFailedAt_.isEmpty()) {
            accessibilityFailedAt_.clear();
            permissionsMoved = true;
        }
        permissionsMoved = permissionsMoved || *trusted != accessibilityStatus_;
        accessibilityStatus_ = *trusted;
        // Written only on a change: each write tells every page that shows it.
        if (*trusted != services_.settings.accessibilityGranted()) {
            services_.settings.setAccessibilityGranted(*trusted);
        }
    }
    if (permissionsMoved) {
        emit permissionsChanged();
    }
    readScreenCapture();
}

void PrivacySettingsTabModel::readScreenCapture()
{
    const bool permitted = services_.screenCapturePermitted();
    if (permitted != screenTextPermitted_) {
        screenTextPermitted_ = permitted;
        emit changed();
    }
}

bool PrivacySettingsTabModel::microphoneGranted() const
{
    return microphoneStatus_ == PermissionMonitor::MicrophoneStatus::authorized;
}

void PrivacySettingsTabModel::enableAccessibility(const QString& control)
{
    if (!accessibilityFailedAt_.isEmpty()) {
        accessibilityFailedAt_.clear();
        emit permissionsChanged();
    }
    services_.permissions.enableAccessibility(this, [this, control](bool tookIt) {
        if (!tookIt) {
            accessibilityFailedAt_ = control;
            emit permissionsChanged();
        }
    });
}

void PrivacySettingsTabModel::enableMicrophone()
{
    services_.openSoundSettings();
}

QVariantList PrivacySettingsTabModel::presets() const
{
    const SetupSettings current = SetupSettingsStore::current(services_.settings, services_.defaults);
    const LLMPostProcessingConfiguration& configuration = services_.settings.configuration();
    return SetupPrivacyCards::forView(SetupPrivacies::matching(current, configuration), configuration,
                                      configuration.hasRewritingModel(), current.companion.suggests);
}

QString PrivacySettingsTabModel::usesNoteText() const
{
    const SetupSettings current = SetupSettingsStore::current(services_.settings, services_.defaults);
    const LLMPostProcessingConfiguration& configuration = services_.settings.configuration();
    return usesNote(!SetupPrivacies::matching(current, configuration).has_value(),
                    !SetupConsents::missing(current, configuration).empty(), displayName(configuration.provider));
}

void PrivacySettingsTabModel::choosePreset(const QString& preset)
{
    const std::optional<SetupPrivacy> privacy = fromRaw<SetupPrivacy>(preset);
    if (!privacy) {
        return;
    }
    const SetupSettings current = SetupSettingsStore::current(services_.settings, services_.defaults);
    const SetupSettings next = SetupPrivacies::applied(
        *privacy, current, SetupChoices::writingModeOf(current.companion), services_.settings.configuration());
    SetupSettingsStore::write(services_.settings, next, services_.defaults);
}

bool PrivacySettingsTabModel::readsNearbyText() const
{
    return services_.settings.writingContext().isEnabled;
}

void PrivacySettingsTabModel::setReadsNearbyText(bool on)
{
    WritingContextSettings next = services_.settings.writingContext();
    if (next.isEnabled != on) {
        next.isEnabled = on;
        services_.settings.setWritingContext(next);
    }
}

bool PrivacySettingsTabModel::showsCloudRow() const
{
    return readsNearbyText() && isCloud(services_.settings.configuration().provider);
}

QString PrivacySettingsTabModel::cloudRowTitle() const
{
    return QStringLiteral("Send text near the cursor to ") + displayName(services_.settings.configuration().provider);
}

bool PrivacySettingsTabModel::cloudAllowed() const
{
    return services_.settings.writingContext().allowsCloudContext(services_.settings.configuration());
}

void PrivacySettingsTabModel::setCloudAllowed(bool on)
{
    if (on) {
        showsCloudConfirmation_ = true;
        emit changed();
        return;
    }
    WritingContextSettings next = services_.settings.writingContext();
    if (next.cloudGrant) {
        next.cloudGrant.reset();
        services_.settings.setWritingContext(next);
    }
}

QString PrivacySettingsTabModel::cloudConfirmationTitle() const
{
    return cloudRowTitle() + QLatin1Char('?');
}

QString PrivacySettingsTabModel::cloudConfirmationMessage() const
{
    return QStringLiteral("Tarvik will send a short excerpt from the app you are writing in to %1 with each "
                          "transcript. Audio is never sent.")
        .arg(services_.settings.configuration().destinationDescription());
}

void PrivacySettingsTabModel::allowCloudContext()
{
    showsCloudConfirmation_ = false;
    services_.settings.allowCloudContext();
    emit changed();
}

void PrivacySettingsTabModel::keepCloudContextLocal()
{
    if (showsCloudConfirmation_) {
        showsCloudConfirmation_ = false;
        emit changed();
    }
}

void PrivacySettingsTabModel::openKnowledgeStyle()
{
    services_.navigator.showKnowledge(KnowledgeTab::style);
}

QStringList PrivacySettingsTabModel::excludedApps() const
{
    return services_.settings.writingContext().excludedBundleIdentifiers;
}

std::optional<QString> PrivacySettingsTabModel::offeredApp() const
{
    const std::optional<ActiveApplicationTarget> target =
        ActiveApplicationContext::lastDictationTarget(services_.defaults);
    if (!target || !services_.settings.writingContext().allows(target->bundleIdentifier)) {
        return std::nullopt;
    }
    return target->bundleIdentifier;
}

QString PrivacySettingsTabModel::excludeButtonText() const
{
    if (!offeredApp()) {
        return {};
    }
    return QStringLiteral("Exclude ")
        + ActiveApplicationContext::lastDictationTarget(services_.defaults)->applicationName;
}

void PrivacySettingsTabModel::excludeLastApp()
{
    if (const std::optional<QString> app = offeredApp()) {
        WritingContextSettings next = services_.settings.writingContext();
        next.excludedBundleIdentifiers.append(*app);
        services_.settings.setWritingContext(next);
    }
}

void PrivacySettingsTabModel::allowApp(const QString& id)
{
    WritingContextSettings next = services_.settings.writingContext();
    if (next.excludedBundleIdentifiers.removeAll(id) > 0) {
        services_.settings.setWritingContext(next);
    }
}

bool PrivacySettingsTabModel::readsWebAppText() const
{
    return WebAppAccessibility::isOn(services_.defaults);
}

void PrivacySettingsTabModel::setReadsWebAppText(bool on)
{
    if (on == readsWebAppText()) {
        return;
    }
    services_.defaults.setValue(WebAppAccessibility::settingKey, on);
    if (!on) {
        services_.withdrawWebAppRequests();
    }
}

bool PrivacySettingsTabModel::readsScreenText() const
{
    return services_.defaults.boolValue(ScreenTextSwitch::settingKey);
}

void PrivacySettingsTabModel::setReadsScreenText(bool on)
{
    if (on == readsScreenText()) {
        return;
    }
    ScreenTextSwitch::set(on, services_.defaults);
    readScreenCapture();
}

bool PrivacySettingsTabModel::hasDraftsConsent() const
{
    return services_.defaults.integerValue(VisualWritingConsent::settingKey) == VisualWritingConsent::currentVersion;
}

void PrivacySettingsTabModel::askForDrafts()
{
    showsDraftsConfirmation_ = true;
    emit changed();
}

void PrivacySettingsTabModel::allowDrafts()
{
    showsDraftsConfirmation_ = false;
    VisualWritingConsent::grant(services_.defaults);
    emit changed();
}

void PrivacySettingsTabModel::keepContextOnly()
{
    if (showsDraftsConfirmation_) {
        showsDraftsConfirmation_ = false;
        emit changed();
    }
}
