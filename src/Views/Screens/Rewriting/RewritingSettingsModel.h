#pragma once

#include "Models/ActiveApplicationTarget.h"
#include "Models/LLMPostProcessingConfiguration.h"
#include "Models/LearningSettings.h"
#include "Models/LocalLLMModel.h"
#include "Models/OllamaQuickModel.h"
#include "Models/WritingCompanionSettings.h"
#include "Models/WritingContextSettings.h"
#include "Services/AgentHarness/AgentHarnessStatus.h"
#include "Services/Fields/CompanionPastePermission.h"
#include "Services/LanguageModelSettingsSource.h"
#include "Services/Learning/PromptRevision.h"
#include "Services/Learning/PromptRevisionTarget.h"
#include "Views/Screens/Rewriting/CompanionSettingsHooks.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DefaultsStore;
class ExecutableChooser;
class KeychainHelper;
class PromptHistoryStore;
class RewritingConfigurationStore;
class RewritingConnectionServicing;

// The one controller of the language-model settings while the app runs. It holds the four
// records (rewriting configuration, writing context, learning, writing companion) that every page
// and service edits by assigning them here. Each assignment publishes the record and runs its
// hook at once: the hook saves the record, keeps the other records consistent with it (a new
// destination withdraws every consent grant) and tells the services that depend on it.
//
//     auto& settings = RewritingSettingsModel::shared();
//     auto configuration = settings.configuration();
//     configuration.provider = LLMProvider::openAI;
//     settings.setConfiguration(configuration);   // saved; grants cleared; rewriting off until verified
//
// Instruction edits arrive keystroke by keystroke, so they are written 0.35 s after the last one,
// or at once by flushSettings() when the app quits. Main thread only.
class RewritingSettingsModel : public QObject, public CompanionPastePermission, public LanguageModelSettingsSource {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Pages are handed the app's one rewriting settings model.")
    Q_PROPERTY(bool accessibilityGranted READ accessibilityGranted WRITE setAccessibilityGranted NOTIFY statePublished)
    Q_PROPERTY(bool isCheckingConnection READ isCheckingConnection NOTIFY statePublished)
    Q_PROPERTY(bool isVerifyingRefinement READ isVerifyingRefinement NOTIFY statePublished)
    Q_PROPERTY(bool isLocatingHarness READ isLocatingHarness NOTIFY statePublished)
    Q_PROPERTY(bool isPullingModel READ isPullingModel NOTIFY statePublished)
    Q_PROPERTY(bool isDeletingModel READ isDeletingModel NOTIFY statePublished)
    Q_PROPERTY(QString modelToPull READ modelToPull WRITE setModelToPull NOTIFY statePublished)
    Q_PROPERTY(QString apiKeyInput READ apiKeyInput WRITE setApiKeyInput NOTIFY statePublished)
    Q_PROPERTY(bool hasStoredAPIKey READ hasStoredAPIKey NOTIFY statePublished)
    Q_PROPERTY(bool settingsAreReadOnly READ settingsAreReadOnly NOTIFY statePublished)
    // Empty while the settings are saved and usable.
    Q_PROPERTY(QString settingsStorageMessage READ settingsStorageMessageText NOTIFY statePublished)
    Q_PROPERTY(QString connectionMessage READ connectionMessageText NOTIFY statePublished)
    Q_PROPERTY(QString ollamaApplicationURL READ ollamaApplicationPath NOTIFY statePublished)

public:
    // The work a reaction starts in a task of its own and does not wait for.
    enum class ConnectionTask {
        checkConnection,
        verifySelectedCloudModel,
        locateAgentHarness,
    };

    // What the model works with; an empty member takes the app's own.
    struct Collaborators {
        DefaultsStore* defaults = nullptr; // where the three other records are kept
        std::shared_ptr<RewritingConfigurationStore> configurationStore; // the store for `defaults`
        PromptHistoryStore* promptHistory = nullptr;
        KeychainHelper* keychain = nullptr;
        // Asks whether Tarvik may read and write other apps' fields and returns at once; `answered`
        // learns it unless `context` is gone by then, and never when the asking fails.
        std::function<void(QObject* context, std::function<void(bool)> answered)> readAccessibilityTrust;
        std::function<QDateTime()> now;
        std::function<void()> discardFollowing; // correction following drops every followed dictation
        // The learning store's.
        std::function<void()> removeAllContext;
        std::function<void(const QStringList& bundleIdentifiers)> removeContext;
        std::function<void()> resetLearned;
        std::function<QString(const LearningScope&)> styleText;
        std::function<void(const PromptRevision&, const QDateTime&)> restoreStyle;
        // Style learning's.
        std::function<bool(bool force)> runStyleLearningIfDue;
        std::function<bool()> isDictating;
        std::function<void()> cancelStyleLearning;
        std::function<void()> knowledgeSettingsChanged; // knowledge learning re-reads the settings
        // Forgets the notes and the waiting messages, when no companion does it.
        std::function<void()> forgetKnowledge;
        std::function<void()> removeHistoryLearningRecords;
        // Starts the task on the main thread and returns at once; without one, the model's own.
        std::function<void(ConnectionTask)> startConnectionTask;
        RewritingConnectionServicing* connection = nullptr; // the language-model back-ends
        ExecutableChooser* executableChooser = nullptr;
        // The `ollama` executable, if the user has one; starting it; opening a web page.
        std::function<QCoro::Task<std::optional<QString>>()> locateOllama;
        std::function<void(const QString& executable)> startOllama;
        std::function<void(const QUrl&)> openURL;
    };

