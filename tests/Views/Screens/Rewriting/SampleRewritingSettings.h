#pragma once

#include "Services/InMemorySecretStore.h"
#include "Services/KeychainHelper.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/RewritingConfigurationStore.h"
#include "Utilities/DefaultsStore.h"
#include "Views/Screens/Rewriting/RewritingConnectionServicing.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <functional>
#include <memory>
#include <vector>

// Back-ends that answer at once: two local models, the first in memory, a tool with three, a
// quick test.
class ImmediateConnection : public RewritingConnectionServicing {
public:
    QCoro::Task<std::vector<LocalLLMModel>> availableModels(LLMPostProcessingConfiguration) override
    {
        co_return std::vector<LocalLLMModel> {{"qwen3.5:9b", "qwen3.5:9b", {}}, {"gemma3:4b", "gemma3:4b", {}}};
    }
    QCoro::Task<double> verifyCloudRefinementConnection(LLMPostProcessingConfiguration) override { co_return 1.24; }
    QCoro::Task<AgentHarnessStatus> agentHarnessStatus(LLMPostProcessingConfiguration) override
    {
        co_return AgentHarnessStatus {
            "2.1.0", {{"haiku", "Haiku", {}}, {"sonnet", "Sonnet", {}}, {"opus", "Opus", {}}}, true, std::nullopt};
    }
    QCoro::Task<std::optional<QString>> locateAgentHarness(LLMProvider) override { co_return std::nullopt; }
    void prepareAgentHarness(const LLMPostProcessingConfiguration&, bool) override { }
    QCoro::Task<QSet<QString>> loadedOllamaModels(QString) override { co_return QSet<QString> {"qwen3.5:9b"}; }
    QCoro::Task<> pullOllamaModel(QString, QString) override { co_return; }
    QCoro::Task<> deleteOllamaModel(QString, QString) override { co_return; }
    QCoro::Task<> unloadOllamaModel(QString, QString) override { co_return; }
};

// A rewriting settings model over stores in a temporary folder, a keyring holding a sample key,
// back-ends that answer at once and Accessibility allowed. `wire` may hand the model other
// collaborators, such as the learning store and style learning a page test works on. A reset of
// what was learned reaches no store of the app's.
struct SampleRewritingSettings {
    explicit SampleRewritingSettings(const LLMPostProcessingConfiguration& configuration = {},
                                     const std::function<void(RewritingSettingsModel::Collaborators&)>& wire = {})
    {
        store->save(configuration);
        secrets.items[{QStringLiteral("gallery"), QStringLiteral("openAI")}] = "sk-gallery";
        const auto nothing = [] {};
        RewritingSettingsModel::Collaborators services;
        services.defaults = &defaults;
        services.configurationStore = store;
        services.promptHistory = &history;
        services.keychain = &keychain;
        services.connection = &connection;
        services.readAccessibilityTrust = [this](QObject*, const std::function<void(bool)>& answered) {
            ++accessibilityReads;
            answered(true);
        };
        services.discardFollowing = nothing;
        services.resetLearned = [this] {
            ++learningResets;
            if (resetLearned) {
                resetLearned();
            }
        };
        services.removeHistoryLearningRecords = nothing;
        services.removeAllContext = nothing;
        services.removeContext = [](const QStringList&) {};
        services.cancelStyleLearning = nothing;
        services.knowledgeSettingsChanged = nothing;
        services.startConnectionTask = [](RewritingSettingsModel::ConnectionTask) {};
        services.locateOllama = []() -> QCoro::Task<std::optional<QString>> { co_return std::nullopt; };
        if (wire) {
            wire(services);
        }
        model = std::make_unique<RewritingSettingsModel>(services);
        QCoreApplication::processEvents();
    }

    QTemporaryDir folder;
    DefaultsStore defaults {folder.filePath(QStringLiteral("defaults.json"))};
    std::shared_ptr<RewritingConfigurationStore> store =
        std::make_shared<RewritingConfigurationStore>(defaults, std::nullopt, false);
    PromptHistoryStore history {std::nullopt};
    InMemorySecretStore secrets;
    KeychainHelper keychain {secrets, QStringLiteral("gallery")};
    ImmediateConnection connection;
    std::unique_ptr<RewritingSettingsModel> model;
    // How often the model asked whether Tarvik may use Accessibility (it is always allowed).
    int accessibilityReads = 0;
    // How often what was learned from edits was reset; `resetLearned`, when set, does the resetting.
    int learningResets = 0;
    std::function<void()> resetLearned;
};
