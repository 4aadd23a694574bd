#pragma once

#include "HeldConnectionService.h"
#include "Services/InMemorySecretStore.h"
#include "Services/KeychainHelper.h"
#include "Services/LanguageModelSettings.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/RewritingConfigurationStore.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/Rewriting/ExecutableChooser.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QDir>
#include <QMap>
#include <QTest>
#include <QTimeZone>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

// A settings model on a real configuration store, defaults store and prompt history in a
// temporary folder, a keyring in memory, and services that only note what they were told, in
// order, in `told`. Its back-ends answer when the test says (`connection`), its file dialog is
// a note of what it was asked (`chooser`), and connection tasks are noted in `started` unless
// `runsConnectionTasks` is set before makeModel(). The test arranges the stored settings, then
// calls makeModel().
class RewritingSettingsFixture : public testing::Test {
protected:
    using Model = RewritingSettingsModel;
    using Task = Model::ConnectionTask;

    static inline const QString keyringService = QStringLiteral("no.kelmora.tarvik.cloud-refinement.test");
    static inline const QString mirrorKey = QStringLiteral("llmPostProcessingConfiguration");

    TemporaryFolder folder;
    DefaultsStore defaults {folder.filePath("defaults.json")};
    std::shared_ptr<RewritingConfigurationStore> store =
        std::make_shared<RewritingConfigurationStore>(defaults, folder.filePath("Settings/rewriting.json"), true);
    PromptHistoryStore history {std::nullopt};
    InMemorySecretStore secrets;
    KeychainHelper keychain {secrets, keyringService};
    std::unique_ptr<Model> model;
    // Declared after the model: whatever it still holds fails while the model is there to hear it.
    HeldConnectionService connection;

    struct NotedChooser : ExecutableChooser {
        void choose(const Request& request, std::function<void(const QString&)> chosen) override
        {
            requests.push_back(request);
            this->chosen = std::move(chosen);
        }
        std::vector<Request> requests;
        std::function<void(const QString&)> chosen; // the latest request's; the test confirms with it
    } chooser;

    bool runsConnectionTasks = false;
    // How often the model asked whether Tarvik may use Accessibility (always allowed).
    int accessibilityReads = 0;
    std::optional<QString> ollamaExecutable;
    std::vector<QString> ollamaStarted;
    std::vector<QUrl> opened;

    std::vector<QString> told;
    std::vector<Task> started;
    std::vector<QStringList> contextRemovedFrom;
    std::vector<PromptRevision> stylesRestored;
    bool styleRunStarts = false;
    bool dictating = false;
    QDateTime clock = QDateTime(QDate(2026, 5, 4), QTime(9, 30), QTimeZone::utc());
    // Writes to the defaults store by key, counted from makeModel() on.
    QMap<QString, int> writes;

    Model::Collaborators collaborators()
    {
        Model::Collaborators services;
        services.defaults = &defaults;
        services.configurationStore = store;
        services.promptHistory = &history;
        services.keychain = &keychain;
        services.readAccessibilityTrust = [this](QObject*, const std::function<void(bool)>& answered) {
            ++accessibilityReads;
            answered(true);
        };
        services.now = [this] { return clock; };
        services.discardFollowing = noting("discardFollowing");
        services.removeAllContext = noting("removeAllContext");
        services.removeContext = [this](const QStringList& apps) {
            told.push_back("removeContext");
            contextRemovedFrom.push_back(apps);
        };
        services.resetLearned = noting("resetLearned");
        services.styleText = [](const LearningScope&) { return QStringLiteral("- Short sentences."); };
        services.restoreStyle = [this](const PromptRevision& revision, const QDateTime&) {
            told.push_back("restoreStyle");
            stylesRestored.push_back(revision);
        };
        services.runStyleLearningIfDue = [this](bool force) {
            told.push_back(force ? "runStyleLearningIfDue(force)" : "runStyleLearningIfDue");
            return styleRunStarts;
        };
        services.isDictating = [this] { return dictating; };
        services.cancelStyleLearning = noting("cancelStyleLearning");
        services.knowledgeSettingsChanged = noting("knowledgeSettingsChanged");
        services.forgetKnowledge = noting("forgetKnowledge");
        services.removeHistoryLearningRecords = noting("removeHistoryLearningRecords");
        if (!runsConnectionTasks) {
            services.startConnectionTask = [this](Task task) { started.push_back(task); };
        }
        services.connection = &connection;
        services.executableChooser = &chooser;
        services.locateOllama = [this]() -> QCoro::Task<std::optional<QString>> { co_return ollamaExecutable; };
        services.startOllama = [this](const QString& executable) { ollamaStarted.push_back(executable); };
        services.openURL = [this](const QUrl& url) { opened.push_back(url); };
        return services;
    }