    static constexpr std::chrono::milliseconds instructionSaveDelay {350};
    // A typed command path is checked only once it has rested this long: each keystroke makes
    // a path, and checking one runs whatever it names.
    static constexpr std::chrono::milliseconds harnessCheckDelay {1000};

    static inline const QString saveFailedMessage =
        QStringLiteral("Tarvik could not save your rewriting settings, so the last saved ones are kept. Check that the "
                       "computer has free space, then try again.");
    static inline const QString learningWaitsMessage =
        QStringLiteral("Learning waits while you dictate. Try again once the dictation is finished.");
    static inline const QString nothingToLearnMessage =
        QStringLiteral("Nothing new to learn from yet. Tarvik needs six finished dictations in one kind of field, at "
                       "least one of them new.");

    explicit RewritingSettingsModel(QObject* parent = nullptr);
    explicit RewritingSettingsModel(Collaborators collaborators, QObject* parent = nullptr);
    // Made on first use and kept for the life of the app; it answers the paste permission and the
    // current settings from then on.
    static RewritingSettingsModel& shared();

    // The records. Each setter publishes and then runs the record's hook, even for an equal value.
    const LLMPostProcessingConfiguration& configuration() const { return configuration_; }
    void setConfiguration(const LLMPostProcessingConfiguration& configuration);
    const WritingContextSettings& writingContext() const { return writingContext_; }
    void setWritingContext(const WritingContextSettings& writingContext);
    const LearningSettings& learning() const { return learning_; }
    void setLearning(const LearningSettings& learning);
    const WritingCompanionSettings& companion() const { return companion_; }
    void setCompanion(const WritingCompanionSettings& companion);

    // Published state.
    bool accessibilityGranted() const { return accessibilityGranted_; }
    void setAccessibilityGranted(bool granted);
    const std::vector<LocalLLMModel>& availableModels() const { return availableModels_; }
    const std::optional<AgentHarnessStatus>& agentHarnessStatus() const { return agentHarnessStatus_; }
    const std::optional<QString>& connectionMessage() const { return connectionMessage_; }
    QString connectionMessageText() const { return connectionMessage_.value_or(QString()); }
    bool isCheckingConnection() const { return isCheckingConnection_; }
    bool isVerifyingRefinement() const { return isVerifyingRefinement_; }
    bool isLocatingHarness() const { return isLocatingHarness_; }
    bool isPullingModel() const { return isPullingModel_; }
    bool isDeletingModel() const { return isDeletingModel_; }
    const QSet<QString>& loadedModelIDs() const { return loadedModelIDs_; }
    const std::optional<QString>& unloadingModelID() const { return unloadingModelID_; }
    QString modelToPull() const { return modelToPull_; }
    void setModelToPull(const QString& name);
    QString apiKeyInput() const { return apiKeyInput_; }
    void setApiKeyInput(const QString& text);
    bool hasStoredAPIKey() const { return hasStoredAPIKey_; }
    const std::optional<QString>& learnNowMessage() const { return learnNowMessage_; }
    const std::optional<QString>& settingsStorageMessage() const { return settingsStorageMessage_; }
    QString settingsStorageMessageText() const { return settingsStorageMessage_.value_or(QString()); }
    bool settingsAreReadOnly() const { return settingsAreReadOnly_; }

    // The writing companion's side; nothing is told until it is set.
    void setCompanionHooks(CompanionSettingsHooks hooks);

    // Saving.
    // Writes a waiting instruction edit now, unless the stored settings are read-only.
    void flushSettings();
    // After a failed or refused save: reads the stored configuration again and, when it may be
    // written, resumes (the instruction history is seeded and the connection checked again).
    Q_INVOKABLE void retrySavedSettings();
    // Called by every page that shows the rewriting state, each time it appears: asks for the
    // Accessibility trust, and once per run checks a local server or finds an agent tool.
    void refreshConnectionIfNeeded();

