#pragma once

#include "Models/WritingCompanionSettings.h"
#include "Services/PermissionMonitor.h"
#include "Utilities/Scheduler.h"
#include "Views/Components/ShortcutRecorderModel.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Writing/WritingLearningStatus.h"
#include "Views/Screens/Writing/WritingSuggestionStatus.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

class AppNavigator;
class DefaultsStore;
class DraftShortcutRegistrar;
class KnowledgeLearningService;
class KnowledgeStore;
class SuggestionTally;
class WritingCompanionService;

// The Writing page: whether the writing companion works and what is still missing, the consent
// it needs to send typed text (or let drafts look things up) to a cloud destination, what
// learning does with finished messages, how and when suggestions come with the shortcut that asks
// for a draft, the model it uses, and the websites it never reads. Every change is a whole companion record handed to the
// settings model, which stores it and tells the companion.
//
// While the page is in sight the desktop's accessibility support is read once a second, so a
// switch turned on or off elsewhere shows within about a second; the settings model's flag is
// written only when the answer differs from it. Main thread only.
class WritingViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Writing page's view model.")
    // Whether the page is in sight: shown, in a visible window. Each time it comes into sight the
    // connection state is refreshed.
    Q_PROPERTY(bool isShown READ isShown WRITE setShown NOTIFY isShownChanged)

    Q_PROPERTY(QString statusTitle READ statusTitle NOTIFY changed)
    Q_PROPERTY(QString statusDescription READ statusDescription NOTIFY changed)
    Q_PROPERTY(bool showsAccessibilityStep READ showsAccessibilityStep NOTIFY changed)
    // Empty when nothing but Accessibility can be missing.
    Q_PROPERTY(QString readinessStep READ readinessStepText NOTIFY changed)
    Q_PROPERTY(QString readinessAction READ readinessAction NOTIFY changed)

    // The two parts of the companion. Turning one on while consent is missing leaves it off and
    // asks first.
    Q_PROPERTY(bool learnsFromWriting READ learnsFromWriting WRITE setLearnsFromWriting NOTIFY changed)
    Q_PROPERTY(bool suggests READ suggests WRITE setSuggests NOTIFY changed)

    Q_PROPERTY(bool showsConsent READ showsConsent NOTIFY changed)
    Q_PROPERTY(QString consentTitle READ consentTitle NOTIFY changed)
    Q_PROPERTY(QString consentMessage READ consentMessage NOTIFY changed)
    Q_PROPERTY(bool showsLookupConsent READ showsLookupConsent NOTIFY changed)
    Q_PROPERTY(QString lookupConsentTitle READ lookupConsentTitle NOTIFY changed)
    Q_PROPERTY(QString lookupConsentMessage READ lookupConsentMessage NOTIFY changed)

    // Web look-ups for drafts the user asks for; offered by some agent tools while suggesting.
    Q_PROPERTY(bool showsLookupRow READ showsLookupRow NOTIFY changed)
    Q_PROPERTY(bool lookupsAllowed READ lookupsAllowed WRITE setLookupsAllowed NOTIFY changed)
    Q_PROPERTY(QString lookupDescription READ lookupDescription NOTIFY changed)

    Q_PROPERTY(WritingLearningStatus* learning READ learning CONSTANT)
    Q_PROPERTY(WritingSuggestionStatus* suggestionStatus READ suggestionStatus CONSTANT)
    // The raw value of the chosen timing.
    Q_PROPERTY(QString timing READ timing WRITE setTiming NOTIFY changed)
    Q_PROPERTY(QString timingExplanation READ timingExplanation NOTIFY changed)
    // Written as chosen: it sends nothing, so it never asks.
    Q_PROPERTY(bool showsProgressAtCursor READ showsProgressAtCursor WRITE setShowsProgressAtCursor NOTIFY changed)
    Q_PROPERTY(ShortcutRecorderModel* draftShortcut READ draftShortcut CONSTANT)

    Q_PROPERTY(QString modelSummary READ modelSummary NOTIFY changed)
    // Only for a destination that is not on this computer.
    Q_PROPERTY(bool showsCloudSwitch READ showsCloudSwitch NOTIFY changed)
    Q_PROPERTY(QString cloudSwitchTitle READ cloudSwitchTitle NOTIFY changed)
    Q_PROPERTY(bool cloudAllowed READ cloudAllowed WRITE setCloudAllowed NOTIFY changed)

    Q_PROPERTY(QStringList excludedSites READ excludedSites NOTIFY changed)
    Q_PROPERTY(QString siteInput READ siteInput WRITE setSiteInput NOTIFY siteChanged)
    // Empty for no message; stays until the next attempt to add.
    Q_PROPERTY(QString siteError READ siteError NOTIFY siteChanged)
    Q_PROPERTY(bool canExclude READ canExclude NOTIFY siteChanged)
    Q_PROPERTY(QString sitePlaceholder READ sitePlaceholder CONSTANT)