    std::function<void()> noting(const QString& name)
    {
        return [this, name] { told.push_back(name); };
    }

    void makeModel()
    {
        model = std::make_unique<Model>(collaborators());
        model->setCompanionHooks({noting("companion.settingsChanged"), noting("companion.forgetEverything")});
        QObject::connect(&defaults, &DefaultsStore::valueChanged, [this](const QString& key) { ++writes[key]; });
    }

    // Stored before the model is made.
    void storeConfiguration(const LLMPostProcessingConfiguration& configuration) { store->save(configuration); }

    static LLMPostProcessingConfiguration configured(LLMProvider provider, const QString& modelName = "model-1",
                                                     bool enabled = true)
    {
        LLMPostProcessingConfiguration configuration;
        configuration.provider = provider;
        configuration.endpoint = defaultEndpoint(provider);
        configuration.model = modelName;
        configuration.isEnabled = enabled;
        configuration.isCloudConnectionVerified = enabled && isCloud(provider);
        return configuration;
    }

    // Grants for the configuration in all three records, a learning model and a companion model.
    void storeGrantsFor(const LLMPostProcessingConfiguration& configuration)
    {
        const auto grant = WritingCompanionSettings::grant(configuration);
        WritingContextSettings writingContext;
        writingContext.isEnabled = true;
        writingContext.cloudGrant = grant;
        writingContext.save(defaults);
        LearningSettings learning;
        learning.learningModel = "learner";
        learning.contextGrant = grant;
        learning.knowledgeGrant = grant;
        learning.styleNeedsPermission = false;
        learning.save(defaults);
        WritingCompanionSettings companion;
        companion.model = "companion-model";
        companion.cloudGrant = grant;
        companion.lookupGrant = grant;
        companion.save(defaults);
    }

    bool anyGrant() const
    {
        return model->writingContext().cloudGrant || model->learning().contextGrant || model->learning().knowledgeGrant
            || model->companion().cloudGrant || model->companion().lookupGrant;
    }

    // The configuration with one change, assigned as a page assigns it.
    template <typename Edit>
    void edit(Edit change)
    {
        LLMPostProcessingConfiguration next = model->configuration();
        change(next);
        model->setConfiguration(next);
    }

    void typeInstruction(const QString& text)
    {
        edit([&](auto& next) { next.defaultPrompt = text; });
    }

    QTimer* pendingSave() const { return model->findChild<QTimer*>("pendingInstructionSave"); }
    QTimer* pendingHarnessCheck() const { return model->findChild<QTimer*>("pendingHarnessCheck"); }

    // Makes the next saves fail: the store cannot open its previous copy.
    void blockSaving()
    {
        const QString previous = folder.filePath("Settings/rewriting.previous.json");
        QFile::remove(previous);
        QDir().mkpath(previous);
    }
    void unblockSaving() { QDir(folder.filePath("Settings/rewriting.previous.json")).removeRecursively(); }

    // The configuration as the store holds it, read afresh.
    LLMPostProcessingConfiguration stored()
    {
        RewritingConfigurationStore reader(defaults, folder.filePath("Settings/rewriting.json"), false);
        return reader.load().configuration;
    }

    bool wasTold(const QString& name) const { return std::find(told.begin(), told.end(), name) != told.end(); }
    int timesTold(const QString& name) const { return int(std::count(told.begin(), told.end(), name)); }
};
