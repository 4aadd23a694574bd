#pragma once

#include "Models/DeviceCapability.h"
#include "Models/SetupChoices.h"
#include "Models/SetupConsent.h"
#include "Models/SetupDecision.h"
#include "Models/SetupKeyGuide.h"
#include "Models/SetupPrivacy.h"
#include "Models/SetupStep.h"
#include "Services/SpeechModelDownloads.h"
#include "Views/Screens/Setup/AppMoveOffer.h"
#include "Views/Screens/Setup/SetupKeysStepModel.h"
#include "Views/Screens/Setup/SetupLanguagesStepModel.h"
#include "Views/Screens/Setup/SetupModelSearch.h"
#include "Views/Screens/Setup/SetupModelStepModel.h"
#include "Views/Screens/Setup/SetupPermissionsStepModel.h"
#include "Views/Screens/Setup/SetupPrivacyStepModel.h"
#include "Views/Screens/Setup/SetupSummaryStepModel.h"
#include "Views/Screens/Setup/SetupTryItStepModel.h"
#include "Views/Screens/Setup/SetupWritingStepModel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <optional>
#include <set>
#include <vector>

class AppMover;
class AppNavigator;
class DefaultsStore;
class DesktopApps;
class HistoryService;
class PermissionMonitor;
class RewritingSettingsModel;
class SpeechDownloadSource;
class SpeechDownloadStatusModel;

// Every rule of one presentation of the setup guide: its steps and where the user is, what each
// step stores, the two privacy decisions a first-time user must make, the languages dictation
// starts with, the speech model the guide downloads for them, and what finishing or postponing
// writes. The guide's window and pages show this state and call these operations.
//
// A fresh first run (never completed) proposes languages and starts downloading the speech
// model recommended for them at once; the download and its adoption outlive the guide.
//
// GUI thread only. The settings model's announcements, and changes of the stored key settings
// the key guide reads, are announced again as settingsChanged().
//
// The guide's window reads its frame (step list, footer) through the properties below; each
// presentation makes a guide of its own (see SetupGuideMaker).
class SetupGuideModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Each presentation of the guide is given a guide made over the app's services.")
    Q_PROPERTY(QString mode READ modeRaw CONSTANT)
    Q_PROPERTY(QString step READ stepRaw NOTIFY stepChanged)
    // Per part with steps: {heading, rows: [{step, title, isCurrent, isDone, canOpen, hint}]}.
    Q_PROPERTY(QVariantList stepGroups READ stepGroupsForView NOTIFY frameChanged)
    // {showsClose, showsBack, laterTitle, primaryTitle, primaryEnabled, primaryTooltip, showsFinishLater}.
    Q_PROPERTY(QVariantMap footer READ footerForView NOTIFY frameChanged)
    // "" while the guide follows no download.
    Q_PROPERTY(QString speechDownloadVariant READ speechDownloadVariant NOTIFY speechDownloadChanged)
    // The status of that download; null for a guide made without a download source.
    Q_PROPERTY(SpeechDownloadStatusModel* downloadStatus READ downloadStatus CONSTANT)

