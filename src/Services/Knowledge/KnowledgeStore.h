#pragma once

#include "Services/Companion/WritingSuggestions.h"
#include "Services/Knowledge/KnowledgeBase.h"
#include "Services/Knowledge/KnowledgeConsolidationDecision.h"
#include "Services/Knowledge/KnowledgeConsolidationItem.h"
#include "Services/Knowledge/KnowledgeIndex.h"
#include "Services/Knowledge/KnowledgeLearningReply.h"
#include "Services/Knowledge/KnowledgeProbationCheck.h"
#include "Services/Knowledge/SupportPlace.h"
#include "Services/Knowledge/WrittenMessage.h"

#include <QDateTime>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTimeZone>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DebouncedJSONWriter;

// The one owner of the knowledge document while the app runs: every change of the notes goes
// through its operations, each one step that ends with a single bookkeeping (the index rebuilt,
// vanished people reported, one save scheduled). The document lives in "Knowledge/knowledge.json"
// of the data folder, written a second after the last change; a file of a newer version, or one
// that cannot be read, is left exactly as it is and the run works in memory only.
//
// Main thread only: loading, every change and the encoding of each save; only the writes run on
// the store's queue.
//
//     auto& store = KnowledgeStore::shared();
//     const QString summary = store.apply(update, batch, now);   // after a learning run
//     store.remove(noteID);                                      // the user removes a note
//     store.flush();                                             // before quitting
class KnowledgeStore : public QObject {
    Q_OBJECT
    Q_PROPERTY(KnowledgeBase base READ base NOTIFY baseChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY canSaveChanged)

public:
    // Told which person notes disappeared, in the order they had.
    using PeopleRemoved = std::function<void(const std::vector<KnowledgeEntry>& people)>;
    // Told that a person note was merged into another, the surviving one.
    using PeopleMerged = std::function<void(const QUuid& merged, const QUuid& into)>;
    // The writer's own name, taken out of a message's recipients before its person is chosen.
    using WriterName = std::function<std::optional<QString>()>;

    // Limits of one note, the newest kept.
    static constexpr std::size_t maximumEvidence = 8;
    static constexpr std::size_t maximumTensions = 8;
    static constexpr qsizetype maximumAliases = 6;
    // The most notes kept; the weakest beyond go.
    static constexpr std::size_t maximumNotes = 400;

    // A store in memory that starts from the document; nothing is read or written.
    explicit KnowledgeStore(KnowledgeBase document = {}, WriterName writerName = &WritingSuggestions::writerName,
                            QObject* parent = nullptr);
    // Loads the document from the file and takes the earlier memory file over once; without a
    // file the store works in memory only. `now` only prunes what aged out while the app was not
    // running; the time zone decides which probation checks fall on the same day.
    KnowledgeStore(std::optional<QString> fileURL, std::optional<QString> legacyFileURL, const QDateTime& now,
                   QTimeZone timeZone = QTimeZone::systemTimeZone(),
                   WriterName writerName = &WritingSuggestions::writerName, QObject* parent = nullptr);
    ~KnowledgeStore() override;

    // Made on first use, over the data folder's files; people removed or merged later are passed
    // on to the learning store's measured style.
    static KnowledgeStore& shared();
    // "knowledge.json" in the folder "Knowledge" of the data folder.
    static QString defaultFileURL();
    // "memory.json" in the folder "Writing" of the data folder, the earlier memory file.
    static QString legacyFileURL();

    const KnowledgeBase& base() const { return base_; }
    // False for a run that found a file it must leave alone; nothing is written then.
    bool canSave() const { return canSave_; }
    // The index over the notes as of the last bookkeeping.
    const KnowledgeIndex& index() const { return index_; }
    // Raised by every removal the user asks for; a run that started under an older generation
    // throws its result away.
    qint64 generation() const { return generation_; }

    void setPeopleRemoved(PeopleRemoved peopleRemoved) { peopleRemoved_ = std::move(peopleRemoved); }
    void setPeopleMerged(PeopleMerged peopleMerged) { peopleMerged_ = std::move(peopleMerged); }

    // The present note with the id.
    std::optional<KnowledgeEntry> entry(const QUuid& id) const;

    // Applies what one learning run decided about the batch it read, numbered as the model saw
    // it, and returns the run's one-line summary, which is also kept as the document's.
    QString apply(const KnowledgeLearning::Update& update, const std::vector<WrittenMessage>& messages,
                  const QDateTime& now);

    // Carries out a review pass's decisions in order, each on the notes as the decisions before it
    // left them, and returns the pass's summary ("1 note revised, 2 notes kept as they were.").
    // Decisions see the disagreements the items were planned with, not later ones; a decision about
    // a note that is gone by then is passed over. The summary is added to the document's only when
    // a note changed more than its disagreements.
    QString consolidate(const std::vector<KnowledgeConsolidation::Decision>& decisions,
                        const std::vector<KnowledgeConsolidation::Item>& items, const QDateTime& now);
    // Sets aside the disagreements review judges noise; how many notes had them. Nothing is saved
    // when there were none.
    qsizetype dismissNoise(const QDateTime& now);

