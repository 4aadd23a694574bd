#pragma once

#include "Models/LearningScope.h"
#include "Utilities/DeleteLater.h"
#include "Views/Components/PromptHistorySheetModel.h"
#include "Views/Screens/Knowledge/CountedHabitsSectionModel.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>
#include <functional>
#include <memory>
#include <optional>

class AppNavigator;
class LearningStore;
class PromptHistoryStore;
class RewritingSettingsModel;
class StyleLearningService;

// The Knowledge page's Style tab: the controls of style-guide learning (or why there are none),
// the habits counted from what the user sends, and a card per kind of field with its learned
// style. Keeps no copy of anything learned: it follows the learning store, the style-learning
// run and the rewriting settings, and every change goes through their operations. Its own state
// is the open consent question and the open sheet of earlier versions, both closed with each new
// tab. Main thread only.
//
// Each scope card is a map: "scopeId", "title", "icon", "language", "habits" (maps of "name" and
// "description"), "guideNotes", "guideFooter", "measuredNotes", "isLearning", "runText" (empty
// without a run), "runIcon", "runIconMuted" and "storage" (empty when nothing is kept).
class KnowledgeStyleTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Knowledge page makes its Style tab's view model.")
    Q_PROPERTY(bool showsLearningOffNotice READ showsLearningOffNotice NOTIFY settingsChanged)
    // "needsModel", "needsRewriting" or "controls".
    Q_PROPERTY(QString styleGuideState READ styleGuideState NOTIFY settingsChanged)
    Q_PROPERTY(bool usesModel READ usesModel WRITE setUsesModel NOTIFY settingsChanged)
    Q_PROPERTY(QString learningModelSummary READ learningModelSummary NOTIFY settingsChanged)
    Q_PROPERTY(QString contextDescription READ contextDescription NOTIFY settingsChanged)
    Q_PROPERTY(bool contextAvailable READ contextAvailable NOTIFY settingsChanged)
    Q_PROPERTY(bool contextEnabled READ contextEnabled NOTIFY settingsChanged)
    Q_PROPERTY(bool asksContextConsent READ asksContextConsent NOTIFY asksContextConsentChanged)
    Q_PROPERTY(QString contextConsentTitle READ contextConsentTitle NOTIFY settingsChanged)
    Q_PROPERTY(QString contextConsentMessage READ contextConsentMessage NOTIFY settingsChanged)
    Q_PROPERTY(bool showsRunProgress READ showsRunProgress NOTIFY runChanged)
    Q_PROPERTY(QString runLine READ runLine NOTIFY runChanged)
    Q_PROPERTY(bool runLineIsNews READ runLineIsNews NOTIFY runChanged)
    Q_PROPERTY(bool learnNowEnabled READ learnNowEnabled NOTIFY runChanged)
    Q_PROPERTY(QString cloudNote READ cloudNote NOTIFY settingsChanged)
    // Set while anything was counted; a new one each time the habits come back.
    Q_PROPERTY(CountedHabitsSectionModel* habitsSection READ habitsSection NOTIFY habitsSectionChanged)
    Q_PROPERTY(QVariantList scopes READ scopes NOTIFY scopesChanged)
    // Set while the sheet of a scope's earlier versions is open.
    Q_PROPERTY(PromptHistorySheetModel* historySheet READ historySheet NOTIFY historySheetChanged)

public:
    using Clock = std::function<QDateTime()>;

    struct Collaborators {
        LearningStore& learning;
        StyleLearningService& styleLearning; // read only for the run in progress
        RewritingSettingsModel& settings; // learning settings, consent, and the learn-now request
        PromptHistoryStore& promptHistory; // the earlier versions of learned styles
        AppNavigator& navigator;
        Clock clock = &QDateTime::currentDateTime;
    };

    explicit KnowledgeStyleTabModel(Collaborators collaborators, QObject* parent = nullptr);
    ~KnowledgeStyleTabModel() override;

    bool showsLearningOffNotice() const;
    QString styleGuideState() const;
    bool usesModel() const;
    void setUsesModel(bool uses);
    // The learning model's name, else "Same as rewriting" with the rewriting model's.
    QString learningModelSummary() const;
    QString contextDescription() const;
    // Text near the cursor is on in the privacy settings.
    bool contextAvailable() const;
    // The recorded grant, which only "Allow" gives.
    bool contextEnabled() const;
    bool asksContextConsent() const { return asksContextConsent_; }
    QString contextConsentTitle() const;
    QString contextConsentMessage() const;
    bool showsRunProgress() const;
    // The run in progress, the outcome of "Learn now", or when runs happen by themselves.
    QString runLine() const;
    // The run line tells of something just now rather than explaining.
    bool runLineIsNews() const;
    bool learnNowEnabled() const;
    // What a cloud rewriting provider receives; empty when rewriting stays on this computer.
    QString cloudNote() const;
    CountedHabitsSectionModel* habitsSection() const { return habitsSection_.get(); }
    QVariantList scopes() const;
    PromptHistorySheetModel* historySheet() const { return historySheet_.get(); }

    // Turning on only asks; turning off withdraws at once.
    Q_INVOKABLE void setContextEnabled(bool enabled);
    Q_INVOKABLE void allowContext();
    Q_INVOKABLE void declineContext();
    // Does nothing while a run is in progress.
    Q_INVOKABLE void learnNow();
    // Records learning from edits as the user's explicit choice.
    Q_INVOKABLE void turnOnLearning();
    Q_INVOKABLE void chooseModel();
    Q_INVOKABLE void openRewriting();
    Q_INVOKABLE void changeLearningModel();
    Q_INVOKABLE void openPrivacySettings();
    // Scopes are named by their id ("chat.en"); one no longer shown does nothing.
    Q_INVOKABLE void openHistory(const QString& scopeId);
    Q_INVOKABLE void closeHistory();
    Q_INVOKABLE void forgetScope(const QString& scopeId);

signals:
    void settingsChanged();
    void asksContextConsentChanged();
    void runChanged();
    void habitsSectionChanged();
    void scopesChanged();
    void historySheetChanged();

private:
    std::optional<LearningScope> shownScope(const QString& scopeId) const;
    QVariantMap card(const LearningScope& scope, const QDateTime& now) const;
    // Makes the counted habits' model when habits appear and lets it go when none are left.
    void followHabits();
    void setAsksContextConsent(bool asks);

    Collaborators services_;
    bool asksContextConsent_ = false;
    std::unique_ptr<CountedHabitsSectionModel, DeleteLater> habitsSection_;
    std::unique_ptr<PromptHistorySheetModel, DeleteLater> historySheet_;
};
