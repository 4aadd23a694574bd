#include "Views/Screens/Home/HomeViewModel.h"

#include "Constants/AppSignals.h"
#include "Models/HistoryRetentionSummary.h"
#include "Models/HotkeyOption.h"
#include "Models/LanguageCycleSettings.h"
#include "Models/SetupGuideProgress.h"
#include "Services/HistoryService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Transcription/SelectedModelWarmupService.h"
#include "Utilities/DefaultsStore.h"
#include "Utilities/RelativeDateText.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Home/HomePageText.h"
#include "Views/Screens/Rewriting/RewritingSettingsModel.h"

#include <algorithm>

namespace {

const QString homeSelectedModelKey = QString::fromLatin1(SelectedModelWarmupService::selectedModelKey);

// Holds nothing of the page, which may be gone before the load ends; a failed load is no news to
// the page.
QCoro::Task<> loadSpeechModelIgnoringFailure(HomeViewModel::ModelLoader load, QString variant)
{
    try {
        co_await load(std::move(variant));
    } catch (...) {
    }
}

}

HomeViewModel::HomeViewModel(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
    , recentDictations_(std::make_unique<RecentDictationList>(services_.history, services_.clock, services_.copy))
{
    connect(&services_.defaults, &DefaultsStore::valueChanged, this, &HomeViewModel::settingChanged);
    connect(&services_.settings, &RewritingSettingsModel::companionPublished, this, &HomeViewModel::suggestionsChanged);
    connect(&services_.navigator, &AppNavigator::showsSetupGuideChanged, this, &HomeViewModel::acceptsReturnKeyChanged);
    connect(&services_.learning, &LearningStore::stateChanged, this, &HomeViewModel::knowledgeChanged);
    connect(&services_.knowledge, &KnowledgeStore::baseChanged, this, &HomeViewModel::knowledgeChanged);
    connect(&services_.history, &HistoryService::statsEntriesChanged, this, &HomeViewModel::activityChanged);
    connect(&services_.history, &HistoryService::itemsChanged, this, &HomeViewModel::historyChanged);
    connect(&services_.history, &HistoryService::retentionChanged, this, &HomeViewModel::historyChanged);
}

HomeViewModel::~HomeViewModel() = default;

bool HomeViewModel::showsSetupReminder() const
{
    return services_.defaults.integerValue(SetupGuideProgress::completedVersionKey) <= 0
        && services_.defaults.integerValue(SetupGuideProgress::reminderDismissedVersionKey) <= 0;
}

QString HomeViewModel::languageLabel() const
{
    return LanguageCycleSettings::displayName(LanguageCycleSettings::activeLanguage(services_.defaults));
}

QString HomeViewModel::speechModel() const
{
    const QString variant = services_.defaults.stringValue(homeSelectedModelKey).value_or(QString());
    return variant.isEmpty() ? QStringLiteral("Choose a model") : variant;
}

QString HomeViewModel::holdHint() const
{
    return HomePageText::holdHint(hotkeyName());
}

QString HomeViewModel::emptyHistoryHint() const
{
    return HomePageText::emptyHistoryHint(hotkeyName());
}

QString HomeViewModel::suggestions() const
{
    return services_.settings.companion().suggests ? QStringLiteral("On") : QStringLiteral("Off");
}

bool HomeViewModel::acceptsReturnKey() const
{
    return !services_.navigator.showsSetupGuide();
}

std::vector<HomeKnowledgeEvent> HomeViewModel::recentKnowledge() const
{
    const LearningState& learned = services_.learning.state();
    return HomeKnowledgeEvent::recent(learned.items, learned.guides, services_.knowledge.base().entries,
                                      knowledgeEventLimit);
}

qsizetype HomeViewModel::learnedWordCount() const
{
    const std::vector<LearnedItem>& items = services_.learning.state().items;
    return std::count_if(items.begin(), items.end(),
                         [](const LearnedItem& item) { return item.status != LearnedItemStatus::retired; });
}

QString HomeViewModel::knowledgeCounts() const
{
    return HomePageText::knowledgeCounts(qsizetype(services_.knowledge.base().entries.size()),
                                         qsizetype(services_.learning.state().guides.size()), learnedWordCount());
}

QVariantList HomeViewModel::knowledgeEvents() const
{
    const QDateTime now = services_.clock();
    QVariantList events;
    for (const HomeKnowledgeEvent& event : recentKnowledge()) {
        events.append(QVariantMap {
            {QStringLiteral("icon"), event.icon},
            {QStringLiteral("title"), event.title},
            {QStringLiteral("detail"), event.detail},
            {QStringLiteral("tab"), toRaw(event.tab)},
            {QStringLiteral("tabHint"), HomePageText::knowledgeTabHint(title(event.tab))},
            {QStringLiteral("age"), RelativeDateText::text(event.date, now, RelativeDateText::Style::namedFull)},
        });
    }
    return events;
}

std::vector<WeeklyActivity::Day> HomeViewModel::weeklyData() const
{
    return WeeklyActivity::weeklyData(services_.history.statsEntries(), services_.clock());
}

QString HomeViewModel::weekTotal() const
{
    return QString::number(WeeklyActivity::totalThisWeek(weeklyData()));
}

QString HomeViewModel::weekNoun() const
{
    return HomePageText::dictationNoun(WeeklyActivity::totalThisWeek(weeklyData()));
}

QString HomeViewModel::mostActive() const
{
    const std::vector<WeeklyActivity::Day> days = weeklyData();
    if (WeeklyActivity::totalThisWeek(days) <= 0) {
        return {};
    }
    return QStringLiteral("Most active: ") + WeeklyActivity::mostActiveDay(days);
}

QString HomeViewModel::totalWords() const
{
    return HomePageText::totalWords(services_.history.totalWordCount());
}

QVariantList HomeViewModel::weekDays() const
{
    const std::vector<WeeklyActivity::Day> days = weeklyData();
    const int scale = WeeklyActivity::chartScale(days);
    QVariantList shown;
    for (const WeeklyActivity::Day& day : days) {
        shown.append(QVariantMap {
            {QStringLiteral("day"), day.day},
            {QStringLiteral("countLabel"), day.count >= 1 ? QString::number(day.count) : QString()},
            {QStringLiteral("barHeight"), WeeklyActivity::barHeight(day.count, scale)},
            {QStringLiteral("isActive"), day.count >= 1},
        });
    }
    return shown;
}

bool HomeViewModel::hasHistory() const
{
    return !services_.history.items().empty();
}

QString HomeViewModel::retention() const
{
    return HistoryRetentionSummary::text(services_.history.dictationRetention(),
                                         services_.history.recordingRetention());
}

void HomeViewModel::requestDictation()
{
    emit services_.appSignals.dashboardDictationRequested();
}

void HomeViewModel::dismissReminder()
{
    SetupGuideProgress::dismissReminder(services_.defaults);
}

void HomeViewModel::openSetupGuide()
{
    services_.navigator.showSetupGuide();
}

void HomeViewModel::openWriting()
{
    services_.navigator.show(SidebarItem::writing);
}

void HomeViewModel::openHistory()
{
    services_.navigator.show(SidebarItem::history);
}

void HomeViewModel::openKnowledge()
{
    services_.navigator.showKnowledge(KnowledgeTab::overview);
}

void HomeViewModel::openKnowledgeTab(const QString& tab)
{
    if (const std::optional<KnowledgeTab> known = fromRaw<KnowledgeTab>(tab)) {
        services_.navigator.showKnowledge(*known);
    }
}

void HomeViewModel::settingChanged(const QString& key)
{
    if (key == SetupGuideProgress::completedVersionKey || key == SetupGuideProgress::reminderDismissedVersionKey
        || key == QLatin1String(LanguageCycleSettings::transcriptionLanguageKey)
        || key == QLatin1String(HotkeySettings::selectedHotkeyKey) || key == homeSelectedModelKey) {
        emit setupChanged();
    }
    if (key == homeSelectedModelKey) {
        // Read again: the change may have been overtaken by the time it arrives here.
        const QString variant = services_.defaults.stringValue(homeSelectedModelKey).value_or(QString());
        if (!variant.isEmpty()) {
            loadSpeechModelIgnoringFailure(services_.loadModel, variant);
        }
    }
}

QString HomeViewModel::hotkeyName() const
{
    return displayName(HotkeySettings::current(services_.defaults));
}
