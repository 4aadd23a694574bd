#include "Services/Knowledge/KnowledgeChangeContext.h"
#include "Services/Knowledge/KnowledgeConsolidation.h"
#include "Services/Knowledge/KnowledgeCountedSentence.h"
#include "Services/Knowledge/KnowledgeStore.h"

#include <algorithm>

namespace {

using namespace KnowledgeConsolidation;

bool anyDictated(const std::vector<KnowledgeTension>& tensions)
{
    return std::any_of(tensions.cbegin(), tensions.cend(),
                       [](const KnowledgeTension& tension) { return tension.source == KnowledgeSource::dictated; });
}

// "1 note revised, 2 notes kept as they were.", or that nothing changed.
QString passSummary(qint64 revised, qint64 split, qint64 narrowed, qint64 merged, qint64 kept)
{
    return KnowledgeCountedSentence::sentence({
                                                  {revised, "1 note revised", " notes revised"},
                                                  {split, "1 note split in two", " notes split in two"},
                                                  {narrowed, "1 note narrowed", " notes narrowed"},
                                                  {merged, "1 set of notes merged", " sets of notes merged"},
                                                  {kept, "1 note kept as it was", " notes kept as they were"},
                                              })
        .value_or(QStringLiteral("Notes looked at again; nothing changed."));
}

// One consolidation pass over the store's notes: the decisions in order, each seeing what the
// ones before it changed.
class Pass {
public:
    Pass(std::vector<KnowledgeEntry>& notes, const std::vector<Item>& items, const QDateTime& now)
        : notes_(notes)
        , now_(now)
    {
        // The model decided on the disagreements it was shown; later ones wait for the next pass.
        for (const Item& item : items) {
            if (!planned_.contains(item.entry.id)) {
                planned_.insert(item.entry.id, item.entry.tensions);
            }
        }
    }

    void operator()(const Revise& decision)
    {
        const auto found = position(decision.id);
        if (!found) {
            return;
        }
        const std::vector<KnowledgeTension> tensions = seen(decision.id, std::nullopt);
        QStringList places;
        for (const KnowledgeTension& tension : tensions) {
            if (const QString phrase = tension.place().phrase(); !phrase.isEmpty()) {
                places.append(phrase);
            }
        }
        places = KnowledgeStore::unique(places);
        const QString context = places.size() >= 1 && places.size() <= 3
            ? QStringLiteral("Revised after later messages ") + KnowledgeChangeContext::list(places)
                + QStringLiteral(" said otherwise")
            : QStringLiteral("Revised after later messages said otherwise");
        replace(*found, decision.text, std::nullopt, KnowledgeChangeReason::revised, context);
        KnowledgeEntry& note = notes_[*found];
        if (anyDictated(tensions)) {
            note.learnedFromDictation = true;
        }
        note.tensions.clear();
        note.confirmed = now_;
        revised_ += 1;
    }

    void operator()(const Split& decision)
    {
        const std::optional<AtPlace> found = atPlace(decision.id, decision.context);
        if (!found) {
            return;
        }
        const auto& [at, tensions, scope] = *found;
        KnowledgeEntry& parent = notes_[at];
        const bool dictated = parent.learnedFromDictation || anyDictated(tensions);
        removeTensions(parent, decision.context);

        const auto earlierSplit = std::find_if(notes_.cbegin(), notes_.cend(), [&](const KnowledgeEntry& note) {
            return note.scope && note.scope->context == decision.context
                && std::find(note.overrides.cbegin(), note.overrides.cend(), decision.id) != note.overrides.cend();
        });
        if (earlierSplit != notes_.cend()) {
            const std::size_t splitAt = std::size_t(earlierSplit - notes_.cbegin());
            replace(splitAt, decision.text, std::nullopt, KnowledgeChangeReason::revised,
                    QStringLiteral("Revised after later messages ") + scope.phrase()
                        + QStringLiteral(" said otherwise"));
            KnowledgeEntry& note = notes_[splitAt];
            note.confirmed = now_;
            note.confirmations += 1;
            if (dictated) {
                note.learnedFromDictation = true;
            }
            revised_ += 1;
            return;
        }
        notes_.push_back(splitNote(notes_[at], scope, tensions, dictated, decision.text));
        split_ += 1;
    }

