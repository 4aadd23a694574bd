#pragma once

#include "Views/Screens/Knowledge/KnowledgeNoteSections.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QUuid>
#include <QtQml/qqmlregistration.h>
#include <functional>

class AppNavigator;
class HistoryService;
class KnowledgeLearningService;
class KnowledgeStore;
class RewritingSettingsModel;

// The Knowledge page's Notes tab: the knowledge notes grouped by kind, each as a row (see
// KnowledgeEntryRowText), searched by what they are about, what they say and their other names.
// Keeps no notes of its own: the rows it shows follow the knowledge store, and each note is
// removed through it. Its own state is the search text, which notes are open and whether the
// forget-all question is asked; all three start cleared with each new tab. Main thread only.
//
// The sections follow every change in place (see KnowledgeNoteSections), so a keystroke in the
// search moves, adds and removes rows rather than drawing them all anew.
class KnowledgeNotesTabModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The Knowledge page makes its Notes tab's view model.")
    Q_PROPERTY(QString summary READ summary NOTIFY notesChanged)
    Q_PROPERTY(bool hasNotes READ hasNotes NOTIFY notesChanged)
    Q_PROPERTY(KnowledgeNoteSections* sections READ sections CONSTANT)
    Q_PROPERTY(bool showsNoMatch READ showsNoMatch NOTIFY notesChanged)
    Q_PROPERTY(QString noMatchTitle READ noMatchTitle NOTIFY notesChanged)
    Q_PROPERTY(QString search READ search WRITE setSearch NOTIFY notesChanged)
    Q_PROPERTY(bool isLearning READ isLearning NOTIFY isLearningChanged)
    Q_PROPERTY(QString emptyDetail READ emptyDetail NOTIFY settingsChanged)
    Q_PROPERTY(bool offersOpenWriting READ offersOpenWriting NOTIFY settingsChanged)
    Q_PROPERTY(bool asksToForget READ asksToForget WRITE setAsksToForget NOTIFY asksToForgetChanged)

public:
    using Clock = std::function<QDateTime()>;

    struct Collaborators {
        KnowledgeStore& knowledge;
        KnowledgeLearningService& learner; // whether a learning run is in flight
        HistoryService& history; // which dictations are still there
        RewritingSettingsModel& settings; // the learning switches, and forgetting every note
        AppNavigator& navigator;
        Clock clock = &QDateTime::currentDateTime;
    };

    explicit KnowledgeNotesTabModel(Collaborators collaborators, QObject* parent = nullptr);

    // "Nothing noted yet", "1 note", "14 notes": every note, whatever the search.
    QString summary() const;
    bool hasNotes() const;
    // The kinds with notes that match the search, in the kinds' order; within each, the notes by
    // subject ignoring case, notes of equal subjects in stored order.
    KnowledgeNoteSections* sections() const { return sections_; }
    // Notes exist but none matches the search.
    bool showsNoMatch() const;
    // "No notes match “anna”", with the search as trimmed.
    QString noMatchTitle() const;
    QString search() const { return search_; }
    void setSearch(const QString& search);
    bool isLearning() const;
    // Where notes will come from, by the two learning switches.
    QString emptyDetail() const;
    // While learning from what the user types is off.
    bool offersOpenWriting() const;
    bool asksToForget() const { return asksToForget_; }
    void setAsksToForget(bool asks);

    // Whether the note shows in the search: every note for a blank search, else one whose subject,
    // text or one of its other names holds the search in one piece, ignoring case, accents and
    // width.
    static bool matches(const QStringList& fields, const QString& search);

    // Notes are named by their id's text; an id the store no longer holds changes nothing.
    Q_INVOKABLE void toggle(const QString& id);
    Q_INVOKABLE void remove(const QString& id);
    // The user confirmed the question: every note goes, with what waits to be read.
    Q_INVOKABLE void forgetAll();
    Q_INVOKABLE void openWriting();
    Q_INVOKABLE void openInHistory(const QString& historyID);

signals:
    void notesChanged();
    void isLearningChanged();
    void settingsChanged();
    void asksToForgetChanged();

private:
    // Brings the sections to the notes, the search and the open notes as they are now, then says
    // so.
    void showNotes();
    QString searchTerm() const;
    bool learnsFromDictations() const;
    bool learnsFromTyping() const;

    Collaborators services_;
    KnowledgeNoteSections* sections_;
    QString search_;
    QSet<QUuid> expanded_;
    bool asksToForget_ = false;
};
