#include "Services/Companion/CompanionKnowledge.h"
#include "Services/Companion/SuggestionTally.h"
#include "Services/Companion/WritingCompanionService.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace {

// Outcomes kept for fields whose message is not finished yet.
constexpr std::size_t mostOutcomes = 24;
// Outcomes a finished message carries to learning.
constexpr qsizetype mostCarried = 4;

}

QStringList WritingCompanionService::words(const QString& text)
{
    QStringList words;
    QString current;
    for (const QString& character : TextMetrics::graphemes(text)) {
        if (!WritingSuggestions::isWhiteSpace(character)) {
            current += character;
        } else if (!current.isEmpty()) {
            words.append(std::exchange(current, QString()));
        }
    }
    if (!current.isEmpty()) {
        words.append(current);
    }
    return words;
}

void WritingCompanionService::record(const Shown& shown, bool declined)
{
    if (shown.look.textScope != WritingTextScope::field) {
        return;
    }
    const bool asked = shown.heldSince.has_value();
    if (!shown.taken.isEmpty()) {
        const bool more = WritingSuggestions::remainder(shown.text, shown.typed).has_value();
        tally_.record(more ? SuggestionTally::Event::takenInPart : SuggestionTally::Event::takenWhole,
                      shown.look.surface, asked, now_());
    } else if (declined) {
        tally_.record(SuggestionTally::Event::turnedDown, shown.look.surface, asked, now_());
    } else {
        return;
    }
    remember(SuggestionOutcome {shown.text, shown.taken, shown.id, std::nullopt, asked, false, shown.notes},
             shown.look.field);
}

void WritingCompanionService::leftUnused(const std::vector<Held>& replies)
{
    for (const Held& reply : replies) {
        if (!reply.wasShown || reply.look.textScope != WritingTextScope::field) {
            continue;
        }
        tally_.record(SuggestionTally::Event::notUsed, reply.look.surface, true, now_());
        remember(SuggestionOutcome {reply.text, QString(), std::nullopt, std::nullopt, true, true, reply.notes},
                 reply.look.field);
    }
}

void WritingCompanionService::remember(const SuggestionOutcome& outcome, const QUuid& field)
{
    if (!policy_.learns) {
        return;
    }
    outcomes_.emplace_back(field, outcome);
    if (outcomes_.size() > mostOutcomes) {
        outcomes_.erase(outcomes_.begin(), outcomes_.end() - mostOutcomes);
    }
}

void WritingCompanionService::finished(const WrittenMessage& message)
{
    if (message.field) {
        std::vector<Held> replies;
        std::vector<Held> kept;
        for (const Held& reply : held_) {
            (reply.look.field == *message.field ? replies : kept).push_back(reply);
        }
        if (!replies.empty()) {
            setHeld(std::move(kept));
            leftUnused(replies);
        }
    }
    if (!policy_.learns || policy_.excludesHost(message.site)
        || (message.bundleIdentifier && policy_.excludesApp(message.bundleIdentifier))) {
        return;
    }
    WrittenMessage handed = message;
    if (message.field) {
        std::vector<SuggestionOutcome> collected;
        std::erase_if(outcomes_, [&](const std::pair<QUuid, SuggestionOutcome>& entry) {
            if (entry.first != *message.field) {
                return false;
            }
            collected.push_back(entry.second);
            return true;
        });
        for (SuggestionOutcome& outcome : collected) {
            const auto revised = outcome.id ? message.revised.constFind(*outcome.id) : message.revised.constEnd();
            outcome.sent = revised != message.revised.constEnd() ? std::optional(*revised) : std::nullopt;
            switch (outcome.ending()) {
            case SuggestionOutcome::Ending::removed:
                tally_.record(SuggestionTally::Event::removed, message.surface, outcome.asked, now_());
                break;
            case SuggestionOutcome::Ending::taken:
                if (outcome.sent && words(*outcome.sent) != words(outcome.taken)) {
                    tally_.record(SuggestionTally::Event::edited, message.surface, outcome.asked, now_());
                }
                break;
            case SuggestionOutcome::Ending::turnedDown:
            case SuggestionOutcome::Ending::notUsed: break;
            }
        }
        handed.suggestions = SuggestionOutcome::mostTelling(collected, mostCarried);
    }
    const bool located = std::ranges::any_of(handed.suggestions,
                                             [](const SuggestionOutcome& outcome) { return outcome.sent.has_value(); });
    if ((!handed.written.isEmpty() || located) && knowledge_) {
        knowledge_->finished(handed);
    }
}
