#pragma once

#include "Services/PermissionMonitor.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class AppNavigator;
class DefaultsStore;
class DesktopApps;
class ExcludedAppPickerModel;
class HistoryRetentionSectionModel;
class HistoryService;
class RewritingSettingsModel;

// The Privacy tab of the Settings page: the two permissions dictation needs, what Tarvik may use
// (the setup guide's presets), the history's retention, the text near the cursor with the apps
// never read, apps built on web pages and text on screen, and the two questions asked before text
// goes further. Everything shown follows the shared settings model and the defaults store; the
// tab keeps only the permission readings and which question is open.
//
// While the tab is in sight the permissions are read once a second; the settings model's
// accessibility flag is written only when a reading differs from it, and a failed reading writes
// nothing. Main thread only.
class PrivacySettingsTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Settings page's view model makes the Privacy tab's.")
    // Whether the tab is in sight: shown, in a visible window.
    Q_PROPERTY(bool isShown READ isShown WRITE setShown NOTIFY isShownChanged)

    Q_PROPERTY(bool microphoneGranted READ microphoneGranted NOTIFY permissionsChanged)
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted NOTIFY permissionsChanged)
    // Accessibility was seen turning on while the tab was shown: apps already open may not follow.
    Q_PROPERTY(bool showsReopenNote READ showsReopenNote NOTIFY permissionsChanged)
    // The control whose "Enable" the desktop did not take, as enableAccessibility() was told it;
    // empty while none failed, and again once accessibility is on.
    Q_PROPERTY(QString accessibilityFailedAt READ accessibilityFailedAt NOTIFY permissionsChanged)
    Q_PROPERTY(QString accessibilityFailure READ accessibilityFailure CONSTANT)

    // As SetupPrivacyCards::forView.
    Q_PROPERTY(QVariantList presets READ presets NOTIFY changed)
    // Empty for no note.
    Q_PROPERTY(QString usesNote READ usesNoteText NOTIFY changed)
    Q_PROPERTY(HistoryRetentionSectionModel* retention READ retention CONSTANT)

    Q_PROPERTY(bool readsNearbyText READ readsNearbyText WRITE setReadsNearbyText NOTIFY changed)
    Q_PROPERTY(bool showsCloudRow READ showsCloudRow NOTIFY changed)
    Q_PROPERTY(QString cloudRowTitle READ cloudRowTitle NOTIFY changed)
    // On only asks; the grant is recorded by allowCloudContext().
    Q_PROPERTY(bool cloudAllowed READ cloudAllowed WRITE setCloudAllowed NOTIFY changed)
    Q_PROPERTY(bool showsCloudConfirmation READ showsCloudConfirmation NOTIFY changed)
    Q_PROPERTY(QString cloudConfirmationTitle READ cloudConfirmationTitle NOTIFY changed)
    Q_PROPERTY(QString cloudConfirmationMessage READ cloudConfirmationMessage NOTIFY changed)

    Q_PROPERTY(QStringList excludedApps READ excludedApps NOTIFY changed)
    // "Exclude <app>" for the app last dictated into; empty when there is none to offer.
    Q_PROPERTY(QString excludeButtonText READ excludeButtonText NOTIFY changed)
    // "Leave out an app…", which adds installed apps whether or not any is excluded yet.
    Q_PROPERTY(ExcludedAppPickerModel* appPicker READ appPicker CONSTANT)

    Q_PROPERTY(bool readsWebAppText READ readsWebAppText WRITE setReadsWebAppText NOTIFY changed)

    Q_PROPERTY(bool readsScreenText READ readsScreenText WRITE setReadsScreenText NOTIFY changed)
    Q_PROPERTY(bool screenTextPermitted READ screenTextPermitted NOTIFY changed)
    Q_PROPERTY(bool hasDraftsConsent READ hasDraftsConsent NOTIFY changed)
    Q_PROPERTY(bool showsDraftsConfirmation READ showsDraftsConfirmation NOTIFY changed)

