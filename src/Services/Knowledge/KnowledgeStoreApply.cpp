#include "Services/Knowledge/EvidenceCause.h"
#include "Services/Knowledge/KnowledgeChangeContext.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Services/Knowledge/StylePerson.h"

#include <algorithm>

namespace {

// The batch one learning run read, with the place each message was written at, and what the
// run's steps take from it. Positions are the model's numbering of the messages.
class Batch {
public:
    Batch(const std::vector<WrittenMessage>& messages, std::vector<SupportPlace> places, const QDateTime& now)
        : messages_(messages)
        , places_(std::move(places))
        , now_(now)
    {
    }

    const std::vector<SupportPlace>& places() const { return places_; }

    // The usable positions, order and repeats kept. With one message, no positions mean that one.
    std::vector<qsizetype> chosen(const std::vector<qsizetype>& from) const
    {
        const std::vector<qsizetype> given = from.empty() && messages_.size() == 1 ? std::vector<qsizetype> {0} : from;
        std::vector<qsizetype> usable;
        std::copy_if(given.cbegin(), given.cend(), std::back_inserter(usable),
                     [&](qsizetype position) { return position >= 0 && position < qsizetype(messages_.size()); });
        return usable;
    }

    std::vector<KnowledgeEvidence> evidence(const std::vector<qsizetype>& from) const
    {
        std::vector<KnowledgeEvidence> items;
        for (const qsizetype position : chosen(from)) {
            const WrittenMessage& message = messages_[position];
            items.push_back({message.date, message.source, message.appName, message.surface, message.historyID,
                             places_[position].person, evidenceCauseOf(message)});
        }
        return items;
    }

    void support(const std::vector<qsizetype>& from, KnowledgeEntry& note) const
    {
        for (const qsizetype position : chosen(from)) {
            note.support.add(places_[position], messages_[position].source, messages_[position].date);
        }
    }

    void confirm(KnowledgeEntry& note, const std::vector<qsizetype>& from) const
    {
        note.confirmed = now_;
        note.confirmations += 1;
        KnowledgeStore::add(evidence(from), note);
        support(from, note);
    }

    // Records a disagreement with the note at the place of its first backing message, or counts
    // the same words seen there again. False when no message backs it.
    bool hold(const QString& says, KnowledgeEntry& note, const std::vector<qsizetype>& from) const
    {
        const std::vector<qsizetype> positions = chosen(from);
        if (positions.empty()) {
            return false;
        }
        const WrittenMessage& message = messages_[positions.front()];
        const SupportPlace& place = places_[positions.front()];
        if (place.formerKey) {
            for (KnowledgeTension& tension : note.tensions) {
                if (tension.context == *place.formerKey) {
                    tension.context = place.key;
                }
            }
        }
        const auto same =
            std::find_if(note.tensions.begin(), note.tensions.end(), [&](const KnowledgeTension& tension) {
                return tension.context == place.key && tension.says.compare(says, Qt::CaseInsensitive) == 0;
            });
        if (same != note.tensions.end()) {
            same->count += 1;
            same->lastSeen = std::max(same->lastSeen, message.date);
            return true;
        }
        note.tensions.push_back({QUuid::createUuid(), says, place.key, place.person, place.app, place.surface,
                                 message.date, message.source, evidenceCauseOf(message), message.historyID, 1,
                                 message.date});
        if (note.tensions.size() > KnowledgeStore::maximumTensions) {
            note.tensions.erase(note.tensions.begin(),
                                note.tensions.end() - static_cast<std::ptrdiff_t>(KnowledgeStore::maximumTensions));
        }
        return true;
    }

private:
    const std::vector<WrittenMessage>& messages_;
    std::vector<SupportPlace> places_;
    QDateTime now_;
};

struct Counts {
    qint64 added = 0;
    qint64 changed = 0;
    qint64 confirmed = 0;
    qint64 removed = 0;
    qint64 held = 0;
};

}

