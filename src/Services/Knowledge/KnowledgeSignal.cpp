#include "Services/Knowledge/KnowledgeSignal.h"

#include "Services/Knowledge/SuggestionOutcome.h"
#include "Utilities/JsonLenientField.h"

namespace {

constexpr qint64 fewestDrafts = 3;
constexpr double droppingFall = 0.3;

}

std::optional<double> KnowledgeSignal::Tally::mean() const
{
    if (drafts == 0) {
        return std::nullopt;
    }
    return total / static_cast<double>(drafts);
}

bool KnowledgeSignal::hasDropped() const
{
    if (current.drafts < fewestDrafts || previous.drafts < fewestDrafts) {
        return false;
    }
    return *previous.mean() - *current.mean() >= droppingFall;
}

std::optional<double> KnowledgeSignal::score(const SuggestionOutcome& outcome)
{
    switch (outcome.ending()) {
    case SuggestionOutcome::Ending::taken: return outcome.wasChanged() ? 0.5 : 1.0;
    case SuggestionOutcome::Ending::removed: return 0.0;
    case SuggestionOutcome::Ending::turnedDown:
    case SuggestionOutcome::Ending::notUsed: return outcome.asked ? std::optional(0.0) : std::nullopt;
    }
    Q_UNREACHABLE();
}

void KnowledgeSignal::record(double score)
{
    current.total += score;
    current.drafts += 1;
}

void KnowledgeSignal::changed()
{
    if (current.drafts > 0) {
        previous = current;
    }
    current = Tally();
}

void to_json(Json::json& j, const KnowledgeSignal::Tally& tally)
{
    j = Json::json {{"total", tally.total}, {"drafts", tally.drafts}};
}

void from_json(const Json::json& j, KnowledgeSignal::Tally& tally)
{
    tally.total = Json::strictValue<double>(j.at("total"));
    tally.drafts = Json::strictValue<qint64>(j.at("drafts"));
}

void to_json(Json::json& j, const KnowledgeSignal& signal)
{
    j = Json::json {{"current", signal.current}, {"previous", signal.previous}};
}

void from_json(const Json::json& j, KnowledgeSignal& signal)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the signal is not an object", &j);
    }
    signal.current = Json::lenientField<KnowledgeSignal::Tally>(j, "current").value_or(KnowledgeSignal::Tally());
    signal.previous = Json::lenientField<KnowledgeSignal::Tally>(j, "previous").value_or(KnowledgeSignal::Tally());
}