    void operator()(const Narrow& decision)
    {
        const std::optional<AtPlace> found = atPlace(decision.id, decision.context);
        if (!found) {
            return;
        }
        const auto& [at, tensions, scope] = *found;
        // The trial keeps the note as it was, general, to go back to.
        replace(at, decision.text, std::nullopt, KnowledgeChangeReason::narrowed,
                QStringLiteral("Narrowed: it holds only ") + scope.phrase());
        KnowledgeEntry& note = notes_[at];
        note.scope = scope;
        if (anyDictated(tensions)) {
            note.learnedFromDictation = true;
        }
        removeTensions(note, decision.context);
        narrowed_ += 1;
    }

    void operator()(const Merge& decision)
    {
        // A note named twice is one note; merging it into itself would remove it.
        std::vector<QUuid> ids;
        for (const QUuid& id : decision.ids) {
            if (std::find(ids.cbegin(), ids.cend(), id) == ids.cend()) {
                ids.push_back(id);
            }
        }
        if (ids.size() < 2 || std::any_of(ids.cbegin(), ids.cend(), [&](const QUuid& id) { return !position(id); })) {
            return;
        }
        const auto keeperID = *std::max_element(ids.cbegin(), ids.cend(), [&](const QUuid& a, const QUuid& b) {
            // The first of equally confirmed notes stays the keeper.
            return notes_[*position(a)].confirmations < notes_[*position(b)].confirmations;
        });
        replace(*position(keeperID), decision.text, decision.subject, KnowledgeChangeReason::merged,
                QStringLiteral("Merged ") + KnowledgeStore::spelled(qint64(ids.size()))
                    + QStringLiteral(" notes into one"));

        QSet<QUuid> mergedAway;
        std::vector<QUuid> peopleMergedHere;
        KnowledgeEntry keeper = notes_[*position(keeperID)];
        for (const QUuid& id : ids) {
            if (id == keeperID) {
                continue;
            }
            const KnowledgeEntry& other = notes_[*position(id)];
            absorb(other, keeper);
            mergedAway.insert(id);
            if (other.kind == KnowledgeKind::person) {
                peopleMergedHere.push_back(id);
                peopleMerged_.emplace_back(id, keeperID);
            }
        }
        notes_[*position(keeperID)] = std::move(keeper);
        std::erase_if(notes_, [&](const KnowledgeEntry& note) { return mergedAway.contains(note.id); });

        for (KnowledgeEntry& note : notes_) {
            redirect(note, mergedAway, keeperID, peopleMergedHere);
        }
        merged_ += 1;
    }

    void operator()(const Dismiss& decision)
    {
        if (const auto found = position(decision.id)) {
            notes_[*found].tensions.clear();
            kept_ += 1;
        }
    }

    // Pairs of a person note merged away and the note it went into, in the order merged.
    const std::vector<std::pair<QUuid, QUuid>>& peopleMerged() const { return peopleMerged_; }

    bool changedNotes() const { return revised_ + split_ + narrowed_ + merged_ > 0; }

    QString summary() const { return passSummary(revised_, split_, narrowed_, merged_, kept_); }

private:
    // A note and the disagreements of one place it was reviewed for, with the scope of that place.
    struct AtPlace {
        std::size_t position;
        std::vector<KnowledgeTension> tensions;
        KnowledgeScope scope; // made from where the first of them was seen
    };

    std::optional<AtPlace> atPlace(const QUuid& id, const QString& context) const
    {
        const auto found = position(id);
        if (!found) {
            return std::nullopt;
        }
        std::vector<KnowledgeTension> tensions = seen(id, context);
        if (tensions.empty()) {
            return std::nullopt;
        }
        const KnowledgeScope scope = KnowledgeScope::make(tensions.front().place());
        return AtPlace {*found, std::move(tensions), scope};
    }

