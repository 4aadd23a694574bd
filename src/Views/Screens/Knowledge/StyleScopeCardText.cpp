#include "Views/Screens/Knowledge/StyleScopeCardText.h"

#include "Services/Learning/LearnedStyle.h"
#include "Utilities/RelativeDateText.h"

#include <QStringList>
#include <algorithm>
#include <cmath>

namespace StyleScopeCardText {

namespace {

// The thresholds at which learned style is applied to transcripts, and at which a habit becomes a
// note for rewriting.
constexpr double appliedEvidence = 4;
constexpr double appliedProbability = 0.85;
constexpr double guidedEvidence = 3;
constexpr double guidedProbability = 0.75;

QString relative(const QDateTime& date, const QDateTime& now)
{
    return RelativeDateText::text(date, now, RelativeDateText::Style::namedFull);
}

QString habitState(StyleTrait trait, LearnedStyle::Settled applied, LearnedStyle::Settled guided)
{
    using LearnedStyle::Settled;
    if ((trait == StyleTrait::finalPeriod && applied != Settled::notSettled)
        || (trait == StyleTrait::initialCapital && applied == Settled::yes)) {
        return QStringLiteral("applied automatically");
    }
    // Rewriting gets no note for a capital first letter that is there anyway.
    if (guided == Settled::notSettled || (trait == StyleTrait::initialCapital && guided == Settled::yes)) {
        return QStringLiteral("still learning");
    }
    return QStringLiteral("passed to rewriting");
}

}

QString habitDescription(StyleTrait trait, const TraitEstimate& estimate)
{
    // std::round takes halves away from zero: 12.5 % reads 13 %.
    const auto percent = static_cast<qint64>(std::round(estimate.probability() * 100));
    const LearnedStyle::Settled applied = LearnedStyle::settled(estimate, appliedEvidence, appliedProbability);
    const LearnedStyle::Settled guided = LearnedStyle::settled(estimate, guidedEvidence, guidedProbability);
    return QStringLiteral("%1% of the time \u00B7 ").arg(percent) + habitState(trait, applied, guided);
}

QString guideFooter(const StyleGuide& guide, const QDateTime& now)
{
    const QString when = relative(guide.updatedAt, now);
    if (!guide.check) {
        return QStringLiteral("Restored ") + when + QLatin1Char('.');
    }
    return QStringLiteral("Written by your learning model %1. On %2 recent dictations it cut your edits from %3 to %4 "
                          "words per 100.")
        .arg(when)
        .arg(guide.check->samples)
        .arg(guide.check->before, 0, 'f', 1)
        .arg(guide.check->after, 0, 'f', 1);
}

QString runDescription(const StyleLearningRun& run, const QDateTime& now)
{
    return run.detail + QStringLiteral(" Checked ") + relative(run.date, now) + QLatin1Char('.');
}

QString icon(StyleLearningOutcome outcome)
{
    switch (outcome) {
    case StyleLearningOutcome::updated: return QStringLiteral("checkmark.circle");
    case StyleLearningOutcome::rejected: return QStringLiteral("arrow.uturn.backward.circle");
    case StyleLearningOutcome::unchanged: return QStringLiteral("equal.circle");
    case StyleLearningOutcome::failed: return QStringLiteral("exclamationmark.circle");
    }
    Q_UNREACHABLE();
}

std::optional<QString> storageDescription(const std::vector<LearningSample>& samples, qsizetype exampleCount)
{
    QStringList sentences;
    if (!samples.empty()) {
        const auto kept = qsizetype(samples.size());
        const auto waiting = std::count_if(samples.begin(), samples.end(),
                                           [](const LearningSample& sample) { return !sample.learnedAt; });
        QString sentence = QStringLiteral("%1 finished dictation%2 kept for learning")
                               .arg(kept)
                               .arg(kept == 1 ? QString() : QStringLiteral("s"));
        if (waiting > 0) {
            sentence += QStringLiteral(", %1 not yet learned from").arg(waiting);
        }
        sentences.append(sentence + QLatin1Char('.'));
        const auto withContext = std::count_if(samples.begin(), samples.end(),
                                               [](const LearningSample& sample) { return sample.context.has_value(); });
        if (withContext > 0) {
            sentences.append(
                QStringLiteral("%1 include%2 text near the cursor, deleted once learned from or after 14 days.")
                    .arg(withContext)
                    .arg(withContext == 1 ? QStringLiteral("s") : QString()));
        }
    }
    if (exampleCount > 0) {
        sentences.append(QStringLiteral("%1 short example%2 kept for local rewriting.")
                             .arg(exampleCount)
                             .arg(exampleCount == 1 ? QString() : QStringLiteral("s")));
    }
    if (sentences.isEmpty()) {
        return std::nullopt;
    }
    sentences.append(QStringLiteral("Deleting a dictation in History removes what was kept from it."));
    return sentences.join(QLatin1Char(' '));
}

}
