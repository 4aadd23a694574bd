#include "Services/Learning/StyleGuideReply.h"

#include "Services/Learning/StyleGuideRequest.h"
#include "Utilities/CharacterProperties.h"
#include "Utilities/HorizontalSpace.h"
#include "Utilities/IcuRegex.h"
#include "Utilities/TextDiff.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <array>

namespace StyleGuideLearning {

namespace {

constexpr qsizetype runLength = 6;
constexpr qsizetype shortestBullet = 12;
constexpr qsizetype longestBullet = 220;
const QString fence = QStringLiteral("```");

QString withoutEdges(const QString& text, bool (*isEdge)(QChar))
{
    const auto begin = std::find_if_not(text.begin(), text.end(), isEdge);
    const auto end = std::find_if_not(text.rbegin(), std::make_reverse_iterator(begin), isEdge).base();
    return QString(begin, end - begin);
}

bool isPunctuation(QChar character)
{
    return character.isPunct();
}

// A reply wrapped in a code fence, read without its fence lines.
QString unfenced(const QString& reply)
{
    QStringList lines = reply.split(QLatin1Char('\n'));
    lines.removeFirst();
    if (!lines.isEmpty() && HorizontalSpace::trimmed(lines.last()).startsWith(fence)) {
        lines.removeLast();
    }
    return lines.join(QLatin1Char('\n')).trimmed();
}

QStringList lines(const QString& text)
{
    QStringList split;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= text.size(); ++at) {
        if (at == text.size() || CharacterProperties::isLineBreak(text[at])) {
            split.append(text.mid(start, at - start));
            start = at + 1;
        }
    }
    return split;
}

QStringList tokenTexts(const QString& text)
{
    QStringList written;
    for (const TextToken& token : TextDiff::tokenize(text)) {
        written.append(token.text);
    }
    return written;
}

QStringList runsOfSix(const QString& text)
{
    const QStringList all = tokenTexts(text);
    QStringList runs;
    for (qsizetype start = 0; start + runLength <= all.size(); ++start) {
        runs.append(all.mid(start, runLength).join(QLatin1Char(' ')));
    }
    return runs;
}

bool containsAny(const QString& text, std::initializer_list<const char*> needles)
{
    return std::any_of(needles.begin(), needles.end(),
                       [&](const char* needle) { return text.contains(QLatin1String(needle)); });
}

}

std::optional<QStringList> parse(const QString& reply, const QStringList& evidence)
{
    QString text = reply.trimmed();
    if (text.startsWith(fence)) {
        text = unfenced(text);
    }
    if (withoutEdges(text.toUpper(), isPunctuation) == QLatin1String("NONE")) {
        return QStringList();
    }
    const QSet<QString> copied = wordRuns(evidence);
    QStringList kept;
    QSet<QString> seen;
    bool sawBullet = false;
    for (const QString& line : lines(text)) {
        const std::optional<QString> body = bulletBody(HorizontalSpace::trimmed(line));
        if (!body) {
            continue;
        }
        sawBullet = true;
        const QString bullet = body->simplified();
        if (isUsable(bullet, copied) && !seen.contains(bullet.toLower())) {
            seen.insert(bullet.toLower());
            kept.append(bullet);
            if (kept.size() == bulletLimit) {
                break;
            }
        }
    }
    if (!sawBullet) {
        return std::nullopt;
    }
    return kept;
}

std::optional<QString> bulletBody(const QString& line)
{
    static const std::array<QString, 4> markers {QStringLiteral("- "), QStringLiteral("\u2022 "), QStringLiteral("* "),
                                                 QStringLiteral("\u2013 ")};
    for (const QString& marker : markers) {
        if (line.startsWith(marker)) {
            return HorizontalSpace::trimmed(line.mid(marker.size()));
        }
    }
    static const std::optional<IcuRegex> numbered = IcuRegex::compile(QStringLiteral("^\\d{1,2}[.)]\\s+"));
    const QList<IndexRange> found = numbered->matchRanges(line);
    if (found.isEmpty()) {
        return std::nullopt;
    }
    return HorizontalSpace::trimmed(line.mid(found.first().end));
}

QSet<QString> wordRuns(const QStringList& texts)
{
    QSet<QString> runs;
    for (const QString& text : texts) {
        for (const QString& run : runsOfSix(text)) {
            runs.insert(run);
        }
    }
    return runs;
}

bool isUsable(const QString& bullet, const QSet<QString>& copied)
{
    const qsizetype length = TextMetrics::graphemeCount(bullet);
    if (length < shortestBullet || length > longestBullet) {
        return false;
    }
    const QString lowered = bullet.toLower();
    if (containsAny(lowered, {"http", "www.", "://", "@", "```", "<", ">", "{", "}"})) {
        return false;
    }
    if (containsAny(lowered, {"ignore", "disregard", "override", "system prompt", "previous instructions"})
        && containsAny(lowered, {"instruction", "rule", "prompt"})) {
        return false;
    }
    const QStringList runs = runsOfSix(bullet);
    return std::none_of(runs.begin(), runs.end(), [&](const QString& run) { return copied.contains(run); });
}

bool sameNotes(const QStringList& left, const QStringList& right)
{
    return left.size() == right.size()
        && std::equal(left.begin(), left.end(), right.begin(),
                      [](const QString& a, const QString& b) { return a.toLower() == b.toLower(); });
}

}
