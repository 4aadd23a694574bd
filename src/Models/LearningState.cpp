#include "Models/LearningState.h"

#include "Utilities/JsonLenientField.h"

#include <algorithm>

namespace {

template <typename Record>
std::optional<Record> firstOfScope(const std::vector<Record>& records, const LearningScope& scope)
{
    const auto found =
        std::find_if(records.begin(), records.end(), [&](const Record& record) { return record.scope == scope; });
    if (found == records.end()) {
        return std::nullopt;
    }
    return *found;
}

}

std::optional<StyleProfile> LearningState::profile(const LearningScope& scope) const
{
    return firstOfScope(profiles, scope);
}

std::optional<StyleGuide> LearningState::guide(const LearningScope& scope) const
{
    return firstOfScope(guides, scope);
}

std::optional<StyleLearningRun> LearningState::run(const LearningScope& scope) const
{
    return firstOfScope(runs, scope);
}

void to_json(Json::json& j, const LearningState& state)
{
    j = Json::json {
        {"version", state.version},   {"items", state.items},       {"profiles", state.profiles},
        {"examples", state.examples}, {"stats", state.stats},       {"guides", state.guides},
        {"runs", state.runs},         {"measured", state.measured},
    };
}

void from_json(const Json::json& j, LearningState& state)
{
    if (!j.is_object()) {
        throw Json::json::type_error::create(302, "the learning document is not an object", &j);
    }
    state.version = Json::field<qint64>(j, "version", LearningState::currentVersion);
    state.items = Json::lossyArray<LearnedItem>(j, "items");
    state.profiles = Json::lossyArray<StyleProfile>(j, "profiles");
    state.examples = Json::lossyArray<StyleExample>(j, "examples");
    state.stats = Json::lossyArray<CorrectionStatsEntry>(j, "stats");
    state.guides = Json::lossyArray<StyleGuide>(j, "guides");
    state.runs = Json::lossyArray<StyleLearningRun>(j, "runs");
    // A document from before measured style, or with a spoilt one, gets the style its profiles
    // stand for; the next save writes it.
    const auto measured = Json::lenientField<MeasuredStyle>(j, "measured");
    state.measured = measured ? *measured : MeasuredStyle::migrating(state.profiles);
}
