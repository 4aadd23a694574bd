#pragma once

#include "Models/InterfaceSurface.h"
#include "Models/LearningSample.h"
#include "Models/LocalLLMGenerationSettings.h"
#include "Models/LocalLLMRefinementMode.h"
#include "Models/SampleContext.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

// The request that asks a language model to revise a style guide: its system prompt, its
// generation settings and its JSON user message of kept dictations. Lengths and cuts count
// user-perceived characters. Pure functions, any thread.
namespace StyleGuideLearning {

// The most bullets a guide may have.
inline constexpr qsizetype bulletLimit = 8;
// The fewest examples a style guide is learnt from.
inline constexpr qsizetype shownMinimum = 3;

QString instructions(InterfaceSurface surface);

// Low temperature, no look-ups; the mode sets the context, output and reasoning limits.
LocalLLMGenerationSettings generationSettings(LocalLLMRefinementMode mode, const QString& keepAlive);

// The window title and the text around the cursor as labelled lines, each part cut to `limit`
// characters on the side away from the cursor; nothing when every part is blank.
std::optional<QString> contextText(const SampleContext& context, qsizetype limit);

// The user message: the current guide and as many examples, own ones first, as fit `budget`
// characters (a fixed 64 a part for the JSON around it). A sample too large is skipped and a
// later one may still fit. Nothing when fewer than 3 fit or none of them is the scope's own.
std::optional<QString> input(const QStringList& guide, const std::vector<LearningSample>& training,
                             const std::vector<LearningSample>& borrowed, bool includesContext, qsizetype budget,
                             qsizetype contextLimit);

}
