#include "Services/Observation/WritingObservation.h"
#include "Services/Observation/WritingObserver.h"
#include "Utilities/TextMetrics.h"

namespace {

constexpr double goneCheckSpacing = 3;
constexpr double finishedIdle = 600;
constexpr qsizetype baselineContext = 4000;

qsizetype minimumWords(InterfaceSurface surface)
{
    return surface == InterfaceSurface::singleLine || surface == InterfaceSurface::chat ? 2 : 4;
}

}

void WritingObservation::leave(const Entry* except, const QDateTime& now)
{
    const std::vector<EntryPointer> walked = entries_;
    for (const EntryPointer& entry : walked) {
        if (entry.get() == except) {
            continue;
        }
        const bool pinned = pinned_.contains(entry->id);
        const bool changed = entry->draft.hasChanged;
        if (!changed && !pinned) {
            remove(*entry);
            continue;
        }
        bool gone = false;
        if (seconds(entry->lastGoneCheck, now) >= goneCheckSpacing) {
            entry->lastGoneCheck = now;
            gone = entry->field->isGone();
        }
        if (gone) {
            if (changed) {
                deliver(*entry, entry->draft.latest, now, false, std::nullopt);
            }
            remove(*entry);
            continue;
        }
        const double idle = seconds(entry->draft.lastChange, now);
        if (idle >= finishedIdle) {
            if (changed) {
                deliver(*entry, entry->draft.settled, now, false, std::nullopt);
            }
            if (pinned) {
                entry->draft.restart(entry->draft.settled, now);
            } else {
                remove(*entry);
            }
        } else if (changed && seconds(entry->draft.started, now) >= partWayAge && idle >= partWayIdle) {
            deliver(*entry, entry->draft.settled, now, false, std::nullopt);
            entry->draft.restart(entry->draft.settled, now);
        }
    }
}

void WritingObservation::remove(const Entry& entry)
{
    std::erase_if(entries_, [&](const EntryPointer& candidate) { return candidate.get() == &entry; });
}

void WritingObservation::deliver(Entry& entry, const QString& final, const QDateTime& now, bool confirmedTerminalSend,
                                 const std::optional<QString>& contextOverride)
{
    const bool isTerminal = entry.surface == InterfaceSurface::terminal;
    if (!policy_.learns || !WritingObserver::follows(entry.surface) || (isTerminal && !confirmedTerminalSend)) {
        return;
    }
    QStringList parts;
    for (const QString& part :
         {contextOverride.value_or(entry.nearby),
          isTerminal ? QString() : TextMetrics::firstGraphemes(entry.draft.baseline, baselineContext)}) {
        if (const QString trimmed = part.trimmed(); !trimmed.isEmpty()) {
            parts.append(trimmed);
        }
    }
    QString context = parts.join(QStringLiteral("\n\n"));
    if (isTerminal) {
        context = WritingSuggestions::redactingSecrets(context);
    }
    WrittenMessage message {
        .date = now,
        .appName = entry.appName,
        .surface = entry.surface,
        .windowTitle = entry.windowTitle,
        .site = entry.site,
        .recipients = entry.recipients,
        .written = {},
        .context = context,
        .field = entry.id,
        .bundleIdentifier = entry.bundleIdentifier,
        .suggestions = {},
        .revised = {},
        .attempts = 0,
        .source = KnowledgeSource::typed,
        .historyID = std::nullopt,
    };
    const QUuid version = deliveryVersion_;
    const WritingAcceptance::Delivery delivery = [this, version, message = std::move(message), final,
                                                  isTerminal](const WritingDraft& draft) mutable {
        if (version != deliveryVersion_ || !policy_.learns || policy_.excludesApp(message.bundleIdentifier)
            || (message.site && policy_.excludesHost(message.site))) {
            return;
        }
        const std::optional<WritingDraft::Learned> learned = draft.learned(final, minimumWords(message.surface));
        if (!learned) {
            return;
        }
        message.written = isTerminal ? WritingSuggestions::redactingSecrets(learned->written) : learned->written;
        for (const auto& [id, wording] : learned->revised) {
            message.revised.insert(id, isTerminal ? WritingSuggestions::redactingSecrets(wording) : wording);
        }
        outlet_.finish(message);
    };
    if (const auto acceptance = inFlight_.find(entry.id);
        acceptance != inFlight_.end() && acceptance->second->hold(entry.draft, delivery)) {
        return;
    }
    delivery(entry.draft);
}
