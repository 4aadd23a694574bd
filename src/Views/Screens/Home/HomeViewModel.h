#pragma once

#include "Views/Screens/Home/HomeKnowledgeEvent.h"
#include "Views/Screens/Home/RecentDictationList.h"
#include "Views/Screens/Home/WeeklyActivity.h"

#include <QCoroTask>
#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <vector>

class AppNavigator;
class AppSignals;
class DefaultsStore;
class HistoryService;
class KnowledgeStore;
class LearningStore;
class RewritingSettingsModel;

// The Home page: how dictation is set up, the dictate button, the setup-guide reminder, what was
// learned lately, the week's dictations and the newest ones. Keeps no copy of what it shows: every
// figure follows the history, the learning and knowledge stores, the companion settings and the
// defaults store. A speech model chosen elsewhere while the page is shown is loaded. Main thread
// only.
class HomeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Home page's view model.")
    Q_PROPERTY(bool showsSetupReminder READ showsSetupReminder NOTIFY setupChanged)
    Q_PROPERTY(QString languageLabel READ languageLabel NOTIFY setupChanged)
    Q_PROPERTY(QString speechModel READ speechModel NOTIFY setupChanged)
    Q_PROPERTY(QString holdHint READ holdHint NOTIFY setupChanged)
    Q_PROPERTY(QString emptyHistoryHint READ emptyHistoryHint NOTIFY setupChanged)
    Q_PROPERTY(QString suggestions READ suggestions NOTIFY suggestionsChanged)
    Q_PROPERTY(bool acceptsReturnKey READ acceptsReturnKey NOTIFY acceptsReturnKeyChanged)
    Q_PROPERTY(QString knowledgeCounts READ knowledgeCounts NOTIFY knowledgeChanged)
    // One map per event, newest first: "icon", "title", "detail", "tab" (the Knowledge tab's raw
    // value), "tabHint" and "age" (how long ago, in words).
    Q_PROPERTY(QVariantList knowledgeEvents READ knowledgeEvents NOTIFY knowledgeChanged)
    Q_PROPERTY(QString weekTotal READ weekTotal NOTIFY activityChanged)
    Q_PROPERTY(QString weekNoun READ weekNoun NOTIFY activityChanged)
    Q_PROPERTY(QString mostActive READ mostActive NOTIFY activityChanged)
    Q_PROPERTY(QString totalWords READ totalWords NOTIFY activityChanged)
    // One map per day, the oldest first: "day", "countLabel" (empty for none), "barHeight" and
    // "isActive" (a dictation that day).
    Q_PROPERTY(QVariantList weekDays READ weekDays NOTIFY activityChanged)
    Q_PROPERTY(bool hasHistory READ hasHistory NOTIFY historyChanged)
    Q_PROPERTY(QString retention READ retention NOTIFY historyChanged)
    Q_PROPERTY(RecentDictationList* recentDictations READ recentDictations CONSTANT)

public:
    using Clock = std::function<QDateTime()>;
    // Loads a speech model by its variant; may fail.
    using ModelLoader = std::function<QCoro::Task<>(QString variant)>;

    struct Collaborators {
        HistoryService& history;
        LearningStore& learning;
        KnowledgeStore& knowledge;
        RewritingSettingsModel& settings; // whose companion settings say whether suggestions are on
        DefaultsStore& defaults;
        AppNavigator& navigator;
        AppSignals& appSignals; // where the dictate button asks for a dictation
        RecentDictationList::Copy copy;
        ModelLoader loadModel;
        Clock clock = &QDateTime::currentDateTime;
    };

    static constexpr int knowledgeEventLimit = 4;

    explicit HomeViewModel(Collaborators collaborators, QObject* parent = nullptr);
    ~HomeViewModel() override;

    // Until the guide is completed or the reminder dismissed, by any value of 1 or more.
    bool showsSetupReminder() const;
    QString languageLabel() const;
    // The stored variant as it is; "Choose a model" without one.
    QString speechModel() const;
    QString holdHint() const;
    QString emptyHistoryHint() const;
    // "On" or "Off".
    QString suggestions() const;
    // Return presses the dictate button, except while the setup guide is open over the page.
    bool acceptsReturnKey() const;

    std::vector<HomeKnowledgeEvent> recentKnowledge() const;
    // Learned corrections and spellings not retired.
    qsizetype learnedWordCount() const;
    QString knowledgeCounts() const;
    QVariantList knowledgeEvents() const;

    std::vector<WeeklyActivity::Day> weeklyData() const;
    QString weekTotal() const;
    QString weekNoun() const;
    // "Most active: Tue"; empty for a week without dictations.
    QString mostActive() const;
    QString totalWords() const;
    QVariantList weekDays() const;

    bool hasHistory() const;
    QString retention() const;
    RecentDictationList* recentDictations() const { return recentDictations_.get(); }

    // Asks the app for a dictation; it starts one unless a recording runs.
    Q_INVOKABLE void requestDictation();
    Q_INVOKABLE void dismissReminder();
    Q_INVOKABLE void openSetupGuide();
    Q_INVOKABLE void openWriting();
    Q_INVOKABLE void openHistory();
    // The Knowledge page on its overview, or on the tab of that raw value.
    Q_INVOKABLE void openKnowledge();
    Q_INVOKABLE void openKnowledgeTab(const QString& tab);

signals:
    void setupChanged();
    void suggestionsChanged();
    void acceptsReturnKeyChanged();
    void knowledgeChanged();
    void activityChanged();
    void historyChanged();

private:
    void settingChanged(const QString& key);
    QString hotkeyName() const;

    Collaborators services_;
    std::unique_ptr<RecentDictationList> recentDictations_;
};
