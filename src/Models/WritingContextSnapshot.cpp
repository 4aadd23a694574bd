#include "Models/WritingContextSnapshot.h"

#include "Utilities/TextMetrics.h"

#include <QStringList>
#include <algorithm>
#include <numeric>

namespace {

constexpr qsizetype promptBeforeCursor = 240;
constexpr qsizetype promptAfterCursor = 160;
constexpr qsizetype promptNearby = 140;

// Room kept for the section labels and separators.
constexpr qsizetype reservedForLabels = 100;
constexpr qsizetype windowTitleLength = 160;
constexpr qsizetype recipientsLineLength = 240;

struct Section {
    QString label;
    QString text;
    bool keepsEnd;
};

}

bool WritingContextSnapshot::isEmpty() const
{
    return beforeCursor.isEmpty() && afterCursor.isEmpty() && nearbyText.isEmpty();
}

std::optional<QString> WritingContextSnapshot::whisperPrompt() const
{
    QStringList parts {TextMetrics::lastGraphemes(beforeCursor, promptBeforeCursor),
                       TextMetrics::firstGraphemes(afterCursor, promptAfterCursor),
                       TextMetrics::lastGraphemes(nearbyText, promptNearby)};
    parts.removeAll(QString());
    const QString prompt = parts.join(QLatin1Char(' ')).trimmed();
    if (prompt.isEmpty()) {
        return std::nullopt;
    }
    return prompt;
}

QString WritingContextSnapshot::refinementReference(qsizetype maximumCharacters) const
{
    std::vector<Section> sections;
    for (Section section : {Section {QStringLiteral("Before cursor"), beforeCursor, true},
                            Section {QStringLiteral("After cursor"), afterCursor, false},
                            Section {QStringLiteral("Nearby visible text"), nearbyText, true}}) {
        if (!section.text.isEmpty()) {
            sections.push_back(std::move(section));
        }
    }
    if (sections.empty() || maximumCharacters <= reservedForLabels) {
        return {};
    }

    QStringList blocks;
    const QString title = windowTitle.trimmed();
    if (!title.isEmpty()) {
        blocks.append(QStringLiteral("Window: ") + TextMetrics::firstGraphemes(title, windowTitleLength));
    }
    if (const auto line = recipients.line()) {
        blocks.append(TextMetrics::firstGraphemes(*line, recipientsLineLength));
    }
    qsizetype remaining = maximumCharacters - reservedForLabels;
    for (const QString& header : blocks) {
        remaining -= TextMetrics::graphemeCount(header) + 2;
    }

    std::vector<qsizetype> lengths;
    for (const Section& section : sections) {
        lengths.push_back(TextMetrics::graphemeCount(section.text));
    }
    const std::vector<qsizetype> shares = share(remaining, lengths);
    for (std::size_t index = 0; index < sections.size(); ++index) {
        const Section& section = sections[index];
        const QString excerpt = section.keepsEnd ? TextMetrics::lastGraphemes(section.text, shares[index])
                                                 : TextMetrics::firstGraphemes(section.text, shares[index]);
        blocks.append(section.label + QStringLiteral(":\n") + excerpt);
    }
    return blocks.join(QStringLiteral("\n\n"));
}

std::vector<qsizetype> WritingContextSnapshot::share(qsizetype total, const std::vector<qsizetype>& lengths)
{
    std::vector<qsizetype> shares(lengths.size(), 0);
    std::vector<std::size_t> shortestFirst(lengths.size());
    std::iota(shortestFirst.begin(), shortestFirst.end(), std::size_t {0});
    std::stable_sort(shortestFirst.begin(), shortestFirst.end(),
                     [&](std::size_t left, std::size_t right) { return lengths[left] < lengths[right]; });
    qsizetype remainder = std::max<qsizetype>(total, 0);
    auto unvisited = static_cast<qsizetype>(lengths.size());
    for (const std::size_t index : shortestFirst) {
        const qsizetype portion = std::min(remainder / unvisited, lengths[index]);
        shares[index] = portion;
        remainder -= portion;
        --unvisited;
    }
    return shares;
}
