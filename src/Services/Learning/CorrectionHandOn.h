#pragma once

#include "Models/DictationFollowing.h"
#include "Models/DictationRecord.h"
#include "Models/LearningObservation.h"

#include <QString>

class DefaultsStore;
class HistoryService;
class LearningStore;

// Style learning, asked to look for a due run a while after a dictation was followed; it holds
// its runs back while a dictation is in progress.
class StyleCheckScheduling {
public:
    virtual ~StyleCheckScheduling() = default;
    // Replaces a check scheduled earlier.
    virtual void scheduleCheck(double seconds) = 0;
    virtual void dictationStarted() = 0;
    virtual void dictationEnded() = 0;
};

// Knowledge learning, which takes every followed dictation with the text the user kept, and holds
// its runs back while a dictation is in progress.
class DictationKnowledgeIntake {
public:
    virtual ~DictationKnowledgeIntake() = default;
    virtual void dictated(const DictationRecord& record, const QString& finalText) = 0;
    virtual void dictationStarted() = 0;
    virtual void dictationEnded() = 0;
};

// Where the lessons of a followed dictation go, on the main thread, and only while learning from
// edits is on (asked afresh each time): the learning store, the dictation's history entry, style
// learning and knowledge learning. The app wires style and knowledge learning in when it starts
// them; until then they are skipped.
class CorrectionHandOn {
public:
    CorrectionHandOn(DefaultsStore& defaults, LearningStore& store, HistoryService& history);

    static CorrectionHandOn& shared();
    // The default functions of the shared correction observer.
    static void deliver(const DictationRecord& record, const QString& finalText,
                        const LearningObservation& observation);
    static void report(const DictationRecord& record, DictationFollowing reason);

    void deliverLessons(const DictationRecord& record, const QString& finalText,
                        const LearningObservation& observation) const;
    void reportFollowing(const DictationRecord& record, DictationFollowing reason) const;

    StyleCheckScheduling* styleLearning = nullptr;
    DictationKnowledgeIntake* knowledgeLearning = nullptr;

private:
    DefaultsStore& defaults_;
    LearningStore& store_;
    HistoryService& history_;
};
