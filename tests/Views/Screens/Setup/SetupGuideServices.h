#pragma once

#include "Platform/Desktop/DesktopApps.h"
#include "Services/HistoryService.h"
#include "Services/LLMPostProcessingService.h"
#include "Services/PermissionMonitor.h"
#include "Views/AppNavigator.h"
#include "Views/Components/FakeSpeechDownloadSource.h"
#include "Views/Screens/Rewriting/RewritingSettingsFixture.h"
#include "Views/Screens/Setup/DownloadedAppMover.h"
#include "Views/Screens/Setup/SetupGuideMaker.h"

#include <QPointer>
#include <QSet>
#include <map>
#include <stdexcept>

// What a presentation of the setup guide runs over in a test: a real settings model and defaults
// store in a temporary folder (see RewritingSettingsFixture), downloads that only note what they
// are asked and finish rescanning at once, a fixed computer and system languages, and a guide
// maker over all of them. Tarvik runs from the Downloads folder, so the move is offered, and
// accessibility is asked on a bus where nobody answers. The history is real, in the same folder, and
// the installed apps are the entries written with `install`. The model step probes each local
// server at its address in `serverEndpoints` through a real rewriting service (a server with no
// address there is not running), and finds the agent tools in `installedTools`.
class SetupGuideServices : public RewritingSettingsFixture {
public:
    SetupGuideServices() { makeModel(); }
    void TestBody() override { }

    using RewritingSettingsFixture::accessibilityReads;
    using RewritingSettingsFixture::configured;
    using RewritingSettingsFixture::connection;
    using RewritingSettingsFixture::defaults;
    using RewritingSettingsFixture::makeModel;
    using RewritingSettingsFixture::model;
    using RewritingSettingsFixture::storeConfiguration;

    std::unique_ptr<SetupGuideModel> make(SetupGuideModel::Mode mode)
    {
        SetupGuideModel::Collaborators collaborators;
        collaborators.settings = model.get();
        collaborators.downloads = operations();
        collaborators.systemLanguages = [] {
            return SetupGuideModel::SystemLanguages {{"en-US"}, QStringLiteral("US")};
        };
        collaborators.capability = DeviceCapability::fromFacts(16LL << 30, "Intel(R) Core(TM) i7-8700", 6);
        collaborators.isAnyDownloadRunning = [this] { return !downloading.isEmpty(); };
        collaborators.downloadSource = &downloadSource;
        collaborators.mover = mover.get();
        collaborators.permissions = &permissions;
        collaborators.settingsLinks = SystemSettingsLinks(QString(), {});
        collaborators.history = &history;
        collaborators.apps = &apps;
        collaborators.modelSearch = modelSearch();
        collaborators.navigator = &navigator;
        auto guide = std::make_unique<SetupGuideModel>(mode, defaults, std::move(collaborators));
        made.append(guide.get());
        return guide;
    }

    QSet<QString> installed;
    QSet<QString> downloading;
    FakeSpeechDownloadSource downloadSource;
    DownloadedAppMover movers;
    std::unique_ptr<AppMover> mover = movers.make();
    PermissionMonitor::MicrophoneStatus microphone = PermissionMonitor::MicrophoneStatus::authorized;
    PermissionMonitor permissions {{.bus = QDBusConnection(QStringLiteral("no-accessibility-bus")),
                                    .microphoneStatus = [this] { return microphone; }}};
    HistoryService history {defaults, folder.filePath(QStringLiteral("History"))};
    // An installed app of that id, name and further entry lines.
    void install(const QString& id, const QString& name, const QString& lines = QString())
    {
        folder.writeFile(QStringLiteral("apps/applications/%1.desktop").arg(id),
                         QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\n%2").arg(name, lines).toUtf8());
    }
    DesktopApps apps {[this] { return QStringList {folder.filePath(QStringLiteral("apps"))}; }};
    std::map<LLMProvider, QString> serverEndpoints;
    std::map<LLMProvider, QString> installedTools;
    std::vector<LLMProvider> toolsLookedFor;
    LLMPostProcessingService rewriting {rewritingCollaborators()};
    AppNavigator navigator {defaults};
    QList<QPointer<SetupGuideModel>> made;
    SetupGuideMaker maker {[this](SetupGuideModel::Mode mode) { return make(mode); }};

private:
    LLMPostProcessingService::Collaborators rewritingCollaborators()
    {
        LLMPostProcessingService::Collaborators collaborators;
        collaborators.defaults = &defaults;
        return collaborators;
    }

    SetupModelSearch modelSearch()
    {
        SetupModelSearch search;
        // A server the test started no stand-in for answers at once, as one that is not running
        // would: a request still out when the test ends would never finish.
        search.listModels =
            [this](LLMPostProcessingConfiguration configuration) -> QCoro::Task<std::vector<LocalLLMModel>> {
            if (configuration.endpoint.isEmpty()) {
                throw std::runtime_error("not running");
            }
            co_return co_await rewriting.availableModels(std::move(configuration));
        };
        search.endpoint = [this](LLMProvider provider) {
            const auto found = serverEndpoints.find(provider);
            return found == serverEndpoints.end() ? QString() : found->second;
        };
        search.locate = [this](LLMProvider provider) -> QCoro::Task<std::optional<QString>> {
            toolsLookedFor.push_back(provider);
            const auto found = installedTools.find(provider);
            co_return found == installedTools.end() ? std::nullopt : std::optional(found->second);
        };
        return search;
    }

    SpeechModelDownloads operations()
    {
        SpeechModelDownloads operations;
        operations.refresh = []() -> QCoro::Task<> { co_return; };
        operations.isInstalled = [this](const QString& variant) { return installed.contains(variant); };
        operations.isDownloading = [this](const QString& variant) { return downloading.contains(variant); };
        operations.start = [this](const QString& variant) { downloading.insert(variant); };
        operations.cancel = [this](const QString& variant) { downloading.remove(variant); };
        return operations;
    }
};
