#include "Views/Screens/Knowledge/KnowledgeLearningStatus.h"

#include "Views/Screens/Knowledge/KnowledgeOverviewText.h"

namespace KnowledgeLearningStatus {

std::vector<Line> learning(const Facts& facts)
{
    if (facts.isLearning) {
        return {{QStringLiteral("Writing notes from what you finished\u2026"), true}};
    }
    std::vector<Line> lines;
    if (facts.lastRun && facts.summary) {
        lines.push_back({KnowledgeOverviewText::lastLearning(*facts.lastRun, *facts.summary, facts.now)});
    }
    lines.push_back({KnowledgeOverviewText::nextRun(facts.queue, facts.now, facts.pause)});
    return lines;
}

std::vector<Line> checking(const Facts& facts)
{
    std::vector<Line> lines;
    if (facts.isConsolidating) {
        lines.push_back({QStringLiteral("Going over notes that messages disagree with\u2026"), true});
    }
    if (facts.pending) {
        lines.push_back({*facts.pending});
    }
    if (facts.isChecking) {
        lines.push_back({QStringLiteral("Checking notes against your recent dictations\u2026"), true});
    } else if (facts.check) {
        lines.push_back({KnowledgeOverviewText::check(*facts.check, facts.now)});
    } else {
        lines.push_back({QStringLiteral("Separately, about once a day, Tarvik checks that notes make rewriting "
                                        "better, and sets aside any note that makes it worse.")});
    }
    return lines;
}

}
