#include "Services/Learning/LearningStore.h"
#include "Services/Learning/PromptHistoryStore.h"
#include "Services/Learning/PromptRevision.h"
#include "Services/Learning/RefinementGuidance.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr qsizetype guidanceExamples = 2;
constexpr qsizetype guidanceSpellings = 12;

template <typename Records>
void removeScope(Records& records, const LearningScope& scope)
{
    std::erase_if(records, [&](const auto& record) { return record.scope == scope; });
}

std::vector<QString> guideNotes(const LearningState& state, const LearningScope& scope)
{
    const std::optional<StyleGuide> guide = state.guide(scope);
    return guide ? std::vector<QString>(guide->notes.begin(), guide->notes.end()) : std::vector<QString>();
}

}

QString LearningStore::styleText(const LearningScope& scope) const
{
    RefinementGuidance guidance;
    guidance.surface = scope.surface;
    guidance.notes = RefinementGuidance::profileNotes(state_.profile(scope));
    for (const QString& note : guideNotes(state_, scope)) {
        guidance.guide.append(note);
    }
    return guidance.summary();
}

void LearningStore::recordStyleChange(const LearningScope& scope, const QString& before, const QDateTime& now)
{
    const QString text = styleText(scope);
    if (text == before) {
        return;
    }
    history_.recordLearned(scope, text, state_.profile(scope), guideNotes(state_, scope), now);
}

std::vector<LearningScope> LearningStore::styleScopes() const
{
    std::vector<LearningScope> scopes;
    const auto add = [&](const LearningScope& scope) {
        if (std::find(scopes.begin(), scopes.end(), scope) == scopes.end()) {
            scopes.push_back(scope);
        }
    };
    for (const StyleProfile& profile : state_.profiles) {
        add(profile.scope);
    }
    for (const StyleGuide& guide : state_.guides) {
        add(guide.scope);
    }
    for (const StyleLearningRun& run : state_.runs) {
        add(run.scope);
    }
    for (const LearningSample& sample : samples_.samples) {
        add(sample.scope);
    }
    return scopes;
}

void LearningStore::setGuide(const QStringList& notes, const std::optional<StyleGuideCheck>& check,
                             const LearningScope& scope, const QDateTime& now)
{
    const QString before = styleText(scope);
    ++styleGeneration_;
    LearningState changed = state_;
    removeScope(changed.guides, scope);
    if (!notes.isEmpty()) {
        changed.guides.push_back(StyleGuide {scope, notes, now, check});
    }
    setState(std::move(changed));
    recordStyleChange(scope, before, now);
    save();
}

void LearningStore::recordRun(const StyleLearningRun& run)
{
    LearningState changed = state_;
    removeScope(changed.runs, run.scope);
    changed.runs.push_back(run);
    setState(std::move(changed));
    save();
}

void LearningStore::forgetStyle(const LearningScope& scope, const QDateTime& now)
{
    const QString before = styleText(scope);
    ++styleGeneration_;
    LearningState changed = state_;
    removeScope(changed.profiles, scope);
    removeScope(changed.examples, scope);
    removeScope(changed.guides, scope);
    removeScope(changed.runs, scope);
    forgetMeasuredStyle(changed.measured, scope, now);
    setState(std::move(changed));
    if (!before.isEmpty()) {
        history_.recordLearned(scope, QString(), StyleProfile(scope, now), std::vector<QString>(), now);
    }
    LearningSamples samples = samples_;
    if (std::erase_if(samples.samples, [&](const LearningSample& sample) { return sample.scope == scope; }) > 0) {
        setSamples(std::move(samples));
        saveSamples();
    }
    save();
}

void LearningStore::restoreStyle(const PromptRevision& revision, const QDateTime& now)
{
    const auto* target = revision.target.learned();
    if (!target) {
        return;
    }
    const LearningScope& scope = target->scope;
    ++styleGeneration_;
    LearningState changed = state_;
    if (revision.profile) {
        StyleProfile profile = *revision.profile;
        profile.updatedAt = now;
        for (auto& [name, estimate] : profile.traits) {
            estimate.updatedAt = now;
        }
        const auto found = std::find_if(changed.profiles.begin(), changed.profiles.end(),
                                        [&](const StyleProfile& stored) { return stored.scope == scope; });
        if (found != changed.profiles.end()) {
            *found = std::move(profile);
        } else {
            changed.profiles.push_back(std::move(profile));
        }
    }
    if (revision.guide) {
        removeScope(changed.guides, scope);
        if (!revision.guide->empty()) {
            changed.guides.push_back(
                StyleGuide {scope, QStringList(revision.guide->begin(), revision.guide->end()), now, std::nullopt});
        }
    }
    setState(std::move(changed));
    history_.restore(revision, now);
    save();
}

RefinementGuidance LearningStore::guidance(const LearningScope& scope, const std::optional<QString>& dictation,
                                           const std::vector<LearningSample>& excluding)
{
    QSet<QUuid> excludedHistory;
    QSet<QString> excludedTranscripts;
    for (const LearningSample& sample : excluding) {
        if (sample.historyID) {
            excludedHistory.insert(*sample.historyID);
        }
        excludedTranscripts.insert(sample.transcript.trimmed());
    }
    // The samples a caller scores must not see their own finished text as an example.
    std::vector<StyleExample> candidates;
    std::copy_if(state_.examples.begin(), state_.examples.end(), std::back_inserter(candidates),
                 [&](const StyleExample& example) {
                     return example.scope == scope
                         && !(example.historyID && excludedHistory.contains(*example.historyID))
                         && !excludedTranscripts.contains(example.dictated);
                 });
    RefinementGuidance guidance;
    guidance.surface = scope.surface;
    guidance.examples = RefinementGuidance::examplesLike(std::move(candidates), dictation, guidanceExamples);
    guidance.notes = RefinementGuidance::profileNotes(state_.profile(scope));
    for (const HintTerm& term : hintTerms(scope.language, QDateTime::currentDateTimeUtc()).mid(0, guidanceSpellings)) {
        guidance.spellings.append(term.text);
    }
    if (const std::optional<StyleGuide> guide = state_.guide(scope)) {
        guidance.guide = guide->notes;
    }
    return guidance;
}
