#pragma once

#include "Services/Knowledge/KnowledgeCheck.h"
#include "Services/Knowledge/WrittenMessage.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The lines of the card on how notes are doing, in its two groups: Learning (a run in flight, or
// the last run and the next) and Checking (a consolidation in flight, notes on trial or disputed,
// and the daily check). Work in flight is a busy line, drawn after a spinner.
namespace KnowledgeLearningStatus {

// What knowledge learning has done and is doing, as of `now`.
struct Facts {
    std::optional<QDateTime> lastRun;
    std::optional<QString> summary; // the last run's result or failure
    std::optional<KnowledgeCheck> check; // the last with-and-without-notes check
    std::optional<QString> pending; // the sentence on notes on trial or disputed
    std::vector<WrittenMessage> queue; // the messages waiting for the next run
    bool isLearning = false;
    bool isChecking = false;
    bool isConsolidating = false;
    std::optional<QString> pause; // why a run would wait now
    QDateTime now;
};

struct Line {
    QString text;
    bool busy = false;

    bool operator==(const Line&) const = default;
};

std::vector<Line> learning(const Facts& facts);
std::vector<Line> checking(const Facts& facts);

}
