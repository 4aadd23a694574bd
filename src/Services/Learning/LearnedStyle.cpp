#include "Services/Learning/LearnedStyle.h"

#include "Services/Learning/StyleMeasuring.h"
#include "Utilities/CharacterProperties.h"
#include "Utilities/TextDiff.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace LearnedStyle {

namespace {

constexpr double appliedEvidence = 4;
constexpr double appliedProbability = 0.85;

bool containsAny(const QString& text, QStringView characters)
{
    return std::any_of(characters.begin(), characters.end(), [&](QChar character) { return text.contains(character); });
}

Styled unchanged(const QString& text)
{
    return {text, {}};
}

}

Settled settled(const std::optional<TraitEstimate>& estimate, double minimumEvidence, double threshold)
{
    if (!estimate || estimate->evidence() < minimumEvidence) {
        return Settled::notSettled;
    }
    const double probability = estimate->probability();
    if (probability >= threshold) {
        return Settled::yes;
    }
    if (probability <= 1 - threshold) {
        return Settled::no;
    }
    return Settled::notSettled;
}

Styled apply(const QString& text, const std::function<Settled(StyleTrait)>& settledHabit)
{
    QString styled = text.trimmed();
    if (styled.isEmpty()) {
        return unchanged(text);
    }
    const std::vector<TextToken> words = TextDiff::tokenize(styled);
    QStringList changes;

    switch (settledHabit(StyleTrait::finalPeriod)) {
    case Settled::yes: {
        const QString last = TextMetrics::lastGraphemes(styled, 1);
        if (words.size() >= 3 && (CharacterProperties::isLetter(last) || CharacterProperties::isNumber(last))
            && !containsAny(words.back().bareText(), u"@/")) {
            styled += QLatin1Char('.');
            changes.append(QStringLiteral("Added a full stop at the end"));
        }
        break;
    }
    case Settled::no:
        if (words.size() >= 2 && styled.endsWith(QLatin1Char('.')) && !styled.endsWith(QLatin1String(".."))
            && !words.back().bareText().contains(QLatin1Char('.'))) {
            styled.chop(1);
            changes.append(QStringLiteral("Removed the full stop at the end"));
        }
        break;
    case Settled::notSettled: break;
    }

    if (settledHabit(StyleTrait::initialCapital) == Settled::yes) {
        const QString first = TextMetrics::firstGraphemes(styled, 1);
        if (CharacterProperties::isLowercase(first) && CharacterProperties::isLetter(first)
            && !containsAny(words.front().bareText(), u"/@.")) {
            styled.replace(0, first.size(), first.toUpper());
            changes.append(QStringLiteral("Capitalized the first letter"));
        }
    }

    if (changes.isEmpty()) {
        return unchanged(text);
    }
    return {styled, changes};
}

Styled apply(const QString& text, const std::optional<StyleProfile>& profile)
{
    return LearnedStyle::apply(text, [&](StyleTrait trait) {
        return profile ? settled(profile->estimate(trait), appliedEvidence, appliedProbability) : Settled::notSettled;
    });
}

Styled apply(const QString& text, const LearningState& state, const LearningScope& scope,
             const std::optional<StylePerson>& person, const QDateTime& now, const StyleMeasuring* measuring)
{
    const MeasuredStyle& measured = state.measured;
    if (measured.isEmpty() && !measured.cleared) {
        return LearnedStyle::apply(text, state.profile(scope));
    }
    if (!measuring) {
        return unchanged(text);
    }
    const QString language =
        measuring->language(text, measuring->languageHints(scope.language)).value_or(scope.language);
    return LearnedStyle::apply(text, [&](StyleTrait trait) {
        const std::optional<ResolvedTrait> resolved =
            measuring->resolve(measuredTrait(trait), language, scope.surface, person, measured, now);
        if (!resolved || resolved->evidence < appliedEvidence || resolved->probability < appliedProbability) {
            return Settled::notSettled;
        }
        return resolved->value == QLatin1String("yes") ? Settled::yes : Settled::no;
    });
}

}
