#include "Services/Learning/LearningStore.h"
#include "Utilities/NewestKept.h"
#include "Utilities/TextDiff.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <limits>

namespace {

constexpr qsizetype sampleTextLimit = 1500;
constexpr qsizetype samplesPerScope = 40;
constexpr qsizetype sampleLimit = 400;
constexpr double relatedSimilarity = 0.5;
constexpr qint64 contextLifetimeSeconds = 1'209'600; // 14 days

bool isKeepable(const QString& text)
{
    return !text.isEmpty() && TextMetrics::graphemeCount(text) <= sampleTextLimit;
}

}

void LearningStore::addSample(const DictationRecord& record, const QString& finalText,
                              const LearningObservation& observation, const QDateTime& now)
{
    const QString transcript = record.transcript.trimmed();
    const QString finished = finalText.trimmed();
    if (!record.refinementAttempted || !record.allowsExamples || !isKeepable(transcript) || !isKeepable(finished)
        || (record.refined && TextMetrics::graphemeCount(*record.refined) > sampleTextLimit)
        || (observation.isRewrite && !isRelated(record.pasted, finished))) {
        return;
    }
    std::optional<SampleContext> context;
    if (record.context && contextConsent_(record.bundleIdentifier)) {
        const WritingContextSnapshot& snapshot = *record.context;
        SampleContext captured(snapshot.beforeCursor, snapshot.afterCursor, snapshot.nearbyText, snapshot.windowTitle,
                               now.addSecs(contextLifetimeSeconds));
        if (!captured.isEmpty()) {
            context = std::move(captured);
        }
    }
    LearningSamples changed = samples_;
    changed.samples.push_back(LearningSample {
        .id = QUuid::createUuid(),
        .historyID = record.historyID,
        .date = now,
        .scope = record.scope,
        .bundleIdentifier = record.bundleIdentifier,
        .transcript = transcript,
        .refined = record.refined,
        .finished = finished,
        .refinementFingerprint = record.refinementFingerprint,
        .context = std::move(context),
        .learnedAt = std::nullopt,
    });
    keepNewest(
        changed.samples, [&](const LearningSample& sample) { return sample.scope == record.scope; }, samplesPerScope,
        sampleLimit);
    setSamples(std::move(changed));
    removeExpiredContext(now);
    saveSamples();
}

bool LearningStore::isRelated(const QString& pasted, const QString& finished)
{
    const std::optional<TextDiff::Location> location =
        TextDiff::locate(TextDiff::tokenize(pasted), TextDiff::tokenize(finished));
    return location && location->similarity >= relatedSimilarity;
}

std::vector<LearningSample> LearningStore::samples(const LearningScope& scope) const
{
    std::vector<LearningSample> ofScope;
    std::copy_if(samples_.samples.begin(), samples_.samples.end(), std::back_inserter(ofScope),
                 [&](const LearningSample& sample) { return sample.scope == scope; });
    return ofScope;
}

void LearningStore::markLearned(const QSet<QUuid>& sampleIDs, const QDateTime& now)
{
    if (sampleIDs.isEmpty()) {
        return;
    }
    LearningSamples changed = samples_;
    for (LearningSample& sample : changed.samples) {
        if (sampleIDs.contains(sample.id)) {
            sample.learnedAt = now;
            sample.context.reset();
        }
    }
    setSamples(std::move(changed));
    saveSamples();
}

void LearningStore::removeAllContext()
{
    if (std::none_of(samples_.samples.begin(), samples_.samples.end(),
                     [](const LearningSample& sample) { return sample.context.has_value(); })) {
        return;
    }
    LearningSamples changed = samples_;
    for (LearningSample& sample : changed.samples) {
        sample.context.reset();
    }
    setSamples(std::move(changed));
    saveSamples();
}

void LearningStore::removeContext(const QStringList& bundleIdentifiers)
{
    LearningSamples changed = samples_;
    bool dropped = false;
    for (LearningSample& sample : changed.samples) {
        if (sample.context && sample.bundleIdentifier
            && bundleIdentifiers.contains(*sample.bundleIdentifier, Qt::CaseInsensitive)) {
            sample.context.reset();
            dropped = true;
        }
    }
    if (dropped) {
        setSamples(std::move(changed));
        saveSamples();
    }
}

bool LearningStore::removeExpiredContext(const QDateTime& now)
{
    LearningSamples changed = samples_;
    bool dropped = false;
    for (LearningSample& sample : changed.samples) {
        if (sample.context && sample.context->expires <= now) {
            sample.context.reset();
            dropped = true;
        }
    }
    if (dropped) {
        setSamples(std::move(changed));
    }
    return dropped;
}

void LearningStore::expireContext(const QDateTime& now)
{
    if (removeExpiredContext(now)) {
        saveSamples();
    }
}

void LearningStore::armContextExpiry()
{
    std::optional<QDateTime> earliest;
    for (const LearningSample& sample : samples_.samples) {
        if (sample.context && (!earliest || sample.context->expires < *earliest)) {
            earliest = sample.context->expires;
        }
    }
    if (!earliest) {
        contextExpiry_.stop();
        return;
    }
    // A timer holds at most about 24 days; a later expiry is armed again when this one fires.
    const qint64 wait =
        std::clamp<qint64>(QDateTime::currentDateTimeUtc().msecsTo(*earliest), 0, std::numeric_limits<int>::max());
    contextExpiry_.start(int(wait));
}

void LearningStore::forgetExamples(const QSet<QUuid>& historyIDs)
{
    if (historyIDs.isEmpty()) {
        return;
    }
    const auto fromRemovedEntry = [&](const auto& kept) {
        return kept.historyID && historyIDs.contains(*kept.historyID);
    };

    LearningState state = state_;
    if (std::erase_if(state.examples, fromRemovedEntry) > 0) {
        ++styleGeneration_;
        setState(std::move(state));
        save();
    }
    LearningSamples samples = samples_;
    if (std::erase_if(samples.samples, fromRemovedEntry) > 0) {
        ++styleGeneration_;
        setSamples(std::move(samples));
        saveSamples();
    }
}
