#include "App/AppPages.h"

#include "Constants/AppSignals.h"
#include "Platform/Desktop/FileManagerReveal.h"
#include "Platform/Desktop/SystemSettingsLinks.h"
#include "Services/AudioPlayerService.h"
#include "Services/AudioRecordingService.h"
#include "Services/Backup/DataExport.h"
#include "Services/Backup/KnowledgeBackupService.h"
#include "Services/Backup/PreferencesBackup.h"
#include "Services/ClipboardService.h"
#include "Services/Companion/SuggestionTally.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Services/DictionaryService.h"
#include "Services/Fields/ScreenText.h"
#include "Services/Fields/WebAppAccessibility.h"
#include "Services/HistoryService.h"
#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/Learning/StyleLearningService.h"
#include "Services/ModelDownloadService.h"
#include "Services/PermissionMonitor.h"
#include "Services/Transcription/RunningFileTranscription.h"
#include "Services/Transcription/TranscriptionManager.h"
#include "Services/UpdateService.h"
#include "Services/UpdateServiceAddress.h"
#include "Utilities/AppEnvironment.h"
#include "Views/AppNavigator.h"
#include "Views/Components/LiveSpeechDownloadSource.h"
#include "Views/Export/AppDataExport.h"
#include "Views/PageTable.h"
#include "Views/Screens/Dictionary/DictionaryViewModel.h"
#include "Views/Screens/History/HistoryViewModel.h"
#include "Views/Screens/Home/HomeViewModel.h"
#include "Views/Screens/Knowledge/KnowledgeViewModel.h"
#include "Views/Screens/Knowledge/LiveKnowledgeBackupSource.h"
#include "Views/Screens/Models/ModelsViewModel.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"
#include "Views/Screens/Rewriting/RewritingViewModel.h"
#include "Views/Screens/Settings/LicenseNotices.h"
#include "Views/Screens/Settings/SettingsViewModel.h"
#include "Views/Screens/Statistics/StatisticsViewModel.h"
#include "Views/Screens/TranscribeAudio/TranscribeAudioViewModel.h"
#include "Views/Screens/Writing/WritingViewModel.h"

#include <QDir>
#include <QSystemTrayIcon>

