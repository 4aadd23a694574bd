#include "Services/Fields/ScreenDraftLayout.h"

#include "Services/Companion/WrittenText.h"
#include "Services/Fields/ReadingOrder.h"
#include "Utilities/TextMetrics.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace {

constexpr qsizetype shortestProposedLine = 3;
constexpr qreal largestGap = 0.9;
constexpr qreal largestOverlap = 0.15;
constexpr qreal largestIndentInLineHeights = 2;
constexpr qreal largestIndent = 12;

// The lower line continues the block of the upper one: close below it and starting near it.
bool continues(const QRectF& upper, const QRectF& lower)
{
    const qreal height = std::max(upper.height(), lower.height());
    if (height <= 0) {
        return false;
    }
    const qreal gap = lower.top() - upper.bottom();
    return gap >= -largestOverlap * height && gap <= largestGap * height
        && std::abs(lower.left() - upper.left()) <= std::max(largestIndentInLineHeights * height, largestIndent);
}

bool isOpen(const QString& text)
{
    static const QStringList closing {".", "!", "?", QStringLiteral("\u2026"), ":"};
    return !text.isEmpty() && !closing.contains(TextMetrics::lastGraphemes(text, 1));
}

}

ScreenDraftLayout::ScreenDraftLayout(std::vector<ScreenText::Line> lines)
{
    std::erase_if(lines, [](const ScreenText::Line& line) { return line.text.isEmpty(); });
    lines_ = ReadingOrder::sorted(std::move(lines), [](const ScreenText::Line& line) { return line.frame; });
    for (qsizetype index = 0; index < qsizetype(lines_.size()); ++index) {
        const QRectF& frame = lines_.at(index).frame;
        std::vector<Passage*> candidates;
        for (Passage& passage : passages_) {
            if (continues(lines_.at(passage.back()).frame, frame)) {
                candidates.push_back(&passage);
            }
        }
        // A line that could continue two columns belongs to neither.
        if (candidates.size() == 1) {
            candidates.front()->push_back(index);
        } else {
            passages_.push_back({index});
        }
    }
}

std::optional<ScreenDraftPosition> ScreenDraftLayout::preferred() const
{
    if (lines_.empty()) {
        return std::nullopt;
    }
    std::vector<qsizetype> longLines;
    std::vector<qsizetype> open;
    for (qsizetype index = 0; index < qsizetype(lines_.size()); ++index) {
        if (WrittenText::wordCount(lines_.at(index).text) >= shortestProposedLine) {
            longLines.push_back(index);
            if (isOpen(lines_.at(index).text)) {
                open.push_back(index);
            }
        }
    }
    const qsizetype chosen = open.size() == 1 ? open.front()
        : !longLines.empty()                  ? longLines.back()
                                              : qsizetype(lines_.size()) - 1;
    return ScreenDraftPosition {chosen, TextMetrics::graphemeCount(lines_.at(chosen).text)};
}

ScreenDraftPosition ScreenDraftLayout::moving(const ScreenDraftPosition& position, qsizetype lineStep,
                                              qsizetype characterStep) const
{
    if (lines_.empty()) {
        return position;
    }
    const qsizetype line = std::clamp(position.line + lineStep, qsizetype(0), qsizetype(lines_.size()) - 1);
    const qsizetype length = TextMetrics::graphemeCount(lines_.at(line).text);
    const qsizetype character = lineStep != 0 ? length : position.character + characterStep;
    return ScreenDraftPosition {line, std::clamp(character, qsizetype(0), length)};
}

std::optional<ScreenDraftInsertion> ScreenDraftLayout::insertion(const ScreenDraftPosition& position) const
{
    if (position.line < 0 || position.line >= qsizetype(lines_.size())) {
        return std::nullopt;
    }
    const QString& text = lines_.at(position.line).text;
    if (position.character < 0 || position.character > TextMetrics::graphemeCount(text)) {
        return std::nullopt;
    }
    const auto passage = std::ranges::find_if(
        passages_, [&](const Passage& lines) { return std::ranges::find(lines, position.line) != lines.end(); });
    if (passage == passages_.end()) {
        return std::nullopt;
    }
    const auto place = std::ranges::find(*passage, position.line);
    const QString head = TextMetrics::firstGraphemes(text, position.character);
    QStringList before;
    for (auto line = passage->begin(); line != place; ++line) {
        before.append(lines_.at(*line).text);
    }
    before.append(head);
    QStringList after {text.mid(head.size())};
    for (auto line = place + 1; line != passage->end(); ++line) {
        after.append(lines_.at(*line).text);
    }
    return ScreenDraftInsertion {before.join(QLatin1Char(' ')), after.join(QLatin1Char(' ')),
                                 ScreenDraftInsertion::Source::confirmedScreen};
}
