#pragma once

#include "Models/LearningSample.h"
#include "Models/StyleGuide.h"
#include "Models/StyleLearningOutcome.h"
#include "Models/StyleLearningRun.h"
#include "Models/StyleTrait.h"
#include "Models/TraitEstimate.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <vector>

// The sentences of a learned style's card on the Style tab: how often each measured habit shows
// and what Tarvik does with it, how the style guide came about, how the last run went and what is
// kept for the kind of field. Pure; relative dates are worded in the user's locale.
namespace StyleScopeCardText {

// "80% of the time · passed to rewriting": the share of texts with the habit, and whether it is
// applied to transcripts, handed to rewriting as a note, or still being learned.
QString habitDescription(StyleTrait trait, const TraitEstimate& estimate);
// "Written by your learning model yesterday. On 4 recent dictations it cut your edits from 12.5
// to 8.0 words per 100.", or "Restored 3 days ago." for a guide brought back from an earlier
// version.
QString guideFooter(const StyleGuide& guide, const QDateTime& now);
// "Your recent edits fit the current guide. Checked 2 hours ago."
QString runDescription(const StyleLearningRun& run, const QDateTime& now);
// The symbol shown beside a run's outcome.
QString icon(StyleLearningOutcome outcome);
// What is kept for the kind of field and how it goes away; nothing when nothing is kept.
std::optional<QString> storageDescription(const std::vector<LearningSample>& samples, qsizetype exampleCount);

}
