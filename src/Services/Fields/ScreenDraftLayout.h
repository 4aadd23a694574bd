#pragma once

#include "Services/Fields/ScreenDraftInsertion.h"
#include "Services/Fields/ScreenDraftPosition.h"
#include "Services/Fields/ScreenText.h"

#include <optional>
#include <vector>

// The lines recognised on an editor's canvas in reading order, grouped into passages: runs of
// lines that stand one below the other as one block. Places in it are where a draft may go.
class ScreenDraftLayout {
public:
    using Passage = std::vector<qsizetype>;

    // Lines in any order; empty ones are dropped.
    explicit ScreenDraftLayout(std::vector<ScreenText::Line> lines = {});

    const std::vector<ScreenText::Line>& lines() const { return lines_; }
    // Indexes into the lines, each passage in reading order; every line is in one passage.
    const std::vector<Passage>& passages() const { return passages_; }

    // The end of the one unfinished line of at least three words, else of the last such line,
    // else of the last line; nothing without lines.
    std::optional<ScreenDraftPosition> preferred() const;
    // A line step lands at the end of the new line; a character step stays on the line. Always
    // a place inside the layout when it has lines.
    ScreenDraftPosition moving(const ScreenDraftPosition& position, qsizetype lineStep, qsizetype characterStep) const;
    // The passage's text before and after the place, its lines joined by spaces.
    std::optional<ScreenDraftInsertion> insertion(const ScreenDraftPosition& position) const;

    bool operator==(const ScreenDraftLayout&) const = default;

private:
    std::vector<ScreenText::Line> lines_;
    std::vector<Passage> passages_;
};
