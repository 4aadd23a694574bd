#include "Services/Learning/CorrectionHandOn.h"

#include "Models/LearningSettings.h"
#include "Services/HistoryService.h"
#include "Services/Learning/LearningStore.h"
#include "Utilities/AppEnvironment.h"

namespace {

// Style learning waits for the user to have moved on before it looks again.
constexpr double styleCheckDelay = 90;

}

CorrectionHandOn::CorrectionHandOn(DefaultsStore& defaults, LearningStore& store, HistoryService& history)
    : defaults_(defaults)
    , store_(store)
    , history_(history)
{
}

CorrectionHandOn& CorrectionHandOn::shared()
{
    static CorrectionHandOn handOn(AppEnvironment::defaults(), LearningStore::shared(), HistoryService::shared());
    return handOn;
}

void CorrectionHandOn::deliver(const DictationRecord& record, const QString& finalText,
                               const LearningObservation& observation)
{
    shared().deliverLessons(record, finalText, observation);
}

void CorrectionHandOn::report(const DictationRecord& record, DictationFollowing reason)
{
    shared().reportFollowing(record, reason);
}

void CorrectionHandOn::deliverLessons(const DictationRecord& record, const QString& finalText,
                                      const LearningObservation& observation) const
{
    if (!LearningSettings::isEnabled(defaults_)) {
        return;
    }
    const LearningObservation taken = store_.ingest(record, finalText, observation, QDateTime::currentDateTimeUtc());
    if (record.historyID) {
        history_.recordFinished(finalText, taken.lessons(), *record.historyID);
    }
    if (styleLearning) {
        styleLearning->scheduleCheck(styleCheckDelay);
    }
    if (knowledgeLearning) {
        knowledgeLearning->dictated(record, finalText);
    }
}

void CorrectionHandOn::reportFollowing(const DictationRecord& record, DictationFollowing reason) const
{
    if (!LearningSettings::isEnabled(defaults_) || !record.historyID) {
        return;
    }
    history_.recordFollowing(reason, record.surfaceIsKnown ? std::optional(record.scope.surface) : std::nullopt,
                             *record.historyID);
}
