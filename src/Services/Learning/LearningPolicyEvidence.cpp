#include "Models/RetiredReason.h"
#include "Services/Learning/LearningPolicy.h"
#include "Utilities/TextDiff.h"

#include <algorithm>

namespace LearningPolicy {

namespace {

constexpr qsizetype statisticsLimit = 3000;
constexpr qsizetype dayLimit = 8;
constexpr double yourEditWeight = 1.0;
constexpr double refinementWeight = 0.6;
constexpr double termWeight = 1.0;
constexpr double competitorFactor = 0.5;
constexpr double confirmationBonus = 0.3;
constexpr double revertFactor = 0.5;
constexpr double contradictionFactor = 0.6;
constexpr double misfireFactor = 0.6;
constexpr qint64 absenceMilliseconds = 15'552'000'000; // 180 days
constexpr double absenceEvidence = 0.5;

struct Support {
    LearnedItemKind kind;
    QString heard;
    QString written;
    QString language;
    LearningOrigin origin;
    QString day;
    double weight;
    bool isWordSwap;
};

double decayedEvidence(const LearnedItem& item, const QDateTime& now)
{
    return decay(item.evidence, item.updatedAt, now);
}

void retire(LearnedItem& item, const QString& reason, const QDateTime& now)
{
    item.status = LearnedItemStatus::retired;
    item.retiredReason = reason;
    item.updatedAt = now;
}

void support(const Support& pair, LearningState& state, const QDateTime& now)
{
    auto found = std::find_if(state.items.begin(), state.items.end(), [&](const LearnedItem& item) {
        return item.kind == pair.kind && item.heard == pair.heard && item.written == pair.written
            && item.language == pair.language;
    });
    if (found != state.items.end()) {
        if (found->removedByUser) {
            return;
        }
        if (found->status == LearnedItemStatus::retired) {
            if (found->retiredReason != sentence(RetiredReason::notSeenForSixMonths)) {
                return;
            }
            found->status = LearnedItemStatus::trial;
            found->retiredReason.reset();
            found->reverts = 0;
            found->contradictions = 0;
            found->misfires = 0;
        }
    } else {
        state.items.emplace_back(pair.kind, pair.heard, pair.written, pair.language, pair.origin, now);
        found = std::prev(state.items.end());
    }
    LearnedItem& item = *found;
    item.evidence = decayedEvidence(item, now) + pair.weight;
    item.dictations += 1;
    if (item.days.isEmpty() || item.days.last() != pair.day) {
        item.days.append(pair.day);
        if (item.days.size() > dayLimit) {
            item.days.remove(0, item.days.size() - dayLimit);
        }
    }
    if (pair.origin == LearningOrigin::yourEdit) {
        item.origin = LearningOrigin::yourEdit;
    }
    if (pair.isWordSwap) {
        item.isWordSwap = true;
    }
    item.lastSeen = now;
    item.updatedAt = now;
}

// Another spelling of the same heard text makes the pairs already learned for it less likely.
void weakenCompetitors(const CorrectionCandidate& candidate, const QString& language, LearningState& state,
                       const QDateTime& now)
{
    for (LearnedItem& item : state.items) {
        if (item.kind == LearnedItemKind::correction && item.heard == candidate.heard
            && item.written != candidate.written && item.language == language
            && item.status != LearnedItemStatus::retired) {
            item.contradictions += 1;
            item.evidence = decayedEvidence(item, now) * competitorFactor;
            item.updatedAt = now;
        }
    }
}

template <typename Change>
void update(const QSet<QUuid>& ids, LearningState& state, const QDateTime& now, Change change)
{
    if (ids.isEmpty()) {
        return;
    }
    for (LearnedItem& item : state.items) {
        if (!ids.contains(item.id) || item.status == LearnedItemStatus::retired) {
            continue;
        }
        item.evidence = decayedEvidence(item, now);
        change(item);
        item.updatedAt = now;
    }
}

bool isPrecise(const LearnedItem& item)
{
    const qint64 factor = item.isWordSwap.value_or(false) ? 6 : 3;
    return item.dictations >= item.contradictions * factor;
}

std::optional<RetiredReason> retirementReason(const LearnedItem& item)
{
    if (item.removedByUser) {
        return RetiredReason::removedByUser;
    }
    if (item.status == LearnedItemStatus::active) {
        if (item.reverts >= 2) {
            return RetiredReason::undoneTwice;
        }
        if (item.misfires >= 2 && item.confirmations < item.misfires) {
            return RetiredReason::misfired;
        }
        return std::nullopt;
    }
    if (item.contradictions >= 2 && item.contradictions >= item.confirmations) {
        return RetiredReason::originalKept;
    }
    if (item.misfires >= 2) {
        return RetiredReason::misfired;
    }
    return std::nullopt;
}

bool isPromotable(const LearnedItem& item)
{
    if (item.status != LearnedItemStatus::trial || item.reverts != 0 || !isPrecise(item)) {
        return false;
    }
    if (item.kind == LearnedItemKind::term) {
        return item.dictations >= 2 && item.misfires == 0;
    }
    const qint64 required = requiredDictations(item);
    return item.dictations >= required && (item.days.size() >= 2 || item.dictations >= required + 2);
}

QString moreEdits(const char* prefix, qint64 remaining)
{
    return QStringLiteral("%1%2 more matching edits.").arg(QLatin1String(prefix)).arg(remaining);
}

}

void ingest(const LearningObservation& observation, const DictationRecord& record, const QString& finalText,
            LearningState& state, const QDateTime& now, QCalendar calendar, const QTimeZone& timeZone)
{
    if (observation.isRewrite) {
        return;
    }
    state.stats.push_back(CorrectionStatsEntry {QUuid::createUuid(), now, qint64(observation.words),
                                                observation.recognitionEdits, observation.styleEdits});
    if (qsizetype(state.stats.size()) > statisticsLimit) {
        state.stats.erase(state.stats.begin(), state.stats.end() - statisticsLimit);
    }

    const QString& language = record.scope.language;
    const QString day = dayKey(now, calendar, timeZone);
    for (const CorrectionCandidate& candidate : observation.corrections) {
        const double weight = candidate.origin == LearningOrigin::refinement ? refinementWeight : yourEditWeight;
        support({LearnedItemKind::correction, candidate.heard, candidate.written, language, candidate.origin, day,
                 weight, candidate.isWordSwap},
                state, now);
        if (looksLikeTerm(candidate.written) && !candidate.isWordSwap) {
            support({LearnedItemKind::term, TextDiff::phraseKey(candidate.written), candidate.written, language,
                     candidate.origin, day, termWeight, false},
                    state, now);
        }
        weakenCompetitors(candidate, language, state, now);
    }

    update(observation.confirmed | observation.trialConfirmed | observation.hintConfirmed, state, now,
           [&](LearnedItem& item) {
               item.confirmations += 1;
               item.evidence += confirmationBonus;
               item.lastSeen = now;
           });
    update(observation.reverted, state, now, [](LearnedItem& item) {
        item.reverts += 1;
        item.evidence *= revertFactor;
    });
    update(observation.trialContradicted, state, now, [](LearnedItem& item) {
        item.contradictions += 1;
        item.evidence *= contradictionFactor;
    });
    update(observation.hintMisfires, state, now, [](LearnedItem& item) {
        item.misfires += 1;
        item.evidence *= misfireFactor;
    });

    updateProfile(observation, record.scope, state, now);
    addExample(record, finalText, observation, state, now);
    refreshStatuses(state, now);
    enforceLimits(state, now);
}

void refreshStatuses(LearningState& state, const QDateTime& now)
{
    for (LearnedItem& item : state.items) {
        if (item.status == LearnedItemStatus::retired) {
            continue;
        }
        if (const std::optional<RetiredReason> reason = retirementReason(item)) {
            retire(item, sentence(*reason), now);
        } else if (item.lastSeen.msecsTo(now) > absenceMilliseconds && decayedEvidence(item, now) < absenceEvidence) {
            retire(item, sentence(RetiredReason::notSeenForSixMonths), now);
        } else if (isPromotable(item)) {
            item.status = LearnedItemStatus::active;
            item.updatedAt = now;
        }
    }
}

qint64 requiredDictations(const LearnedItem& item)
{
    const qint64 base = item.origin == LearningOrigin::refinement ? 4 : 3;
    return base + (item.isWordSwap.value_or(false) ? 2 : 0);
}

std::optional<QString> progressDescription(const LearnedItem& item)
{
    if (item.status != LearnedItemStatus::trial) {
        return std::nullopt;
    }
    if (item.reverts > 0 || !isPrecise(item)) {
        return QStringLiteral("On hold: you kept the original wording in a later dictation.");
    }
    const bool isTerm = item.kind == LearnedItemKind::term;
    if (isTerm && item.misfires >= 1) {
        return QStringLiteral("On hold: it appeared where you had not said it.");
    }
    const qint64 needed = isTerm ? 2 : requiredDictations(item);
    const qint64 remaining = needed - item.dictations;
    if (remaining == 1) {
        return QStringLiteral("Takes effect after one more matching edit.");
    }
    if (remaining >= 2) {
        return moreEdits("Takes effect after ", remaining);
    }
    if (isTerm || item.days.size() > 1) {
        return std::nullopt;
    }
    const qint64 later = needed + 2 - item.dictations;
    if (later <= 0) {
        return std::nullopt;
    }
    if (later == 1) {
        return QStringLiteral("Takes effect when seen on another day, or after one more matching edit.");
    }
    return moreEdits("Takes effect when seen on another day, or after ", later);
}

}