    std::optional<std::size_t> position(const QUuid& id) const
    {
        const auto found =
            std::find_if(notes_.cbegin(), notes_.cend(), [&](const KnowledgeEntry& note) { return note.id == id; });
        return found == notes_.cend() ? std::nullopt : std::optional(std::size_t(found - notes_.cbegin()));
    }

    // The disagreements the pass was shown for the note, or its present ones when it was not
    // shown; those of one place when a place is given.
    std::vector<KnowledgeTension> seen(const QUuid& id, const std::optional<QString>& context) const
    {
        std::vector<KnowledgeTension> tensions;
        if (const auto planned = planned_.constFind(id); planned != planned_.cend()) {
            tensions = *planned;
        } else if (const auto present = position(id)) {
            tensions = notes_[*present].tensions;
        }
        if (context) {
            std::erase_if(tensions, [&](const KnowledgeTension& tension) { return tension.context != *context; });
        }
        return tensions;
    }

    // A new wording, with the one it replaces kept. Every change but a merge starts a trial that
    // can bring the replaced wording back.
    void replace(std::size_t position, const QString& text, const std::optional<QString>& subject,
                 KnowledgeChangeReason reason, const QString& context)
    {
        KnowledgeEntry& note = notes_[position];
        note.probation = reason == KnowledgeChangeReason::merged
            ? std::nullopt
            : std::optional(KnowledgeProbation::starting(note, now_));
        note.signal.changed();
        KnowledgeRevision::keep({note.subject, note.text, note.changed, now_, reason, context}, note.earlier);
        note.text = text;
        if (subject) {
            note.subject = *subject;
        }
        note.changed = now_;
        note.helped = 0;
        note.misled = 0;
    }

    static void removeTensions(KnowledgeEntry& note, const QString& context)
    {
        std::erase_if(note.tensions, [&](const KnowledgeTension& tension) { return tension.context == context; });
    }

    // The note for the place, on trial with nothing to go back to, so that losing the trial
    // removes it again.
    KnowledgeEntry splitNote(const KnowledgeEntry& parent, const KnowledgeScope& scope,
                             const std::vector<KnowledgeTension>& tensions, bool dictated, const QString& text) const
    {
        KnowledgeEntry note;
        note.id = QUuid::createUuid();
        note.kind = parent.kind;
        note.subject = parent.subject;
        note.aliases = parent.aliases;
        note.text = text;
        note.created = now_;
        note.confirmed = now_;
        note.changed = now_;
        qint64 seenCount = 0;
        for (const KnowledgeTension& tension : tensions) {
            seenCount += tension.count;
            note.evidence.push_back(KnowledgeStore::evidence(tension));
            // Counted when last seen there, so the place stays as fresh as the disagreement.
            note.support.add(tension.place(), tension.source, tension.lastSeen);
        }
        note.confirmations = std::max<qint64>(seenCount, 1);
        note.learnedFromDictation = dictated;
        note.scope = scope;
        note.overrides = {parent.id};
        note.origin = KnowledgeOrigin {KnowledgeChangeReason::split,
                                       QStringLiteral("Split from a general note: ") + scope.name
                                           + (scope.kind == KnowledgeScope::Kind::person
                                                  ? QStringLiteral(" gets a note of their own")
                                                  : QStringLiteral(" gets a note of its own")),
                                       now_};
        KnowledgeProbation trial;
        trial.since = now_;
        note.probation = trial;
        return note;
    }

