#include "Services/Learning/RefinementGuidance.h"

#include "Services/Learning/LearnedStyle.h"
#include "Utilities/TextDiff.h"
#include "Utilities/TextMetrics.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr double noteEvidence = 3;
constexpr double noteProbability = 0.75;
// Rewrite outcomes needed before the writer counts as one who undoes them, and the share undone.
constexpr double undoneEvidence = 4;
constexpr double undoneShare = 0.6;

struct TraitNotes {
    StyleTrait trait;
    const char* yes;
    const char* no;
};

constexpr TraitNotes traitNotes[] = {
    {StyleTrait::finalPeriod, "End the text with a full stop.", "Leave out the full stop at the very end."},
    {StyleTrait::initialCapital, nullptr, "Start with a lowercase letter unless the first word is a name."},
    {StyleTrait::paragraphBreaks, "Split longer text into short paragraphs.",
     "Keep longer text in a single paragraph."},
    {StyleTrait::bulletLists, "Write lists as bullet points that start with \"- \".",
     "Write lists as running sentences, not bullet points."},
};

struct Words {
    QSet<QString> distinct;
    qsizetype count = 0;
};

Words words(const QString& text)
{
    Words result;
    for (const TextToken& token : TextDiff::tokenize(text)) {
        ++result.count;
        if (TextMetrics::graphemeCount(token.key) > 2) {
            result.distinct.insert(token.key);
        }
    }
    return result;
}

double likeness(const Words& dictation, const Words& example)
{
    const qsizetype shared = QSet<QString>(dictation.distinct).intersect(example.distinct).size();
    const qsizetype all = QSet<QString>(dictation.distinct).unite(example.distinct).size();
    const double overlap = all == 0 ? 0 : 0.75 * double(shared) / double(all);
    const qsizetype larger = std::max(dictation.count, example.count);
    const double length = larger == 0 ? 0 : 0.25 * double(std::min(dictation.count, example.count)) / double(larger);
    return overlap + length;
}

}

QStringList RefinementGuidance::styleNotes() const
{
    QStringList unique;
    QSet<QString> seen;
    for (const QStringList* source : {&guide, &notes}) {
        for (const QString& note : *source) {
            if (!seen.contains(note.toLower())) {
                seen.insert(note.toLower());
                unique.append(note);
            }
        }
    }
    return unique;
}

QString RefinementGuidance::summary() const
{
    QStringList lines;
    for (const QString& note : styleNotes()) {
        lines.append(QStringLiteral("- ") + note);
    }
    return lines.join(QLatin1Char('\n'));
}

bool RefinementGuidance::isEmpty() const
{
    return styleNotes().isEmpty() && spellings.isEmpty() && examples.empty() && knowledge.isEmpty() && !measured;
}

QString RefinementGuidance::promptSection(bool includeExamples, bool includeKnowledge) const
{
    QStringList parts;
    if (const QString notesSummary = summary(); !notesSummary.isEmpty()) {
        parts.append(QStringLiteral("Learned from how this writer finishes text in ") + promptDescription(surface)
                     + QStringLiteral(":\n") + notesSummary);
    }
    if (measured) {
        parts.append(QStringLiteral("Counted from what this writer actually sent here. Where it disagrees with the "
                                    "notes above or below on the same point, follow it. Apply it only to the form "
                                    "of what was dictated, and never add a greeting or sign-off that was not said:\n")
                     + *measured);
    }
    if (!spellings.isEmpty()) {
        parts.append(QStringLiteral("Preferred spellings, use them only where the dictation already refers to them: ")
                     + spellings.join(QStringLiteral(", ")) + QLatin1Char('.'));
    }
    if (includeKnowledge && !knowledge.isEmpty() && knowledgeSection) {
        if (const QString section = knowledgeSection(knowledge); !section.isEmpty()) {
            parts.append(section);
        }
    }
    if (includeExamples && !examples.empty()) {
        QStringList shown;
        for (const StyleExample& example : examples) {
            shown.append(QStringLiteral("Dictated: ") + example.dictated + QStringLiteral("\nFinished: ")
                         + example.finished);
        }
        parts.append(QStringLiteral("Earlier dictations and how the writer finished them. Match the style only; "
                                    "never reuse their content:\n")
                     + shown.join(QStringLiteral("\n\n")));
    }
    if (parts.isEmpty()) {
        return {};
    }
    parts.prepend(QStringLiteral("Tarvik learned the following from this writer's own writing and edits. Where it "
                                 "conflicts with the instructions above, follow the instructions above."));
    return parts.join(QStringLiteral("\n\n"));
}

QStringList RefinementGuidance::profileNotes(const std::optional<StyleProfile>& profile)
{
    QStringList result;
    if (!profile) {
        return result;
    }
    for (const TraitNotes& note : traitNotes) {
        switch (LearnedStyle::settled(profile->estimate(note.trait), noteEvidence, noteProbability)) {
        case LearnedStyle::Settled::yes:
            if (note.yes) {
                result.append(QString::fromUtf8(note.yes));
            }
            break;
        case LearnedStyle::Settled::no: result.append(QString::fromUtf8(note.no)); break;
        case LearnedStyle::Settled::notSettled: break;
        }
    }
    const double outcomes = profile->refinementKept + profile->refinementUndone;
    if (outcomes >= undoneEvidence && profile->refinementUndone / outcomes >= undoneShare) {
        result.append(
            QStringLiteral("This writer often undoes edits here. Fix only clear errors and keep their wording."));
    }
    return result;
}

std::vector<StyleExample> RefinementGuidance::examplesLike(std::vector<StyleExample> examples,
                                                           const std::optional<QString>& dictation, qsizetype limit)
{
    std::stable_sort(examples.begin(), examples.end(),
                     [](const StyleExample& left, const StyleExample& right) { return left.date > right.date; });
    if (dictation && !dictation->isEmpty()) {
        const Words dictated = words(*dictation);
        std::vector<std::pair<double, StyleExample>> scored;
        for (StyleExample& example : examples) {
            scored.emplace_back(likeness(dictated, words(example.dictated)), std::move(example));
        }
        // Newest first already, so equal scores keep the newer example ahead.
        std::stable_sort(scored.begin(), scored.end(),
                         [](const auto& left, const auto& right) { return left.first > right.first; });
        examples.clear();
        for (auto& scoredExample : scored) {
            examples.push_back(std::move(scoredExample.second));
        }
    }
    const auto kept = std::min<std::size_t>(examples.size(), std::size_t(std::max<qsizetype>(limit, 0)));
    examples.erase(examples.begin() + std::ptrdiff_t(kept), examples.end());
    return examples;
}

bool RefinementGuidance::operator==(const RefinementGuidance& other) const
{
    return surface == other.surface && notes == other.notes && spellings == other.spellings
        && examples == other.examples && guide == other.guide && knowledge == other.knowledge
        && knowledgeIDs == other.knowledgeIDs && measured == other.measured;
}
