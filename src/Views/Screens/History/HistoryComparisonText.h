#pragma once

#include "Models/HistoryDiff.h"

#include <QString>
#include <optional>

// The words that go with a comparison of two versions of a dictation.
namespace HistoryComparisonText {

// "No changes", "1 word added, 2 words removed", or, when the texts were too long to align,
// "Too long to compare word by word."
QString summary(const std::optional<HistoryDiff::Comparison>& comparison);

// The comparison read aloud: "Changes from Pasted, the words before it, removed: old, added:
// new, …", each segment trimmed and blank ones left out.
QString spoken(const HistoryDiff::Comparison& comparison, const QString& sourceTitle);

}
