#include "Views/Screens/Writing/WritingLearningStatus.h"

#include "Services/Knowledge/KnowledgeLearningService.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Views/AppNavigator.h"
#include "Views/Screens/Knowledge/KnowledgeOverviewText.h"
#include "Views/Screens/Writing/WritingHelpText.h"

#include <QPointer>

WritingLearningStatus::WritingLearningStatus(Collaborators collaborators, QObject* parent)
    : QObject(parent)
    , services_(std::move(collaborators))
{
    for (const auto signal : {&KnowledgeLearningService::isLearningChanged, &KnowledgeLearningService::waitingChanged,
                              &KnowledgeLearningService::isCheckingChanged,
                              &KnowledgeLearningService::isConsolidatingChanged}) {
        connect(&services_.learner, signal, this, &WritingLearningStatus::update);
    }
    connect(&services_.knowledge, &KnowledgeStore::baseChanged, this, &WritingLearningStatus::changed);
    update();
}

WritingLearningStatus::~WritingLearningStatus() = default;

void WritingLearningStatus::update()
{
    if (!showsWaiting()) {
        nextStep_.reset();
    } else if (!nextStep_) {
        step();
    }
    emit changed();
}

void WritingLearningStatus::step()
{
    stepTime_ = services_.clock();
    nextStep_ = services_.scheduler.after(stepSeconds, [self = QPointer(this)] {
        if (self) {
            self->step();
            emit self->changed();
        }
    });
}

bool WritingLearningStatus::isLearning() const
{
    return services_.learner.isLearning();
}

bool WritingLearningStatus::showsWaiting() const
{
    return !isLearning() && services_.learner.waitingCount() >= 1;
}

QString WritingLearningStatus::statusText() const
{
    if (isLearning()) {
        return QStringLiteral("Writing notes from what you finished…");
    }
    if (!showsWaiting()) {
        return QStringLiteral("Nothing is waiting. Messages appear here when you finish them.");
    }
    return KnowledgeOverviewText::nextRun(services_.learner.queue(), stepTime_, services_.learner.learningPause());
}

bool WritingLearningStatus::canReadNow() const
{
    return showsWaiting() && services_.isWorking();
}

QString WritingLearningStatus::lastRunText() const
{
    const KnowledgeBase& base = services_.knowledge.base();
    if (!base.lastRun || !base.lastSummary) {
        return {};
    }
    return KnowledgeOverviewText::lastLearning(*base.lastRun, *base.lastSummary, services_.clock());
}

QString WritingLearningStatus::notesSummary() const
{
    return WritingHelpText::notesSummary(qsizetype(services_.knowledge.base().entries.size()));
}

void WritingLearningStatus::readNow()
{
    if (canReadNow()) {
        services_.learner.runIfDue(true);
    }
}

void WritingLearningStatus::openNotes()
{
    services_.navigator.showKnowledge(KnowledgeTab::notes);
}