std::unique_ptr<PageTable> makeAppPages()
{
    auto pages = std::make_unique<PageTable>();
    pages->add(SidebarItem::home, QStringLiteral("Views/Screens/Home/HomePage.qml"), [] {
        return std::make_unique<HomeViewModel>(HomeViewModel::Collaborators {
            .history = HistoryService::shared(),
            .learning = LearningStore::shared(),
            .knowledge = KnowledgeStore::shared(),
            .settings = RewritingSettingsModel::shared(),
            .defaults = AppEnvironment::defaults(),
            .navigator = AppNavigator::shared(),
            .appSignals = AppSignals::shared(),
            .copy = [](const QString& text) { ClipboardService::shared().copy(text); },
            .loadModel = [](QString variant) { return TranscriptionManager::shared().loadModel(std::move(variant)); },
        });
    });
    pages->add(SidebarItem::history, QStringLiteral("Views/Screens/History/HistoryPage.qml"), [] {
        return std::make_unique<HistoryViewModel>(HistoryViewModel::Collaborators {
            .history = HistoryService::shared(),
            .player = AudioPlayerService::shared(),
            .navigator = AppNavigator::shared(),
            .scheduler = Scheduler::standard(),
            .copy = [](const QString& text) { ClipboardService::shared().copy(text); },
            .exportHistory = [] { AppDataExport::shared().exportHistory(); },
            .revealFile = [](const QString& path) { FileManagerReveal::shared().reveal(path); },
        });
    });
    pages->add(SidebarItem::rewriting, QStringLiteral("Views/Screens/Rewriting/RewritingPage.qml"), [] {
        return std::make_unique<RewritingViewModel>(RewritingViewModel::Collaborators {
            .settings = RewritingSettingsModel::shared(),
            .promptHistory = PromptHistoryStore::shared(),
            .defaults = AppEnvironment::defaults(),
            .navigator = AppNavigator::shared(),
        });
    });
    pages->add(SidebarItem::dictionary, QStringLiteral("Views/Screens/Dictionary/DictionaryPage.qml"), [] {
        return std::make_unique<DictionaryViewModel>(DictionaryService::shared(), LearningStore::shared(),
                                                     AppNavigator::shared());
    });
    // The backup as the page reads it, made when the page first opens and kept with the table.
    pages->add(SidebarItem::knowledge, QStringLiteral("Views/Screens/Knowledge/KnowledgePage.qml"),
               [table = pages.get(), backup = static_cast<LiveKnowledgeBackupSource*>(nullptr)]() mutable {
                   if (!backup) {
                       backup = new LiveKnowledgeBackupSource(KnowledgeBackupService::shared(), table);
                   }
                   return std::make_unique<KnowledgeViewModel>(KnowledgeViewModel::Collaborators {
                       .learning = LearningStore::shared(),
                       .knowledge = KnowledgeStore::shared(),
                       .learner = KnowledgeLearningService::shared(),
                       .history = HistoryService::shared(),
                       .settings = RewritingSettingsModel::shared(),
                       .dictionary = DictionaryService::shared(),
                       .styleLearning = StyleLearningService::shared(),
                       .promptHistory = PromptHistoryStore::shared(),
                       .navigator = AppNavigator::shared(),
                       .backup = *backup,
                       .exportKnowledge = [] { AppDataExport::shared().exportKnowledge(); },
                   });
               });
    // The running file transcription lives with the table, so a later visit shows the job it finds.
    pages->add(SidebarItem::transcribeAudio, QStringLiteral("Views/Screens/TranscribeAudio/TranscribeAudioPage.qml"),
               [table = pages.get(), running = static_cast<RunningFileTranscription*>(nullptr)]() mutable {
                   if (!running) {
                       running = new RunningFileTranscription({.manager = TranscriptionManager::shared(),
                                                               .history = HistoryService::shared(),
                                                               .defaults = AppEnvironment::defaults(),
                                                               .temporaryRoot = QDir::tempPath()},
                                                              table);
                   }
                   return std::make_unique<TranscribeAudioViewModel>(TranscribeAudioViewModel::Collaborators {
                       .transcription = *running,
                       .copy = [](const QString& text) { ClipboardService::shared().copy(text); },
                       .paste = [] { ClipboardService::shared().paste(false); },
                   });
               });
    pages->add(SidebarItem::statistics, QStringLiteral("Views/Screens/Statistics/StatisticsPage.qml"), [] {
        return std::make_unique<StatisticsViewModel>(HistoryService::shared(), AudioRecordingService::shared());
    });
    // The downloads the speech tab reads live with the table: a deletion the tab started goes on
    // after the tab is gone. Made when the page first opens, so starting the app scans no models.
    pages->add(SidebarItem::models, QStringLiteral("Views/Screens/Models/ModelsPage.qml"),
               [table = pages.get(), speechDownloads = static_cast<LiveSpeechDownloadSource*>(nullptr)]() mutable {
                   if (!speechDownloads) {
                       speechDownloads = new LiveSpeechDownloadSource(ModelDownloadService::shared(),
                                                                      AppEnvironment::defaults(), table);
                   }
                   return std::make_unique<ModelsViewModel>(
                       SpeechModelsTabModel::Services {
                           .defaults = AppEnvironment::defaults(),
                           .downloads = *speechDownloads,
                           .transcription = TranscriptionManager::shared(),
                           .scheduler = Scheduler::standard(),
                           .now = &QDateTime::currentDateTime,
                           .capability = DeviceCapability::current(),
                       },
                       RewritingSettingsModel::shared(), AppNavigator::shared());
               });
    pages->add(SidebarItem::writing, QStringLiteral("Views/Screens/Writing/WritingPage.qml"), [] {
        WritingCompanionService& companion = WritingCompanionService::shared();
        return std::make_unique<WritingViewModel>(WritingViewModel::Collaborators {
            .settings = RewritingSettingsModel::shared(),
            .navigator = AppNavigator::shared(),
            .permissions = PermissionMonitor::shared(),
            .learner = KnowledgeLearningService::shared(),
            .knowledge = KnowledgeStore::shared(),
            .companion = companion,
            .tally = SuggestionTally::shared(),
            .defaults = AppEnvironment::defaults(),
            .shortcuts = companion.shortcuts(),
        });
    });
    pages->add(SidebarItem::settings, QStringLiteral("Views/Screens/Settings/SettingsPage.qml"), [] {
        const std::optional<QUrl>& website = UpdateServiceAddress::configured();
        return std::make_unique<SettingsViewModel>(SettingsViewModel::Collaborators {
            .settings = RewritingSettingsModel::shared(),
            .defaults = AppEnvironment::defaults(),
            .history = HistoryService::shared(),
            .permissions = PermissionMonitor::shared(),
            .navigator = AppNavigator::shared(),
            .appSignals = AppSignals::shared(),
            .updates = UpdateService::shared(),
            .backup = PreferencesBackup::shared(),
            .recorder = AudioRecordingService::shared(),
            .withdrawWebAppRequests = [] { WebAppAccessibility::shared().withdrawAll(); },
            .screenCapturePermitted = [] { return ScreenText::shared().isPermitted(); },
            .openSoundSettings = [] { SystemSettingsLinks().open(SystemSettingsLinks::Pane::sound); },
            .supportsAutomaticUpdates = UpdateService::supportsAutomaticUpdates(),
            .website = website ? website->toString(QUrl::StripTrailingSlash) : QString(),
            .trayAvailable = &QSystemTrayIcon::isSystemTrayAvailable,
            .noticesPath = QString::fromLatin1(LicenseNotices::resourcePath),
        });
    });
    return pages;
}
