#include "Services/Companion/WrittenText.h"

#include "Utilities/TextMetrics.h"

#include <QStringList>
#include <algorithm>
#include <set>
#include <vector>

namespace {

bool isWordUnit(const QString& text, qsizetype position)
{
    const QChar unit = text.at(position);
    return !unit.isSurrogate() && (unit.isLetterOrNumber() || unit.isMark());
}

}

qsizetype WrittenText::wordCount(const QString& text)
{
    qsizetype words = 0;
    bool inWord = false;
    for (const QChar character : text) {
        const bool isSpace = character.isSpace();
        if (!isSpace && !inWord) {
            ++words;
        }
        inWord = !isSpace;
    }
    return words;
}

qsizetype WrittenText::letterOrNumberCount(const QString& text)
{
    const QList<uint> codePoints = text.toUcs4();
    return std::count_if(codePoints.begin(), codePoints.end(),
                         [](uint codePoint) { return QChar::isLetterOrNumber(static_cast<char32_t>(codePoint)); });
}

QString WrittenText::added(const QString& old, const QString& current)
{
    if (current.isEmpty()) {
        return {};
    }
    std::vector<std::pair<qsizetype, qsizetype>> ranges;
    qsizetype j = 0;
    qsizetype i = 0;
    while (true) {
        while (j < old.size() && i < current.size() && old.at(j) == current.at(i)) {
            ++j;
            ++i;
        }
        if (i == current.size()) {
            break;
        }
        if (j == old.size()) {
            ranges.emplace_back(i, current.size());
            break;
        }
        const auto found = resynchronize(old, j, current, i);
        if (!found) {
            const QStringView restOld = QStringView(old).mid(j);
            const QStringView restNew = QStringView(current).mid(i);
            if (restOld.endsWith(restNew)) {
                break;
            }
            if (restOld.size() < restNew.size() && QStringView(current).endsWith(restOld)) {
                ranges.emplace_back(i, i + restNew.size() - restOld.size());
            } else {
                ranges.emplace_back(i, current.size());
            }
            break;
        }
        const auto [p, q] = *found;
        if (q > i) {
            ranges.emplace_back(i, q);
        }
        i = q;
        j = p;
        if (ranges.size() == mostAddedPassages) {
            break;
        }
    }

    QStringList passages;
    const std::vector<qsizetype> characterEnds =
        ranges.empty() ? std::vector<qsizetype>() : TextMetrics::graphemeEnds(current);
    for (const auto& range : ranges) {
        const auto [start, end] = expandToWords(range, current, characterEnds);
        const QString passage = current.mid(start, end - start).trimmed();
        if (!passage.isEmpty() && !passages.contains(passage)) {
            passages.append(passage);
        }
    }
    return TextMetrics::firstGraphemes(passages.join(QStringLiteral("\n\n")), longestResult);
}

std::optional<std::pair<qsizetype, qsizetype>> WrittenText::resynchronize(const QString& old, qsizetype oldStart,
                                                                          const QString& current, qsizetype newStart)
{
    std::set<qsizetype> tried;
    for (const qsizetype offset : resyncOffsets) {
        qsizetype start = oldStart + offset;
        if (start + resyncPieceLength > old.size()) {
            start = std::max(old.size() - resyncPieceLength, oldStart);
        }
        if (!tried.insert(start).second) {
            continue;
        }
        const qsizetype length = std::min(resyncPieceLength, old.size() - start);
        if (length < shortestResyncPiece) {
            continue;
        }
        const QString piece = old.mid(start, length);
        if (letterOrNumberCount(piece) <= 3) {
            continue;
        }
        const qsizetype hit = current.indexOf(piece, newStart);
        if (hit >= 0) {
            return std::make_pair(start, hit);
        }
    }
    return std::nullopt;
}

std::pair<qsizetype, qsizetype> WrittenText::expandToWords(std::pair<qsizetype, qsizetype> range, const QString& text,
                                                           const std::vector<qsizetype>& characterEnds)
{
    auto [start, end] = range;
    while (start > 0 && start < text.size() && isWordUnit(text, start - 1) && isWordUnit(text, start)) {
        --start;
    }
    while (end < text.size() && end > 0 && isWordUnit(text, end) && isWordUnit(text, end - 1)) {
        ++end;
    }
    // The character boundaries at or before the start and at or after the end.
    const auto after = std::upper_bound(characterEnds.begin(), characterEnds.end(), start);
    start = after == characterEnds.begin() ? 0 : *std::prev(after);
    end = *std::lower_bound(characterEnds.begin(), characterEnds.end(), end);
    return {start, end};
}
