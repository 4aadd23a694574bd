#include "Services/Learning/StyleGuideEvaluation.h"

#include "Models/LLMProvider.h"
#include "Models/LearningScope.h"
#include "Utilities/TextDiff.h"

#include <numeric>

namespace StyleGuideLearning {

namespace {

constexpr double edgeOfChange = 0.001;

double mean(const std::vector<double>& scores, qsizetype count)
{
    return std::accumulate(scores.begin(), scores.begin() + count, 0.0) / double(count);
}

QString exampleIdentifiers(const std::vector<StyleExample>& examples)
{
    QStringList identifiers;
    for (const StyleExample& example : examples) {
        identifiers.append(example.id.toString(QUuid::WithoutBraces).toUpper());
    }
    return identifiers.join(QLatin1Char(','));
}

quint64 fnv1a(const QByteArray& bytes)
{
    quint64 hash = 0xcbf29ce484222325ULL;
    for (const char byte : bytes) {
        hash ^= quint64(quint8(byte));
        hash *= 0x100000001b3ULL;
    }
    return hash;
}

}

QString marked(const QString& text)
{
    return text.trimmed().replace(QLatin1Char('\n'), QStringLiteral(" \u00B6 "));
}

std::optional<double> score(const QString& output, const QString& finished)
{
    const std::vector<TextToken> outputWords = TextDiff::tokenize(marked(output));
    const std::vector<TextToken> keptWords = TextDiff::tokenize(marked(finished));
    if (keptWords.empty()) {
        return outputWords.empty() ? 0.0 : 100.0;
    }
    // The alignment gives up beyond this and reports no edits, which would read as a perfect match.
    if (qsizetype(outputWords.size()) > scoredWordLimit || qsizetype(keptWords.size()) > scoredWordLimit) {
        return std::nullopt;
    }
    const qsizetype edits = TextDiff::distance(outputWords, keptWords, true);
    return double(edits) * 100.0 / double(keptWords.size());
}

Comparison compare(const std::vector<double>& before, const std::vector<double>& after)
{
    const qsizetype count = qsizetype(std::min(before.size(), after.size()));
    Comparison comparison;
    if (count == 0) {
        return comparison;
    }
    for (qsizetype index = 0; index < count; ++index) {
        if (after[index] < before[index] - edgeOfChange) {
            ++comparison.improved;
        } else if (after[index] > before[index] + edgeOfChange) {
            ++comparison.worsened;
        }
    }
    comparison.before = mean(before, count);
    comparison.after = mean(after, count);
    comparison.samples = count;
    return comparison;
}

bool accepts(const Comparison& comparison, bool firstGuide)
{
    return comparison.samples >= (firstGuide ? 2 : 3) && comparison.after <= comparison.before - 1
        && comparison.worsened < comparison.improved;
}

QString fingerprint(const LLMPostProcessingConfiguration& configuration, const std::optional<QString>& bundleIdentifier,
                    const QString& language, const RefinementGuidance* guidance)
{
    QStringList parts {
        toRaw(configuration.provider),
        configuration.model,
        configuration.refinementMode == LocalLLMRefinementMode::standard ? QStringLiteral("standard")
                                                                         : QStringLiteral("fast"),
        configuration.prompt(bundleIdentifier),
        LearningScope::normalizedLanguage(language),
    };
    if (guidance) {
        parts << guidance->summary() << guidance->spellings.join(QLatin1Char(','))
              << guidance->knowledge.join(QLatin1Char('\n'))
              << (isCloud(configuration.provider) ? QString() : exampleIdentifiers(guidance->examples));
        if (guidance->measured) {
            parts << *guidance->measured;
        }
    } else {
        parts << QString() << QString() << QString() << QString();
    }
    return QString::number(fnv1a(parts.join(QChar(0x1F)).toUtf8()), 16);
}

}
