#include "Services/Learning/StyleMeasureRecording.h"

#include "Models/StyleMeasure.h"
#include "Services/Learning/StyleMeasureResolution.h"
#include "Utilities/CodePointOrder.h"

#include <algorithm>
#include <iterator>

namespace StyleMeasure {

namespace {

const QString nameKeyPrefix = QStringLiteral("name:");

// A habit seen this many times in a row at full weight has changed.
constexpr qsizetype changeRun = 5;
constexpr qsizetype mostNames = 6;

// The habit in effect at a key before the message: the depth in the chain that decided it.
struct HabitInEffect {
    std::size_t depth;
    QString value;
};

std::vector<MeasuredLevel>::iterator levelOf(MeasuredStyle& style, const StyleContext& context)
{
    return std::find_if(style.levels.begin(), style.levels.end(),
                        [&](const MeasuredLevel& level) { return level.context == context; });
}

bool isCountedPhrase(const MeasuredStyle& style, MeasuredTrait trait, const QString& value)
{
    const QString suffix = QLatin1Char('.') + toRaw(trait);
    return std::any_of(style.levels.begin(), style.levels.end(), [&](const MeasuredLevel& level) {
        return std::any_of(level.traits.begin(), level.traits.end(), [&](const auto& entry) {
            return entry.first.endsWith(suffix) && entry.second.counts.contains(value);
        });
    });
}

// A new phrase is counted as "other" at its first sighting and becomes a candidate; at its second
// it is promoted where the first was counted and counted under its own text.
void learnPhrases(std::map<MeasuredTrait, QString>& values, const QString& language,
                  const std::vector<StyleContext>& chain, MeasuredStyle& style, const QDateTime& now)
{
    for (const MeasuredTrait trait : {MeasuredTrait::greeting, MeasuredTrait::signOff}) {
        const auto found = values.find(trait);
        if (found == values.end() || found->second == noPhrase || found->second == ownWords
            || isCountedPhrase(style, trait, found->second)) {
            continue;
        }
        const QString candidate = candidateKey(trait, found->second);
        if (style.candidates.erase(candidate) == 0) {
            style.candidates[candidate] = now;
            style.candidatePlaces[candidate] = {key(trait, language), chain};
            found->second = ownWords;
            continue;
        }
        const auto sighting = style.candidatePlaces.find(candidate);
        if (sighting == style.candidatePlaces.end()) {
            promote(found->second, key(trait, language), {StyleContext::all()}, style, now);
            continue;
        }
        const MeasuredStyle::CandidateSighting first = sighting->second;
        style.candidatePlaces.erase(sighting);
        promote(found->second, first.key, first.places, style, now);
    }
}

std::map<QString, HabitInEffect> habitsBefore(const std::map<MeasuredTrait, QString>& values, const QString& language,
                                              const std::vector<StyleContext>& chain, const MeasuredStyle& style,
                                              const QDateTime& now)
{
    std::map<QString, HabitInEffect> habits;
    for (const auto& [trait, value] : values) {
        const QString countKey = key(trait, language);
        const std::vector<ChainRow> rows = chainCounts(countKey, chain, style, now);
        const std::optional<std::size_t> chosen = decidingRow(rows, isBinary(trait), now);
        if (!chosen) {
            continue;
        }
        if (const auto top = rows[*chosen].counts->top()) {
            habits[countKey] = {*chosen, top->first};
        }
    }
    return habits;
}

// Remembers full-weight values, and turns the counts towards a value seen in every one of the
// last five messages that is not yet their top.
void noteLatest(MeasuredLevel& level, const QString& countKey, const QString& value, TraitCounts& counts)
{
    QStringList latest = level.latest[countKey];
    latest.append(value);
    latest = latest.mid(std::max<qsizetype>(0, latest.size() - changeRun));
    const auto top = counts.top();
    const bool changedHabit =
        latest.size() == changeRun && latest.count(value) == changeRun && (!top || top->first != value);
    if (changedHabit) {
        counts = changed(counts, value);
        level.latest.erase(countKey);
    } else {
        level.latest[countKey] = latest;
    }
}

void scoreTrial(MeasuredLevel& level, const QString& countKey, bool won, double weight, const QDateTime& now)
{
    const auto stored = level.trials.find(countKey);
    LevelTrial trial = stored == level.trials.end() ? LevelTrial(now) : stored->second.faded(now);
    (won ? trial.wins : trial.losses) += weight;
    trial.updatedAt = now;
    level.trials[countKey] = trial;
}

}

void record(const Measurement& measurement, InterfaceSurface surface, const std::optional<StylePerson>& person,
            MeasuredStyle& style, const QDateTime& now)
{
    if (measurement.values.empty()) {
        return;
    }
    if (person) {
        adopt(*person, style);
    }
    const QString language = measurement.language.value_or(unknownLanguage);
    const std::vector<StyleContext> chain = contexts(surface, person);
    std::map<MeasuredTrait, QString> values = measurement.values;
    learnPhrases(values, language, chain, style, now);
    const TrialOutcomes outcomes = trialOutcomes(values, language, chain, style, now);
    const std::map<QString, HabitInEffect> before = habitsBefore(values, language, chain, style, now);

    for (std::size_t depth = 0; depth < chain.size(); ++depth) {
        auto level = levelOf(style, chain[depth]);
        if (level == style.levels.end()) {
            style.levels.emplace_back(chain[depth], std::nullopt, now);
            level = std::prev(style.levels.end());
        }
        const std::map<QString, bool> levelOutcomes = outcomes.value(chain[depth]);
        for (const auto& [trait, value] : values) {
            const QString countKey = key(trait, language);
            const auto weightFound = measurement.weights.find(trait);
            const double weight = weightFound == measurement.weights.end() ? 1.0 : weightFound->second;
            const auto stored = level->traits.find(countKey);
            TraitCounts counts = stored == level->traits.end() ? TraitCounts(now) : stored->second;
            counts.add(value, weight, now);
            // A message that follows a narrower level's habit does not push broader levels
            // towards it, and a value kept from pasted text says too little of a change.
            const auto habit = before.find(countKey);
            const bool followsNarrowerHabit =
                habit != before.end() && depth < habit->second.depth && value == habit->second.value;
            if (!followsNarrowerHabit && weight >= 1.0) {
                noteLatest(*level, countKey, value, counts);
            }
            level->traits[countKey] = std::move(counts);
            const auto outcome = levelOutcomes.find(countKey);
            if (outcome != levelOutcomes.end()) {
                scoreTrial(*level, countKey, outcome->second, weight, now);
            }
        }
        level->messages += 1;
        level->lastSeen = std::max(level->lastSeen, now);
        if (person && chain[depth].level == StyleContext::Level::person) {
            level->name = person->name;
            if (!level->names.contains(person->nameKey)) {
                level->names.append(person->nameKey);
                level->names = level->names.mid(std::max<qsizetype>(0, level->names.size() - mostNames));
            }
        }
    }
    prune(style, now);
}

MeasuredLevel merged(const MeasuredLevel& a, const MeasuredLevel& b)
{
    MeasuredLevel result = a;
    const QDateTime newer = b.lastSeen >= a.lastSeen ? b.lastSeen : a.lastSeen;
    for (const auto& [countKey, theirs] : b.traits) {
        const auto mine = a.traits.find(countKey);
        TraitCounts sum = (mine == a.traits.end() ? TraitCounts(theirs.updatedAt) : mine->second).faded(newer);
        for (const auto& [value, count] : theirs.faded(newer).counts) {
            sum.counts[value] += count;
        }
        sum.updatedAt = newer;
        result.traits[countKey] = std::move(sum);
    }
    result.trials.insert(b.trials.begin(), b.trials.end());
    result.latest.insert(b.latest.begin(), b.latest.end());
    result.messages = a.messages + b.messages;
    result.lastSeen = newer;
    QStringList names = a.names + b.names;
    names.removeDuplicates();
    std::sort(names.begin(), names.end(), CodePointOrder::precedes);
    result.names = names;
    const bool aIsNewer = a.lastSeen >= b.lastSeen;
    result.name = aIsNewer ? (a.name ? a.name : b.name) : (b.name ? b.name : a.name);
    return result;
}

TraitCounts changed(const TraitCounts& counts, const QString& value)
{
    TraitCounts result = counts;
    const auto own = counts.counts.find(value);
    const double cap = own == counts.counts.end() ? 0.0 : own->second / 2;
    for (auto& [other, count] : result.counts) {
        if (other != value) {
            count = std::min(count, cap);
        }
    }
    return result;
}

void adopt(const StylePerson& person, MeasuredStyle& style)
{
    if (!person.noteID) {
        return;
    }
    const auto named = std::find_if(style.levels.begin(), style.levels.end(), [&](const MeasuredLevel& level) {
        const std::optional<QString>& key = level.context.person;
        return level.context.level == StyleContext::Level::person && key && *key != person.key
            && key->startsWith(nameKeyPrefix) && level.names.contains(person.nameKey);
    });
    if (named == style.levels.end()) {
        return;
    }
    MeasuredLevel moved = *named;
    style.levels.erase(named);
    const StyleContext noteContext = StyleContext::ofPerson(person.key);
    style.moveCandidatePlaces(moved.context, noteContext);
    moved.context = noteContext;
    const auto existing = levelOf(style, noteContext);
    if (existing != style.levels.end()) {
        *existing = merged(*existing, moved);
    } else {
        style.levels.push_back(std::move(moved));
    }
}

}
