#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AppNavigator;
class DictionaryService;
class LearningStore;
class RewritingSettingsModel;

// The Knowledge page's Words tab: the corrections and spellings learned from the user's edits, in
// use before on trial, and those no longer used in a group the user opens. Keeps no copy of them:
// the lists follow the learning store, and every action is the store's, run with the time it is
// pressed. Its own state is only whether the group is open, which starts closed with each new tab.
// Main thread only.
//
// Each row is a map: "id", "written", "heard" with "showsHeard" (a correction's heard text),
// "badgeTitle", "badgeIcon", "badgeColor" (a colour's name in the theme), "evidence", "note"
// (empty for none), and which actions the row offers: "offersMakeRule", "offersRemove",
// "offersForget".
class KnowledgeWordsTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Knowledge page makes its Words tab's view model.")
    Q_PROPERTY(bool showsLearningOffNotice READ showsLearningOffNotice NOTIFY settingsChanged)
    Q_PROPERTY(bool isEmpty READ isEmpty NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList corrections READ corrections NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList spellings READ spellings NOTIFY itemsChanged)
    Q_PROPERTY(QVariantList retired READ retired NOTIFY itemsChanged)
    Q_PROPERTY(QString retiredTitle READ retiredTitle NOTIFY itemsChanged)
    Q_PROPERTY(bool showRetired READ showRetired WRITE setShowRetired NOTIFY showRetiredChanged)

public:
    using Clock = std::function<QDateTime()>;

    struct Collaborators {
        LearningStore& learning;
        RewritingSettingsModel& settings; // whether learning from edits is on, and where it is turned on
        DictionaryService& dictionary; // where a correction made into a rule goes
        AppNavigator& navigator;
        Clock clock = &QDateTime::currentDateTime;
    };

    explicit KnowledgeWordsTabModel(Collaborators collaborators, QObject* parent = nullptr);

    // While learning from edits is off; the lists show all the same.
    bool showsLearningOffNotice() const;
    // Nothing learned at all, in use, on trial or retired.
    bool isEmpty() const;
    QVariantList corrections() const;
    QVariantList spellings() const;
    QVariantList retired() const;
    // "No longer used (3)".
    QString retiredTitle() const;
    // Kept while the group is hidden for want of items, so it returns as the user left it.
    bool showRetired() const { return showRetired_; }
    void setShowRetired(bool shows);

    // Items are named by their id's text; an id the store no longer holds changes nothing.
    Q_INVOKABLE void makeRule(const QString& id);
    Q_INVOKABLE void remove(const QString& id);
    Q_INVOKABLE void forget(const QString& id);
    // Records learning from edits as the user's explicit choice, whatever the default would be.
    Q_INVOKABLE void turnOnLearning();
    Q_INVOKABLE void openDictionary();

signals:
    void settingsChanged();
    void itemsChanged();
    void showRetiredChanged();

private:
    Collaborators services_;
    bool showRetired_ = false;
};