    void absorb(const KnowledgeEntry& other, KnowledgeEntry& keeper) const
    {
        keeper.confirmations += other.confirmations;
        keeper.confirmed = std::max(keeper.confirmed, other.confirmed);
        keeper.created = std::min(keeper.created, other.created);
        KnowledgeStore::add(other.evidence, keeper);
        keeper.support.absorb(other.support, now_);
        keeper.aliases =
            KnowledgeStore::merged(keeper.aliases, QStringList {other.subject} + other.aliases, keeper.subject);
        keeper.tensions.insert(keeper.tensions.end(), other.tensions.cbegin(), other.tensions.cend());
        std::stable_sort(keeper.tensions.begin(), keeper.tensions.end(),
                         [](const KnowledgeTension& a, const KnowledgeTension& b) { return a.date < b.date; });
        if (keeper.tensions.size() > KnowledgeStore::maximumTensions) {
            keeper.tensions.erase(keeper.tensions.begin(),
                                  keeper.tensions.end() - std::ptrdiff_t(KnowledgeStore::maximumTensions));
        }
        for (const QUuid& id : other.overrides) {
            if (id != keeper.id
                && std::find(keeper.overrides.cbegin(), keeper.overrides.cend(), id) == keeper.overrides.cend()) {
                keeper.overrides.push_back(id);
            }
        }
        keeper.uses += other.uses;
        keeper.learnedFromDictation = keeper.learnedFromDictation || other.learnedFromDictation;
    }

    // Links to the merged-away notes now lead to the keeper, and what was counted under a merged
    // person's key counts under the keeper's.
    static void redirect(KnowledgeEntry& note, const QSet<QUuid>& mergedAway, const QUuid& keeper,
                         const std::vector<QUuid>& people)
    {
        std::vector<QUuid> overrides;
        for (const QUuid& id : note.overrides) {
            const QUuid target = mergedAway.contains(id) ? keeper : id;
            if (target != note.id && std::find(overrides.cbegin(), overrides.cend(), target) == overrides.cend()) {
                overrides.push_back(target);
            }
        }
        note.overrides = std::move(overrides);

        const QString newKey = SupportPlace::personKey(keeper);
        for (const QUuid& person : people) {
            const QString oldKey = SupportPlace::personKey(person);
            note.support.rekey(oldKey, newKey);
            if (note.scope && note.scope->context == oldKey) {
                note.scope->context = newKey;
            }
            for (KnowledgeTension& tension : note.tensions) {
                if (tension.context == oldKey) {
                    tension.context = newKey;
                }
            }
        }
    }

    std::vector<KnowledgeEntry>& notes_;
    QDateTime now_;
    QHash<QUuid, std::vector<KnowledgeTension>> planned_;
    qint64 revised_ = 0;
    qint64 split_ = 0;
    qint64 narrowed_ = 0;
    qint64 merged_ = 0;
    qint64 kept_ = 0;
    std::vector<std::pair<QUuid, QUuid>> peopleMerged_;
};

}

QString KnowledgeStore::consolidate(const std::vector<KnowledgeConsolidation::Decision>& decisions,
                                    const std::vector<KnowledgeConsolidation::Item>& items, const QDateTime& now)
{
    Pass pass(base_.entries, items, now);
    for (const KnowledgeConsolidation::Decision& decision : decisions) {
        std::visit(pass, decision);
    }

    QSet<QUuid> mergedPeople;
    for (const auto& [person, into] : pass.peopleMerged()) {
        mergedPeople.insert(person);
        if (peopleMerged_) {
            peopleMerged_(person, into);
        }
    }
    prune(now);

    const QString text = pass.summary();
    // Dismissals alone change no note worth telling about.
    if (pass.changedNotes()) {
        base_.lastSummary =
            base_.lastSummary && !base_.lastSummary->isEmpty() ? *base_.lastSummary + QLatin1Char(' ') + text : text;
    }
    // The merged-away people were reported as merged; they were not removed.
    entriesChanged(true, mergedPeople);
    return text;
}

qsizetype KnowledgeStore::dismissNoise(const QDateTime& now)
{
    const std::vector<QUuid> noisy = KnowledgeConsolidation::noise(base_.entries, now);
    const QSet<QUuid> ids(noisy.cbegin(), noisy.cend());
    if (ids.isEmpty()) {
        return 0;
    }
    for (KnowledgeEntry& note : base_.entries) {
        if (ids.contains(note.id)) {
            note.tensions.clear();
        }
    }
    entriesChanged(true, {});
    return ids.size();
}