public:
    static constexpr double accessibilityCheckInterval = 1.0;
    static inline const QString exampleSite = QStringLiteral("example.com");

    struct Collaborators {
        RewritingSettingsModel& settings;
        AppNavigator& navigator;
        PermissionMonitor& permissions;
        KnowledgeLearningService& learner;
        KnowledgeStore& knowledge;
        WritingCompanionService& companion;
        SuggestionTally& tally;
        // Where the dictation key and the draft shortcut are stored.
        DefaultsStore& defaults;
        // Suspended while the user records a new draft shortcut; none without a desktop.
        DraftShortcutRegistrar* shortcuts = nullptr;
        Scheduler& scheduler = Scheduler::standard();
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    explicit WritingViewModel(Collaborators collaborators, QObject* parent = nullptr);
    ~WritingViewModel() override;

    bool isShown() const { return isShown_; }
    void setShown(bool isShown);

    QString statusTitle() const;
    QString statusDescription() const;
    bool showsAccessibilityStep() const;
    QString readinessStepText() const;
    QString readinessAction() const;
    // Turns the desktop's accessibility support on; the next reading shows whether it took.
    Q_INVOKABLE void turnOnAccessibility();
    // The readiness step's button.
    Q_INVOKABLE void performReadinessStep();

    bool learnsFromWriting() const;
    void setLearnsFromWriting(bool on);
    bool suggests() const;
    void setSuggests(bool on);

    bool showsConsent() const { return showsConsent_; }
    QString consentTitle() const;
    QString consentMessage() const;
    // "Allow": records the grant, then turns on the switch that waited for it.
    Q_INVOKABLE void allowConsent();
    // "Not now", or the alert closed otherwise: nothing is stored.
    Q_INVOKABLE void declineConsent();
    bool showsLookupConsent() const { return showsLookupConsent_; }
    QString lookupConsentTitle() const;
    QString lookupConsentMessage() const;
    Q_INVOKABLE void allowLookups();
    Q_INVOKABLE void declineLookups();

    bool showsLookupRow() const;
    bool lookupsAllowed() const;
    // On asks first; off withdraws the grant.
    void setLookupsAllowed(bool on);
    QString lookupDescription() const;

    WritingLearningStatus* learning() const { return learning_.get(); }
    WritingSuggestionStatus* suggestionStatus() const { return suggestionStatus_.get(); }
    QString timing() const;
    // Any other text than a timing's raw value changes nothing.
    void setTiming(const QString& raw);
    QString timingExplanation() const;
    bool showsProgressAtCursor() const;
    void setShowsProgressAtCursor(bool on);
    ShortcutRecorderModel* draftShortcut() const { return draftShortcut_.get(); }

    QString modelSummary() const;
    bool showsCloudSwitch() const;
    QString cloudSwitchTitle() const;
    bool cloudAllowed() const;
    // On asks first, with no switch waiting; off withdraws the grant.
    void setCloudAllowed(bool on);
    Q_INVOKABLE void changeModel();

    QStringList excludedSites() const;
    QString siteInput() const { return siteInput_; }
    void setSiteInput(const QString& text);
    QString siteError() const { return siteError_; }
    // Something but spaces and tabs typed; a line break counts.
    bool canExclude() const;
    QString sitePlaceholder() const { return exampleSite; }
    // Stores the typed website as its bare host, or says why it cannot.
    Q_INVOKABLE void addSite();
    // Reads the website again.
    Q_INVOKABLE void allowSite(const QString& site);
    Q_INVOKABLE void showExcludedApps();

signals:
    void isShownChanged();
    void changed();
    void siteChanged();

private:
    using Feature = bool WritingCompanionSettings::*;

    void setFeature(Feature feature, bool on);
    void askConsent(Feature waiting);
    void readAccessibility();
    bool isWorking() const;
    std::optional<bool> keepsSessionReady() const;
    // One change, assigned as a whole record.
    template <typename Edit>
    void editCompanion(Edit edit)
    {
        WritingCompanionSettings next = settings_.companion();
        edit(next);
        settings_.setCompanion(next);
    }

    RewritingSettingsModel& settings_;
    AppNavigator& navigator_;
    PermissionMonitor& permissions_;
    bool isShown_ = false;
    std::unique_ptr<PermissionMonitor::Subscription> accessibilityReadings_;
    bool showsConsent_ = false;
    bool showsLookupConsent_ = false;
    // The switch that the consent alert turns on once allowed.
    Feature pendingFeature_ = nullptr;
    QString siteInput_;
    QString siteError_;
    std::unique_ptr<WritingLearningStatus> learning_;
    std::unique_ptr<WritingSuggestionStatus> suggestionStatus_;
    std::unique_ptr<ShortcutRecorderModel> draftShortcut_;
};