public:
    enum class Mode {
        firstRun, // the main window's whole content until finished or postponed
        revisit, // opened again over the main view
    };

    // What the system's locale says about the user's languages.
    struct SystemLanguages {
        QStringList preferred; // locale identifiers, most preferred first
        std::optional<QString> region;
    };

    // What the guide works with; an empty member takes the app's own.
    struct Collaborators {
        RewritingSettingsModel* settings = nullptr;
        // Proposed on a fresh first run instead of what the system's languages suggest.
        std::optional<QStringList> suggestedLanguages;
        // Without them the guide never downloads, nor follows the languages with a model.
        std::optional<SpeechModelDownloads> downloads;
        std::function<SystemLanguages()> systemLanguages;
        std::optional<DeviceCapability> capability;
        // Whether any speech-model download is running, wherever it was started.
        std::function<bool()> isAnyDownloadRunning;
        // What the status of the guide's download reads; without it no status is shown.
        SpeechDownloadSource* downloadSource = nullptr;
        // What the welcome and permissions steps offer and watch.
        AppMover* mover = nullptr;
        PermissionMonitor* permissions = nullptr;
        std::optional<SystemSettingsLinks> settingsLinks;
        // Whose new entries tell the try-it step that a dictation happened, and whose retention
        // the privacy step sets.
        HistoryService* history = nullptr;
        // The installed apps the privacy step offers to leave out and names.
        DesktopApps* apps = nullptr;
        // What the model step looks for on this computer, and where its embedded connection
        // details send the user.
        SetupModelSearch modelSearch;
        AppNavigator* navigator = nullptr;
    };

    // With the shared settings model, the system's languages and no downloads.
    SetupGuideModel(Mode mode, DefaultsStore& defaults, QObject* parent = nullptr);
    SetupGuideModel(Mode mode, DefaultsStore& defaults, Collaborators collaborators, QObject* parent = nullptr);

    static SystemLanguages currentSystemLanguages();

    Mode mode() const { return mode_; }
    RewritingSettingsModel& settings() const { return settings_; }
    const DeviceCapability& capability() const { return capability_; }
    DefaultsStore& defaults() const { return defaults_; }

    // Published state. Setting step or choices directly changes only the value; the pages use
    // the operations below.
    SetupStep step() const { return step_; }
    void setStep(SetupStep step);
    const SetupChoices& choices() const { return choices_; }
    void setChoices(const SetupChoices& choices);
    const std::set<SetupStep>& visited() const { return visited_; }
    const std::set<SetupDecision>& undecided() const { return undecided_; }
    const QStringList& languages() const { return languages_; }
    // The languages are a proposal not saved yet.
    bool suggestsLanguages() const { return suggestsLanguages_; }
    // The variant the guide downloads or adopted for the languages; none when it does not
    // download or stopped following them.
    const std::optional<QString>& speechDownload() const { return speechDownload_; }

    // Derived.
    std::vector<SetupStep> steps() const;
    std::vector<SetupStep> steps(SetupStepPart part) const;
    bool isLastStep() const;
    bool endsDictationPart() const;
    bool canContinue() const;
    bool canOpen(SetupStep step) const;
    bool isVisited(SetupStep step) const { return visited_.contains(step); }
    bool isUndecided(SetupDecision decision) const { return undecided_.contains(decision); }
    // The stored key settings with the guide's languages, and its writing mode once the user has
    // reached the writing step (always in a revisit).
    SetupKeyGuide keyGuide() const;
    // None while a decision is open, or for the user's own combination.
    std::optional<SetupPrivacy> privacy() const;
    std::vector<SetupConsent> missingConsents() const;
    // The consents the current answers use at all, granted or not.
    std::vector<SetupConsent> neededConsents() const;
    // The language dictation will start in.
    QString startingLanguage() const;
    // The speech model recommended for the languages on this computer.
    const AIModel& recommendedSpeechModel() const;
    // The variant of the speech model in use; empty for none.
    QString selectedModel() const;
    void selectModel(const QString& variant);

    // Moving; go(to) and back() commit nothing, next() commits the step it leaves.
    void go(SetupStep to);
    Q_INVOKABLE void next();
    Q_INVOKABLE void back();
    // A step by its raw value; an unknown one is ignored.
    Q_INVOKABLE void goTo(const QString& step);
    // The footer's primary button: finishes on the last step, else moves on. A revisit that
    // finished asks to be closed.
    Q_INVOKABLE void runPrimary();

    // Answers, each stored at once.
    void setWritingMode(SetupChoices::WritingMode mode);
    void setReading(SetupChoices::Reading reading);
    void setLearning(bool fromDictation, bool fromWriting);
    void setPrivacy(SetupPrivacy privacy);
    void grant(const std::vector<SetupConsent>& consents);
    void withdraw(const std::vector<SetupConsent>& consents);

    // Adds a language or removes it, unless it is the only one; saves the result and follows
    // it with the speech model.
    void toggleLanguage(const QString& code);

    // With a decision open, only moves to the privacy step. Otherwise stores the current step,
    // marks the guide complete and leaves it.
    Q_INVOKABLE void finish();
    // Stores the current step and leaves the guide without completing it, so a later
    // presentation still asks both decisions.
    Q_INVOKABLE void finishLater();

    // The view models of the steps' pages, owned by `owner` (the page), so they go with it.
    Q_INVOKABLE AppMoveOffer* welcomeStep(QObject* owner) const;
    Q_INVOKABLE SetupPermissionsStepModel* permissionsStep(QObject* owner) const;
    Q_INVOKABLE SetupLanguagesStepModel* languagesStep(QObject* owner);
    Q_INVOKABLE SetupKeysStepModel* keysStep(QObject* owner);
    Q_INVOKABLE SetupTryItStepModel* tryItStep(QObject* owner);
    Q_INVOKABLE SetupWritingStepModel* writingStep(QObject* owner);
    Q_INVOKABLE SetupModelStepModel* modelStep(QObject* owner);
    Q_INVOKABLE SetupPrivacyStepModel* privacyStep(QObject* owner);
    Q_INVOKABLE SetupSummaryStepModel* summaryStep(QObject* owner);

    QString modeRaw() const;
    QString stepRaw() const { return toRaw(step_); }
    QVariantList stepGroupsForView() const;
    QVariantMap footerForView() const;
    QString speechDownloadVariant() const { return speechDownload_.value_or(QString()); }
    SpeechDownloadStatusModel* downloadStatus() const { return downloadStatus_; }