QString KnowledgeStore::apply(const KnowledgeLearning::Update& update, const std::vector<WrittenMessage>& messages,
                              const QDateTime& now)
{
    Counts counts;
    const std::size_t notesBefore = base_.entries.size();
    std::erase_if(base_.entries, [&](const KnowledgeEntry& note) {
        return std::find(update.remove.cbegin(), update.remove.cend(), note.id) != update.remove.cend();
    });
    counts.removed = qint64(notesBefore - base_.entries.size());

    // People are matched against the notes as they stood before this run; the index still holds them.
    std::vector<SupportPlace> places;
    const std::optional<QString> writer = writerName_();
    for (const WrittenMessage& message : messages) {
        places.push_back(SupportPlace::make(StylePerson::main(message.recipients, writer, index_), message.appName,
                                            message.surface));
    }
    const Batch batch(messages, std::move(places), now);

    const std::vector<QUuid> droppedSignals = recordSignal(messages);

    QSet<QUuid> proposalIDs;
    for (const KnowledgeLearning::Proposal& proposal : update.notes) {
        if (proposal.id) {
            proposalIDs.insert(*proposal.id);
        }
    }

    for (const KnowledgeLearning::Proposal& proposal : update.notes) {
        if (const auto note = proposal.id ? find(*proposal.id) : base_.entries.end(); note != base_.entries.end()) {
            if (note->text == proposal.text && note->subject == proposal.subject && note->kind == proposal.kind) {
                note->aliases = merged(note->aliases, proposal.aliases, proposal.subject);
                batch.confirm(*note, proposal.from);
            } else if (holdsBack(*note, batch.chosen(proposal.from), batch.places(), messages)) {
                const std::optional<QString> says = KnowledgeTension::cleaned(proposal.text);
                if (says && batch.hold(*says, *note, proposal.from)) {
                    counts.held += 1;
                }
            } else {
                counts.changed += 1;
                KnowledgeRevision::keep({note->subject, note->text, note->changed, now, KnowledgeChangeReason::learned,
                                         KnowledgeChangeContext::after(batch.evidence(proposal.from))},
                                        note->earlier);
                // A note that mattered must show the change does no harm; the trial keeps the
                // wording to go back to.
                if (note->confirmations > 1 || note->probation) {
                    note->probation = KnowledgeProbation::starting(*note, now);
                }
                note->changed = now;
                note->helped = 0;
                note->misled = 0;
                note->signal.changed();
                note->kind = proposal.kind;
                note->subject = proposal.subject;
                note->text = proposal.text;
                note->aliases = merged(note->aliases, proposal.aliases, proposal.subject);
                batch.confirm(*note, proposal.from);
            }
            continue;
        }
        const auto duplicate =
            std::find_if(base_.entries.begin(), base_.entries.end(), [&](const KnowledgeEntry& note) {
                return note.kind == proposal.kind && note.text.compare(proposal.text, Qt::CaseInsensitive) == 0;
            });
        if (duplicate != base_.entries.end()) {
            duplicate->aliases = merged(duplicate->aliases, proposal.aliases, duplicate->subject);
            batch.confirm(*duplicate, proposal.from);
            continue;
        }
        counts.added += 1;
        KnowledgeEntry note =
            KnowledgeEntry::make(QUuid::createUuid(), proposal.kind, proposal.subject, proposal.text,
                                 merged({}, proposal.aliases, proposal.subject), now, now, now, 1, {});
        if (note.kind == KnowledgeKind::person) {
            note.aliases = withNameParts(note);
        }
        add(batch.evidence(proposal.from), note);
        batch.support(proposal.from, note);
        base_.entries.push_back(std::move(note));
    }

    for (const KnowledgeLearning::Confirmation& confirmation : update.confirm) {
        if (proposalIDs.contains(confirmation.id)) {
            continue;
        }
        if (const auto note = find(confirmation.id); note != base_.entries.end()) {
            batch.confirm(*note, confirmation.from);
            counts.confirmed += 1;
        }
    }

    for (const KnowledgeLearning::Tension& tension : update.tensions) {
        if (proposalIDs.contains(tension.id)) {
            continue;
        }
        if (const auto note = find(tension.id);
            note != base_.entries.end() && batch.hold(tension.says, *note, tension.from)) {
            counts.held += 1;
        }
    }

    // Drafts written with the changed wording came out clearly worse: one loss for the change.
    for (const QUuid& id : droppedSignals) {
        if (const auto note = find(id); note != base_.entries.end() && note->probation && note->signal.hasDropped()) {
            settle(id, KnowledgeProbationCheck::Verdict::earlier, now);
        }
    }

    prune(now);

    const QString text = summary(counts.added, counts.changed, counts.confirmed, counts.removed, counts.held);
    base_.lastRun = now;
    base_.lastSummary = text;
    entriesChanged(true, {});
    return text;
}