    // The user removes one note. Leaves no trace of it.
    void remove(const QUuid& id);
    // The user forgets everything: every note and every record of runs and checks, and the
    // earlier memory file, which would otherwise bring notes back at the next start.
    void removeAll();
    // The whole document at once, as when a backup is restored; runs started before throw their
    // result away.
    void replace(KnowledgeBase document);

    // Counts one use of each named note, however often it is named. An empty list changes and
    // saves nothing.
    void recordUse(const std::vector<QUuid>& ids, const QDateTime& now);
    // Keeps a failed learning run's text as the last run's summary.
    void recordFailure(const QString& failure, const QDateTime& now);
    void recordMergeSweep(const QDateTime& date);
    // Adds one with-and-without-notes check: how many samples each note helped and misled, and
    // the verdicts it reached on notes on trial.
    void recordCheck(const KnowledgeCheck& check, const QHash<QUuid, qint64>& helped,
                     const QHash<QUuid, qint64>& misled,
                     const QHash<QUuid, KnowledgeProbationCheck::Verdict>& probation, const QDateTime& now);
    // Counts one probation check of a note on trial and settles it. True when that decided the
    // trial; false, without counting the check, for a note not on trial.
    bool recordProbation(const QUuid& id, KnowledgeProbationCheck::Verdict verdict, const QDateTime& now);
    // The probation checks on the calendar day of `now`, in the store's time zone.
    qsizetype probationChecksToday(const QDateTime& now) const;

    // Drops faded notes, the weakest beyond 400, disagreements older than 60 days, links to notes
    // that are gone and trials older than 30 days. Whether the notes changed. Neither saves nor
    // rebuilds the index.
    bool prune(const QDateTime& now);

    // Scores the suggestions of the messages on the notes they were written with. The notes on
    // trial whose drafts fell clearly below their earlier wording's through this call, each once.
    std::vector<QUuid> recordSignal(const std::vector<WrittenMessage>& messages);

    // Counts one verdict on a note's trial. True when it decided the trial: two wins keep the
    // change; two losses bring the earlier wording back, or remove a note that was new. Neither
    // saves nor rebuilds the index.
    bool settle(const QUuid& id, KnowledgeProbationCheck::Verdict verdict, const QDateTime& now);

    // Schedules a write of the document; nothing for a store without a file.
    void save();
    // Writes a pending save at once and returns when it is on disk.
    void flush();

    // Whether a change of a broad note that only one place asks for waits. `positions` are
    // usable positions of `messages`; `places` belong to the messages one to one.
    static bool holdsBack(const KnowledgeEntry& note, const std::vector<qsizetype>& positions,
                          const std::vector<SupportPlace>& places, const std::vector<WrittenMessage>& messages);
    // Adds the evidence items the note does not hold yet, keeping the 8 newest by date.
    static void add(const std::vector<KnowledgeEvidence>& evidence, KnowledgeEntry& note);
    // The trimmed aliases of both lists, first written form first, without any that folds to the
    // subject or to an alias before it; at most 6.
    static QStringList merged(const QStringList& first, const QStringList& second, const QString& subject);
    // The aliases with the name-like words of a subject of two or more words added.
    static QStringList withNameParts(const KnowledgeEntry& note);
    // The texts without repeats, the first of each kept; only identical texts are repeats.
    static QStringList unique(const QStringList& texts);
    // "two" to "six", otherwise the digits: "Merged three notes into one", "Merged 7 notes into one".
    static QString spelled(qint64 count);
    // The observation behind a disagreement, dated when it was first seen.
    static KnowledgeEvidence evidence(const KnowledgeTension& tension);
    // "2 new notes, 1 note updated.", or "Nothing new to note."
    static QString summary(qint64 added, qint64 changed, qint64 confirmed, qint64 removed, qint64 held);

    // The file's modification date; nothing when it cannot be examined.
    static std::optional<QDateTime> modified(const QString& path);

signals:
    // The document changed.
    void baseChanged();
    void canSaveChanged();

private:
    // Loads the file, quarantining one that does not decode, and takes the memory file over.
    void load(const QString& fileURL, const std::optional<QString>& legacyFileURL);
    // Merges the notes of the earlier memory file into the document and writes it at once; the
    // memory file goes once the knowledge file holds its notes.
    static void migrate(const QString& legacy, const QString& file, KnowledgeBase& document);
    // Deletes the memory file, and its folder when nothing else is in it.
    static void removeLegacy(const QString& legacy);
    // Announces a change of the document that leaves the notes' list and the index as they are,
    // and saves it.
    void recordChanged();

    // The bookkeeping that ends every change of the notes. Person notes that vanished since the
    // last one are found against the index, which still holds the notes from before.
    void entriesChanged(bool notifying, const QSet<QUuid>& skipping);
    // The first note with the id, or the end of the notes.
    std::vector<KnowledgeEntry>::iterator find(const QUuid& id);

    KnowledgeBase base_;
    KnowledgeIndex index_;
    qint64 generation_ = 0;
    bool canSave_ = true;
    QTimeZone timeZone_ = QTimeZone::systemTimeZone();
    WriterName writerName_;
    PeopleRemoved peopleRemoved_;
    PeopleMerged peopleMerged_;
    std::optional<QString> legacyFileURL_; // kept for forgetting everything
    std::unique_ptr<DebouncedJSONWriter> writer_; // none for a store without a file or that cannot save
};
