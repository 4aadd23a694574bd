#pragma once

#include "Services/Companion/WritingSuggestions.h"
#include "Services/Knowledge/KnowledgeBase.h"
#include "Services/Knowledge/KnowledgeIndex.h"
#include "Services/Knowledge/KnowledgeLearningReply.h"
#include "Services/Knowledge/KnowledgeProbationCheck.h"
#include "Services/Knowledge/SupportPlace.h"
#include "Services/Knowledge/WrittenMessage.h"

#include <QDateTime>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class DebouncedJSONWriter;

// The one owner of the knowledge document while the app runs: every change of the notes goes
// through its operations, each one step that ends with a single bookkeeping (the index rebuilt,
// vanished people reported, one save scheduled).
//
// Main thread only.
//
//     KnowledgeStore store;
//     const QString summary = store.apply(update, batch, now);   // after a learning run
//     store.remove(noteID);                                      // the user removes a note
class KnowledgeStore : public QObject {
    Q_OBJECT

public:
    // Told which person notes disappeared, in the order they had.
    using PeopleRemoved = std::function<void(const std::vector<KnowledgeEntry>& people)>;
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
    ~KnowledgeStore() override;

    const KnowledgeBase& base() const { return base_; }
    // The index over the notes as of the last bookkeeping.
    const KnowledgeIndex& index() const { return index_; }
    // Raised by every removal the user asks for; a run that started under an older generation
    // throws its result away.
    qint64 generation() const { return generation_; }

    void setPeopleRemoved(PeopleRemoved peopleRemoved) { peopleRemoved_ = std::move(peopleRemoved); }

    // Applies what one learning run decided about the batch it read, numbered as the model saw
    // it, and returns the run's one-line summary, which is also kept as the document's.
    QString apply(const KnowledgeLearning::Update& update, const std::vector<WrittenMessage>& messages,
                  const QDateTime& now);

    // The user removes one note. Leaves no trace of it.
    void remove(const QUuid& id);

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
    // "2 new notes, 1 note updated.", or "Nothing new to note."
    static QString summary(qint64 added, qint64 changed, qint64 confirmed, qint64 removed, qint64 held);

    // The file's modification date; nothing when it cannot be examined.
    static std::optional<QDateTime> modified(const QString& path);

signals:
    // The document changed.
    void baseChanged();

private:
    // The bookkeeping that ends every change of the notes. Person notes that vanished since the
    // last one are found against the index, which still holds the notes from before.
    void entriesChanged(bool notifying, const QSet<QUuid>& skipping);
    // The first note with the id, or the end of the notes.
    std::vector<KnowledgeEntry>::iterator find(const QUuid& id);

    KnowledgeBase base_;
    KnowledgeIndex index_;
    qint64 generation_ = 0;
    WriterName writerName_;
    PeopleRemoved peopleRemoved_;
    std::unique_ptr<DebouncedJSONWriter> writer_; // none for a store without a file
};