public:
    struct Collaborators {
        RewritingSettingsModel& settings;
        DefaultsStore& defaults;
        HistoryService& history;
        PermissionMonitor& permissions;
        AppNavigator& navigator;
        // Withdraws every request Tarvik made to apps built on web pages.
        std::function<void()> withdrawWebAppRequests;
        // Whether the screen may be captured; asked without prompting.
        std::function<bool()> screenCapturePermitted;
        // Where the microphone is chosen and unmuted.
        std::function<void()> openSoundSettings;
        // The installed apps offered to leave out; the shared list without one.
        DesktopApps* installedApps = nullptr;
    };

    static constexpr double permissionCheckInterval = 1.0;

    explicit PrivacySettingsTabModel(Collaborators collaborators, QObject* parent = nullptr);
    ~PrivacySettingsTabModel() override;

    // The note under the presets: `custom` when the settings match no preset, `waiting` when a
    // consent to `provider` is missing. Empty when neither.
    static QString usesNote(bool custom, bool waiting, const QString& provider);

    bool isShown() const { return isShown_; }
    void setShown(bool isShown);

    bool microphoneGranted() const;
    bool accessibilityGranted() const { return accessibilityStatus_; }
    bool showsReopenNote() const { return sawAccessibilityTurnOn_; }
    QString accessibilityFailedAt() const { return accessibilityFailedAt_; }
    static QString accessibilityFailure() { return QString::fromUtf8(PermissionMonitor::enableAccessibilityFailure); }
    // Both "Enable"s of Accessibility, each naming its control: the desktop's switch, which the
    // next reading shows.
    Q_INVOKABLE void enableAccessibility(const QString& control);
    Q_INVOKABLE void enableMicrophone();

    QVariantList presets() const;
    QString usesNoteText() const;
    HistoryRetentionSectionModel* retention() const { return retention_; }
    // Applies the preset to the settings as they are at the click; other text changes nothing.
    Q_INVOKABLE void choosePreset(const QString& preset);

    bool readsNearbyText() const;
    void setReadsNearbyText(bool on);
    bool showsCloudRow() const;
    QString cloudRowTitle() const;
    bool cloudAllowed() const;
    // On opens the question and changes nothing; off withdraws the grant.
    void setCloudAllowed(bool on);
    bool showsCloudConfirmation() const { return showsCloudConfirmation_; }
    QString cloudConfirmationTitle() const;
    QString cloudConfirmationMessage() const;
    // "Allow": the grant for the destination in force.
    Q_INVOKABLE void allowCloudContext();
    // "Keep on this computer", or the question closed otherwise: nothing is stored.
    Q_INVOKABLE void keepCloudContextLocal();
    Q_INVOKABLE void openKnowledgeStyle();

    QStringList excludedApps() const;
    QString excludeButtonText() const;
    ExcludedAppPickerModel* appPicker() const { return appPicker_; }
    // Adds the app last dictated into, when it may be offered.
    Q_INVOKABLE void excludeLastApp();
    // Removes every entry of exactly that text, keeping the order of the others.
    Q_INVOKABLE void allowApp(const QString& id);

    bool readsWebAppText() const;
    // Off withdraws every earlier request; on asks nothing until an app is prepared again.
    void setReadsWebAppText(bool on);

    bool readsScreenText() const;
    void setReadsScreenText(bool on);
    bool screenTextPermitted() const { return screenTextPermitted_; }
    bool hasDraftsConsent() const;
    bool showsDraftsConfirmation() const { return showsDraftsConfirmation_; }
    Q_INVOKABLE void askForDrafts();
    // "Allow drafts": the consent is stored; nothing here takes it back.
    Q_INVOKABLE void allowDrafts();
    // "Keep context only", or the question closed otherwise.
    Q_INVOKABLE void keepContextOnly();

signals:
    void isShownChanged();
    void permissionsChanged();
    void changed();

private:
    void readPermissions();
    void readScreenCapture();
    std::optional<QString> offeredApp() const;

    Collaborators services_;
    HistoryRetentionSectionModel* retention_;
    ExcludedAppPickerModel* appPicker_;
    bool isShown_ = false;
    PermissionMonitor::MicrophoneStatus microphoneStatus_ = PermissionMonitor::MicrophoneStatus::notDetermined;
    bool accessibilityStatus_ = false;
    // None until the first reading since the tab was made.
    std::optional<bool> lastAccessibilityReading_;
    bool sawAccessibilityTurnOn_ = false;
    QString accessibilityFailedAt_;
    bool screenTextPermitted_ = false;
    bool showsCloudConfirmation_ = false;
    bool showsDraftsConfirmation_ = false;
    std::unique_ptr<PermissionMonitor::Subscription> permissionReadings_;
};