    // Connection check and cloud credentials. Each outcome is a sentence in connectionMessage;
    // a result that arrives after its destination (or, for a test, its model or key) changed
    // publishes nothing but the end of its busy flag.
    QCoro::Task<> checkConnection();
    // The only way a cloud destination or agent tool becomes verified and switched on.
    QCoro::Task<> verifySelectedCloudModel();
    // A local model is switched on at once; a cloud one is tested first.
    void selectModel(const LocalLLMModel& model);
    // The key in apiKeyInput, trimmed, into the system keyring; rewriting stays off until tested.
    QCoro::Task<> saveCloudAPIKey();
    QCoro::Task<> removeCloudAPIKey();

    // A local Ollama server's models.
    QCoro::Task<> refreshLoadedModels();
    // Downloads modelToPull and makes it the rewriting model.
    QCoro::Task<> pullModel();
    // Also stops every setting from naming the model.
    QCoro::Task<> deleteModel(LocalLLMModel model);
    QCoro::Task<> unloadModel(LocalLLMModel model);
    // Starts the Ollama server, or opens its download page when there is no `ollama` to start.
    void openOrInstallOllama();
    // Where `ollama` was last found on the user's PATH.
    const std::optional<QString>& ollamaApplicationURL() const { return ollamaApplicationURL_; }
    // Looks for `ollama` again; nothing watches for it being installed or removed.
    void refreshOllamaApplication();
    QString ollamaApplicationPath() const { return ollamaApplicationURL_.value_or(QString()); }
    static const std::vector<OllamaQuickModel>& ollamaQuickModels() { return OllamaQuickModel::all(); }

    // The agent tool's executable: searched for, or chosen by the user (the path is stored when
    // the dialog is confirmed).
    QCoro::Task<> locateAgentHarness();
    void chooseAgentHarnessExecutable();

    // The two switches pages bind to.
    bool isRewritingEnabled() const { return configuration_.isEnabled; }
    // A cloud destination is switched on only by a passed verification, which this starts.
    void setRewritingEnabled(bool enabled);
    bool learningEnabled() const { return learning_.isEnabled(configuration_); }
    void setLearningEnabled(bool enabled);

    // Consent grants, each recorded for the rewriting configuration's destination.
    void allowCloudContext();
    void allowKnowledge();
    void withdrawKnowledge();
    // Nothing without a learning configuration.
    void allowLearningContext();
    // Also drops the context already kept.
    void withdrawLearningContext();
    void allowWritingCompanion();
    void allowLookups();

    // Where text goes and which models are used, in words for the pages.
    bool knowledgeAllowed() const;
    QString selectedModelName() const;
    QString companionModelName() const;
    WritingCompanionSettings::Readiness companionReadiness() const;
    QString learningModelName() const;
    QString learningDestinationName() const;
    QString learningDestinationDescription() const;
    QString companionDestinationDescription() const;
    // The listed models, then the agent tool's, each identifier once.
    std::vector<LocalLLMModel> learningModelChoices() const;
    QString rewritingModelSummary() const;

    // Learning actions.
    void learnNow();
    // Forgets what was learned from edits.
    void resetLearning();
    void forgetKnowledge();

    // Instruction versions.
    QString currentPromptText(const PromptRevisionTarget& target) const;
    // Puts the revision's text back in place; nothing while the settings are read-only.
    void restorePrompt(const PromptRevision& revision);
    // A rule for the app starting as a copy of the default instruction.
    void addRule(const ActiveApplicationTarget& target);

    // CompanionPastePermission: the companion suggests and is ready, and the app is not excluded.
    bool mayPost(const QString& appIdentity) const override;
    // LanguageModelSettingsSource.
    LanguageModelSettings currentSettings() const override;

signals:
    void configurationPublished();
    void writingContextPublished();
    void learningPublished();
    void companionPublished();
    // Any of the other published values.
    void statePublished();

private:
    // The answer comes later; until then the last one stands.
    void readAccessibilityTrust();

    // Sets the flag for its lifetime and puts back what it was.
    class Reconciling {
    public:
        explicit Reconciling(bool& flag);
        ~Reconciling();
        Reconciling(const Reconciling&) = delete;
        Reconciling& operator=(const Reconciling&) = delete;

    private:
        bool& flag_;
        bool previous_;
    };