signals:
    void stepChanged();
    void choicesChanged();
    void visitedChanged();
    void undecidedChanged();
    void languagesChanged();
    void suggestsLanguagesChanged();
    void speechDownloadChanged();
    void settingsChanged();
    void selectedModelChanged();
    // The step list or the footer may read differently.
    void frameChanged();
    // A revisit finished; its sheet closes.
    void dismissRequested();

private:
    SetupSettings currentSettings() const;
    void store(const SetupSettings& settings);
    void applyAnswers();
    void commit(SetupStep step);
    void visit(SetupStep step);
    void decide(const std::set<SetupDecision>& decisions);
    void leave();

    void setLanguages(const QStringList& languages);
    void setSuggestsLanguages(bool suggests);
    void setSpeechDownload(const std::optional<QString>& variant);
    void saveLanguages();

    QString recommendedVariant() const;
    void startSpeechDownload();
    static QCoro::Task<> adoptOrDownload(QPointer<SetupGuideModel> guide, SpeechModelDownloads downloads,
                                         QString variant);
    void followLanguages();

    Mode mode_;
    DefaultsStore& defaults_;
    RewritingSettingsModel& settings_;
    std::optional<SpeechModelDownloads> downloads_;
    DeviceCapability capability_;
    std::function<bool()> isAnyDownloadRunning_;
    SpeechDownloadSource* downloadSource_;
    SpeechDownloadStatusModel* downloadStatus_ = nullptr;
    AppMover& mover_;
    PermissionMonitor& permissions_;
    SystemSettingsLinks settingsLinks_;
    HistoryService* history_; // none for the app's own, reached only when a step that needs it opens
    DesktopApps* apps_; // likewise
    SetupModelSearch modelSearch_;
    AppNavigator* navigator_; // likewise

    SetupStep step_;
    SetupChoices choices_;
    std::set<SetupStep> visited_;
    std::set<SetupDecision> undecided_;
    QStringList languages_;
    bool suggestsLanguages_ = false;
    std::optional<QString> speechDownload_;
};
