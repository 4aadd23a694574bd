#pragma once

#include "Utilities/DeleteLater.h"
#include "Views/Screens/Knowledge/KnowledgeNotesTabModel.h"
#include "Views/Screens/Knowledge/KnowledgeStyleTabModel.h"
#include "Views/Screens/Knowledge/KnowledgeOverviewTabModel.h"
#include "Views/Screens/Knowledge/KnowledgeTab.h"
#include "Views/Screens/Knowledge/KnowledgeWordsTabModel.h"

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>

// The Knowledge page: its tab strip over the navigator's Knowledge tab with the export of the
// knowledge, and the view model of the tab shown. A tab's view model is made anew each time the
// user comes to the tab, and let go of when they leave it, so its own state starts cleared. Each
// time the page comes into sight the rewriting connection is refreshed, without waiting for it.
// Main thread only.
class KnowledgeViewModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The app's page table makes the Knowledge page's view model.")
    // Whether the page is in sight: shown, in a visible window.
    Q_PROPERTY(bool isShown READ isShown WRITE setShown NOTIFY isShownChanged)
    // The shown tab's raw value.
    Q_PROPERTY(QString tab READ tab NOTIFY tabChanged)
    // Set while the Overview tab is shown.
    Q_PROPERTY(KnowledgeOverviewTabModel* overviewTab READ overviewTab NOTIFY tabChanged)
    // Set while the Notes tab is shown.
    Q_PROPERTY(KnowledgeNotesTabModel* notesTab READ notesTab NOTIFY tabChanged)
    // Set while the Words tab is shown.
    Q_PROPERTY(KnowledgeWordsTabModel* wordsTab READ wordsTab NOTIFY tabChanged)
    // Set while the Style tab is shown.
    Q_PROPERTY(KnowledgeStyleTabModel* styleTab READ styleTab NOTIFY tabChanged)

public:
    // What the tabs are made over.
    struct Collaborators {
        LearningStore& learning;
        KnowledgeStore& knowledge;
        KnowledgeLearningService& learner;
        HistoryService& history;
        RewritingSettingsModel& settings;
        DictionaryService& dictionary;
        StyleLearningService& styleLearning;
        PromptHistoryStore& promptHistory;
        AppNavigator& navigator;
        KnowledgeBackupSource& backup;
        // Asks for a file and writes the knowledge to it; reports its own failures.
        std::function<void()> exportKnowledge;
        std::function<QDateTime()> clock = &QDateTime::currentDateTime;
    };

    explicit KnowledgeViewModel(Collaborators collaborators, QObject* parent = nullptr);
    ~KnowledgeViewModel() override;

    bool isShown() const { return isShown_; }
    void setShown(bool isShown);
    QString tab() const { return toRaw(shown_); }
    KnowledgeOverviewTabModel* overviewTab() const { return overviewTab_.get(); }
    KnowledgeNotesTabModel* notesTab() const { return notesTab_.get(); }
    KnowledgeWordsTabModel* wordsTab() const { return wordsTab_.get(); }
    KnowledgeStyleTabModel* styleTab() const { return styleTab_.get(); }

    // The tab of that raw value; any other text changes nothing.
    Q_INVOKABLE void selectTab(const QString& tab);
    // The export button, the same on every tab.
    Q_INVOKABLE void exportKnowledge();

signals:
    void isShownChanged();
    void tabChanged();

private:
    void show(KnowledgeTab tab);

    Collaborators services_;
    KnowledgeTab shown_;
    bool isShown_ = false;
    // Let go of while the tab's view may still be reading them.
    std::unique_ptr<KnowledgeOverviewTabModel, DeleteLater> overviewTab_;
    std::unique_ptr<KnowledgeNotesTabModel, DeleteLater> notesTab_;
    std::unique_ptr<KnowledgeWordsTabModel, DeleteLater> wordsTab_;
    std::unique_ptr<KnowledgeStyleTabModel, DeleteLater> styleTab_;
};
