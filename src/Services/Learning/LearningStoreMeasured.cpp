#include "Models/MessageRecipients.h"
#include "Models/StyleMeasure.h"
#include "Services/Companion/WritingSuggestions.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Learning/LearningStore.h"
#include "Services/Learning/StyleMeasuring.h"

#include <QSet>
#include <algorithm>

namespace {

QString noteKey(const QUuid& id)
{
    return id.toString(QUuid::WithoutBraces).toUpper();
}

std::vector<MeasuredLevel>::iterator levelOf(std::vector<MeasuredLevel>& levels, const StyleContext& context)
{
    return std::find_if(levels.begin(), levels.end(),
                        [&](const MeasuredLevel& level) { return level.context == context; });
}

}

void LearningStore::measure(const MeasuredMessage& message)
{
    if (!measuring_) {
        return;
    }
    const StyleMeasure::Measurement measurement = measuring_->measure(
        message.text, message.surface, message.person ? std::optional<QString>(message.person->name) : std::nullopt,
        WritingSuggestions::writerName(), message.baseline, message.structure,
        measuring_->languageHints(message.language), message.language);
    MeasuredStyle measured = state_.measured;
    measuring_->record(measurement, message.surface, message.person, measured, message.date);
    if (measured == state_.measured) {
        return;
    }
    LearningState changed = state_;
    changed.measured = std::move(measured);
    setState(std::move(changed));
    save();
}

void LearningStore::forgetAllMeasured()
{
    LearningState changed = state_;
    changed.measured = MeasuredStyle();
    changed.measured.cleared = true;
    setState(std::move(changed));
    save();
}

void LearningStore::forgetMeasured(const KnowledgeEntry& person)
{
    QSet<QString> nameKeys;
    for (const QString& name : QStringList {person.subject} + person.aliases) {
        nameKeys.insert(QStringLiteral("name:") + MessageRecipients::key(name));
    }
    const QString key = noteKey(person.id);
    LearningState changed = state_;
    const auto removed = std::erase_if(changed.measured.levels, [&](const MeasuredLevel& level) {
        const std::optional<QString>& levelPerson = level.context.person;
        return level.context.level == StyleContext::Level::person && levelPerson
            && (*levelPerson == key
                || (levelPerson->startsWith(QLatin1String("name:")) && nameKeys.contains(*levelPerson)));
    });
    if (removed == 0) {
        return;
    }
    changed.measured.tidyCandidatePlaces();
    setState(std::move(changed));
    save();
}

void LearningStore::mergeMeasured(const QUuid& person, const QUuid& target)
{
    const StyleContext from = StyleContext::ofPerson(noteKey(person));
    const StyleContext into = StyleContext::ofPerson(noteKey(target));
    LearningState changed = state_;
    std::vector<MeasuredLevel>& levels = changed.measured.levels;
    const auto source = levelOf(levels, from);
    if (source == levels.end()) {
        return;
    }
    MeasuredLevel moved = std::move(*source);
    levels.erase(source);
    const auto existing = levelOf(levels, into);
    // Two counted levels are summed by style measurement; without it they are left apart.
    if (existing != levels.end() && !measuring_) {
        return;
    }
    changed.measured.moveCandidatePlaces(from, into);
    moved.context = into;
    if (existing != levels.end()) {
        *existing = measuring_->merged(*existing, moved);
    } else {
        levels.push_back(std::move(moved));
    }
    setState(std::move(changed));
    save();
}

void LearningStore::forgetMeasured(const StyleContext& context, const std::optional<MeasuredTrait>& trait)
{
    LearningState changed = state_;
    std::vector<MeasuredLevel>& levels = changed.measured.levels;
    const auto level = levelOf(levels, context);
    if (level == levels.end()) {
        return;
    }
    if (!trait) {
        levels.erase(level);
    } else {
        const QString raw = toRaw(*trait);
        const QString suffix = *trait == MeasuredTrait::language ? raw : QLatin1Char('.') + raw;
        const auto forgotten = [&](const auto& entry) { return entry.first == raw || entry.first.endsWith(suffix); };
        std::erase_if(level->traits, forgotten);
        std::erase_if(level->trials, forgotten);
        std::erase_if(level->latest, forgotten);
        if (level->traits.empty()) {
            levels.erase(level);
        }
    }
    changed.measured.tidyCandidatePlaces();
    setState(std::move(changed));
    save();
}

void LearningStore::forgetMeasuredStyle(MeasuredStyle& measured, const LearningScope& scope, const QDateTime& now)
{
    std::vector<MeasuredLevel>& levels = measured.levels;
    const auto surfaceLevel = levelOf(levels, StyleContext::ofSurface(scope.surface));
    if (surfaceLevel == levels.end()) {
        return;
    }
    const QString prefix = StyleMeasure::normalizedLanguage(scope.language) + QLatin1Char('.');
    std::map<QString, TraitCounts> scopeCounts;
    for (const auto& [key, counts] : surfaceLevel->traits) {
        if (key.startsWith(prefix)) {
            scopeCounts.emplace(key, counts);
        }
    }
    if (scopeCounts.empty()) {
        return;
    }
    const auto allLevel = levelOf(levels, StyleContext::all());
    if (allLevel != levels.end()) {
        for (const auto& [key, counts] : scopeCounts) {
            const auto held = allLevel->traits.find(key);
            if (held == allLevel->traits.end()) {
                continue;
            }
            const TraitCounts left = held->second.faded(now).subtracting(counts.faded(now));
            if (left.counts.empty()) {
                allLevel->traits.erase(held);
            } else {
                held->second = left;
            }
        }
    }
    for (const auto& [key, counts] : scopeCounts) {
        surfaceLevel->traits.erase(key);
        surfaceLevel->trials.erase(key);
        surfaceLevel->latest.erase(key);
    }
    if (surfaceLevel->traits.empty()) {
        levels.erase(surfaceLevel);
    }
}

LearningStore::MeasuredStyleLine
LearningStore::measuredStyle(InterfaceSurface surface, const std::optional<StylePerson>& person,
                             const std::optional<QString>& text, const std::optional<QString>& language,
                             const std::set<MeasuredTrait>& omitting, const QDateTime& now) const
{
    if (!measuring_) {
        return {};
    }
    std::optional<QString> working = language;
    if (!working && text) {
        working = measuring_->language(*text, measuring_->languageHints(std::nullopt));
    }
    MeasuredStyleLine result;
    result.traits = measuring_->resolveAll(working, surface, person, state_.measured, now);
    result.line = measuring_->line(result.traits, surface, person, omitting);
    return result;
}