    // One field edit of a record, assigned as a whole record so its hook runs once.
    template <typename Record, typename Edit>
    void editRecord(const Record& current, void (RewritingSettingsModel::*assign)(const Record&), Edit edit)
    {
        Record next = current;
        edit(next);
        (this->*assign)(next);
    }
    template <typename Edit>
    void editConfiguration(Edit edit)
    {
        editRecord(configuration_, &RewritingSettingsModel::setConfiguration, edit);
    }
    template <typename Edit>
    void editWritingContext(Edit edit)
    {
        editRecord(writingContext_, &RewritingSettingsModel::setWritingContext, edit);
    }
    template <typename Edit>
    void editLearning(Edit edit)
    {
        editRecord(learning_, &RewritingSettingsModel::setLearning, edit);
    }
    template <typename Edit>
    void editCompanion(Edit edit)
    {
        editRecord(companion_, &RewritingSettingsModel::setCompanion, edit);
    }

    // Hooks, run by the setters.
    void configurationChanged(const LLMPostProcessingConfiguration& old);
    void writingContextChanged();
    void learningChanged();
    void companionChanged();

    // Reactions.
    bool onlyInstructionTextChanged(const LLMPostProcessingConfiguration& old) const;
    void providerChanged(LLMProvider provider);
    void endpointChanged();
    void resetLearningDestination(bool clearingModel);
    void clearConnectionState();
    void discardWatchIfLearningOff();
    void tellCompanionSettingsChanged();

    // Connection work.
    QCoro::Task<> checkAgentHarness(LLMPostProcessingConfiguration configuration);
    bool isCurrentRuntime(const LLMPostProcessingConfiguration& snapshot) const;
    bool isCurrentCloudModel(const LLMPostProcessingConfiguration& snapshot, const QUuid& credentialRevision) const;
    bool isCurrentOllamaEndpoint(const QString& endpoint) const;
    QCoro::Task<> changeCredential(std::function<QCoro::Task<>()> keyringChange);
    void runConnectionTask(ConnectionTask task);
    static QCoro::Task<> answerOllamaApplication(QPointer<RewritingSettingsModel> self,
                                                 std::function<QCoro::Task<std::optional<QString>>()> locate);
    void setConnectionMessage(std::optional<QString> message);
    void setCheckingConnection(bool checking);
    void setLocatingHarness(bool locating);

    bool persistConfiguration();
    void reloadCredentialState();
    void scheduleInstructionSave();
    // Asks the keyring about the provider's key; the answer is dropped if another was asked since.
    void refreshStoredAPIKey(LLMProvider provider);
    static QCoro::Task<> answerStoredAPIKey(QPointer<RewritingSettingsModel> self, KeychainHelper* keychain,
                                            LLMProvider provider, quint64 request);
    void setHasStoredAPIKey(bool stored);
    void start(ConnectionTask task);
    QDateTime now() const { return now_(); }

    Collaborators services_;
    DefaultsStore& defaults_;
    std::shared_ptr<RewritingConfigurationStore> configurationStore_;
    PromptHistoryStore& promptHistory_;
    KeychainHelper& keychain_;
    RewritingConnectionServicing& connection_;
    ExecutableChooser& executableChooser_;
    std::function<QDateTime()> now_;
    CompanionSettingsHooks companionHooks_;

    LLMPostProcessingConfiguration configuration_;
    WritingContextSettings writingContext_;
    LearningSettings learning_;
    WritingCompanionSettings companion_;

    bool accessibilityGranted_ = false;
    std::vector<LocalLLMModel> availableModels_;
    std::optional<AgentHarnessStatus> agentHarnessStatus_;
    std::optional<QString> connectionMessage_;
    bool isCheckingConnection_ = false;
    bool isVerifyingRefinement_ = false;
    bool isLocatingHarness_ = false;
    bool isPullingModel_ = false;
    bool isDeletingModel_ = false;
    QSet<QString> loadedModelIDs_;
    std::optional<QString> unloadingModelID_;
    std::optional<QString> ollamaApplicationURL_;
    QString modelToPull_;
    QString apiKeyInput_;
    bool hasStoredAPIKey_ = false;
    std::optional<QString> learnNowMessage_;
    std::optional<QString> settingsStorageMessage_;
    bool settingsAreReadOnly_ = false;

    // Replaced whenever the stored API key changes, so that older verifications are dropped.
    QUuid cloudCredentialRevision_ = QUuid::createUuid();
    // While set, the configuration hook leaves the model's own corrections alone.
    bool isReconciling_ = false;
    bool hasCheckedConnection_ = false;
    QTimer pendingInstructionSave_ {this};
    QTimer pendingHarnessCheck_ {this};
    LLMPostProcessingConfiguration lastSavedConfiguration_;
    quint64 storedKeyRequest_ = 0;
};
