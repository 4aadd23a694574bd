#include "Services/Learning/LearningAnalyzer.h"

#include "Services/Learning/LearningPolicy.h"
#include "Services/Learning/PhoneticSimilarity.h"
#include "Utilities/CharacterProperties.h"
#include "Utilities/IcuRegex.h"
#include "Utilities/TextDiff.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <array>
#include <set>

namespace LearningAnalyzer {

namespace {

using Tokens = std::vector<TextToken>;
using Kind = TextDiff::Operation::Kind;

// Edits of more words than this on either side are a rephrasing, not a misheard word.
constexpr qsizetype phraseWordLimit = 3;
// Insertions and removals up to this many words count as style edits.
constexpr qsizetype styleEditWordLimit = 2;
constexpr double soundAlikeThreshold = 0.55;
// Words the recogniser was unsure of are more likely misheard, so less likeness is asked.
constexpr double unsureSoundAlikeThreshold = 0.4;
constexpr double keptRewriteSoundAlikeThreshold = 0.6;

Tokens slice(const Tokens& tokens, IndexRange range)
{
    return Tokens(tokens.begin() + range.start, tokens.begin() + range.end);
}

QStringList keysOf(const Tokens& tokens)
{
    QStringList keys;
    for (const TextToken& token : tokens) {
        keys.append(token.key);
    }
    return keys;
}

QString joinedKeys(const Tokens& tokens)
{
    return keysOf(tokens).join(QLatin1Char(' '));
}

bool sameKeys(const Tokens& first, const Tokens& second)
{
    return std::equal(
        first.begin(), first.end(), second.begin(), second.end(),
        [](const TextToken& left, const TextToken& right) { return TextDiff::same(left.key, right.key); });
}

// Every place, overlapping ones included, where the needle's keys occur in the haystack.
std::vector<IndexRange> occurrences(const Tokens& needle, const Tokens& haystack)
{
    std::vector<IndexRange> found;
    if (needle.empty() || needle.size() > haystack.size()) {
        return found;
    }
    const auto length = static_cast<qsizetype>(needle.size());
    for (qsizetype start = 0; start + length <= static_cast<qsizetype>(haystack.size()); ++start) {
        const bool matches = std::equal(
            needle.begin(), needle.end(), haystack.begin() + start,
            [](const TextToken& wanted, const TextToken& word) { return TextDiff::same(wanted.key, word.key); });
        if (matches) {
            found.push_back({start, start + length});
        }
    }
    return found;
}

// For each pasted word, the index of the applied correction that wrote it; the first correction
// wins where written forms overlap.
std::vector<std::optional<qsizetype>> learnedCorrectionSources(const QList<AppliedCorrection>& applied,
                                                               const Tokens& pasted)
{
    std::vector<std::optional<qsizetype>> sources(pasted.size());
    for (qsizetype index = 0; index < applied.size(); ++index) {
        for (const IndexRange range : occurrences(TextDiff::tokenize(applied.at(index).written), pasted)) {
            for (qsizetype word = range.start; word < range.end; ++word) {
                if (!sources[word]) {
                    sources[word] = index;
                }
            }
        }
    }
    return sources;
}

bool isSentenceEnd(const QString& lastCharacter)
{
    return lastCharacter == u"." || lastCharacter == u"!" || lastCharacter == u"?" || lastCharacter == u":";
}

bool isBullet(const QString& word)
{
    static const std::array<QString, 5> bullets {
        QStringLiteral("-"),      QStringLiteral("\u2022"), QStringLiteral("*"),
        QStringLiteral("\u2013"), QStringLiteral("\u2014"),
    };
    return std::find(bullets.begin(), bullets.end(), word) != bullets.end();
}

bool isListNumber(const QString& word)
{
    static const std::optional<IcuRegex> listNumber = IcuRegex::compile(QStringLiteral("^\\d{1,2}[.)]$"));
    return listNumber && listNumber->findsMatch(word);
}

// Whether a capital on this word is owed to its place rather than to the word: the start of the
// text, of a sentence, of a line or of a list item.
bool startsSentence(const Tokens& tokens, qsizetype index, const QString& text)
{
    if (index <= 0 || index >= static_cast<qsizetype>(tokens.size())) {
        return true;
    }
    const TextToken& previous = tokens[index - 1];
    if (isSentenceEnd(TextMetrics::lastGraphemes(previous.text, 1))) {
        return true;
    }
    const qsizetype gapStart = previous.range.end;
    const QString gap = text.mid(gapStart, tokens[index].range.start - gapStart);
    if (std::any_of(gap.begin(), gap.end(), CharacterProperties::isLineBreak)) {
        return true;
    }
    return isBullet(previous.text) || isListNumber(previous.text);
}

// The words as written, without the punctuation around the phrase ("New York," gives "New York").
QString phraseText(const Tokens& tokens)
{
    QStringList texts;
    for (const TextToken& token : tokens) {
        texts.append(token.text);
    }
    const QString joined = texts.join(QLatin1Char(' '));
    const QString trimmed = TextDiff::trimmedByEdgeCharacters(joined);
    return trimmed.isEmpty() ? joined : trimmed;
}

bool hasUppercase(const QString& text)
{
    return text != text.toLower();
}

// Both sides of the pasted and final comparison and what is known about each pasted word.
struct Comparison {
    const DictationRecord& record;
    const QString& finalText;
    Tokens pasted;
    Tokens final;
    Tokens transcript {};
    std::vector<TextDiff::Operation> pastedToFinal {};
    std::vector<TextDiff::Operation> transcriptToPasted {};
    // The final word each pasted word was kept as, when it was.
    std::vector<std::optional<qsizetype>> keptAs {};
    // The transcript word a rewritten pasted word came from.
    std::vector<std::optional<qsizetype>> transcriptSource {};
    // The rewrite replaced or inserted the pasted word.
    std::vector<bool> modelChanged {};
    std::vector<std::optional<qsizetype>> learnedSource {};
};

void addCandidate(LearningObservation& observation, const QString& heard, const QString& written, LearningOrigin origin)
{
    observation.corrections.append({heard, written, origin});
}

void examineKeptWords(const Comparison& comparison, LearningObservation& observation, std::set<qsizetype>& touched)
{
    for (const TextDiff::Operation& operation : comparison.pastedToFinal) {
        if (operation.kind != Kind::equal) {
            continue;
        }
        const TextToken& pastedWord = comparison.pasted[operation.first];
        const TextToken& finalWord = comparison.final[operation.second];
        if (TextDiff::same(pastedWord.text, finalWord.text)) {
            continue;
        }
        const QString written = finalWord.bareText();
        if (TextDiff::same(pastedWord.bareText(), written)) {
            // The last word's ending is the final full stop habit, which the habits count.
            if (operation.second != static_cast<qsizetype>(comparison.final.size()) - 1) {
                observation.styleEdits += 1;
            }
            continue;
        }
        const bool atSentenceStart = startsSentence(comparison.final, operation.second, comparison.finalText);
        const std::optional<qsizetype> learned = comparison.learnedSource[operation.first];
        if (learned && !atSentenceStart) {
            touched.insert(*learned);
            observation.styleEdits += 1;
        } else if (atSentenceStart || !hasUppercase(written)) {
            observation.styleEdits += 1;
        } else if (LearningPolicy::isLearnable(pastedWord.key, written)) {
            addCandidate(observation, pastedWord.key, written, LearningOrigin::yourEdit);
            observation.recognitionEdits += 1;
        } else {
            observation.styleEdits += 1;
        }
    }
}

// The words the user's replacement stands for, or none when the span teaches nothing.
std::optional<Tokens> heardWords(const Comparison& comparison, IndexRange pastedRange, const Tokens& replacement,
                                 LearningObservation& observation)
{
    const Tokens replaced = slice(comparison.pasted, pastedRange);
    std::set<qsizetype> learnedSources;
    bool someWithoutLearnedSource = false;
    bool someModelChanged = false;
    std::optional<qsizetype> firstSource;
    std::optional<qsizetype> lastSource;
    for (qsizetype word = pastedRange.start; word < pastedRange.end; ++word) {
        if (const auto learned = comparison.learnedSource[word]) {
            learnedSources.insert(*learned);
        } else {
            someWithoutLearnedSource = true;
        }
        someModelChanged = someModelChanged || comparison.modelChanged[word];
        if (const auto source = comparison.transcriptSource[word]) {
            firstSource = std::min(firstSource.value_or(*source), *source);
            lastSource = std::max(lastSource.value_or(*source), *source);
        }
    }
    if (!learnedSources.empty()) {
        if (learnedSources.size() > 1 || someWithoutLearnedSource) {
            return std::nullopt;
        }
        // The user corrected a learned correction's output: what was heard is what that correction
        // replaced, not the word it wrote.
        Tokens heard = TextDiff::tokenize(comparison.record.appliedCorrections.at(*learnedSources.begin()).heard);
        if (sameKeys(heard, replacement)) {
            return std::nullopt;
        }
        return heard;
    }
    if (someModelChanged) {
        if (!firstSource) {
            return std::nullopt;
        }
        Tokens heard = slice(comparison.transcript, {*firstSource, *lastSource + 1});
        if (sameKeys(heard, replacement)) {
            // The user put back the transcript's wording: the rewrite's choice, not a mishearing.
            observation.styleEdits += 1;
            return std::nullopt;
        }
        return heard;
    }
    return replaced;
}

void examineChangedRuns(const Comparison& comparison, const std::vector<TextDiff::EditSpan>& spans,
                        LearningObservation& observation, std::set<qsizetype>& touched)
{
    for (const TextDiff::EditSpan& span : spans) {
        for (qsizetype word = span.a.start; word < span.a.end; ++word) {
            if (const auto learned = comparison.learnedSource[word]) {
                touched.insert(*learned);
            }
        }
        if (span.a.isEmpty() || span.b.isEmpty()) {
            if (std::max(span.a.size(), span.b.size()) <= styleEditWordLimit) {
                observation.styleEdits += 1;
            }
            continue;
        }
        if (span.a.size() > phraseWordLimit || span.b.size() > phraseWordLimit) {
            continue;
        }
        const Tokens replacement = slice(comparison.final, span.b);
        const std::optional<Tokens> heardTokens = heardWords(comparison, span.a, replacement, observation);
        if (!heardTokens) {
            continue;
        }
        const QString heard = joinedKeys(*heardTokens);
        const QString written = phraseText(replacement);
        const bool unsure = std::any_of(heardTokens->begin(), heardTokens->end(), [&](const TextToken& token) {
            return comparison.record.uncertainWords.contains(token.key);
        });
        const double threshold = unsure ? unsureSoundAlikeThreshold : soundAlikeThreshold;
        if (PhoneticSimilarity::similarity(heard, joinedKeys(replacement)) < threshold) {
            continue;
        }
        if (LearningPolicy::isLearnable(heard, written)) {
            addCandidate(observation, heard, written, LearningOrigin::yourEdit);
            observation.recognitionEdits += 1;
        }
    }
}

void examineKeptRewriteEdits(const Comparison& comparison, LearningObservation& observation)
{
    for (const TextDiff::EditSpan& span : TextDiff::editSpans(comparison.transcriptToPasted)) {
        if (span.a.isEmpty() || span.b.isEmpty() || span.a.size() > phraseWordLimit
            || span.b.size() > phraseWordLimit) {
            continue;
        }
        bool userKeptAll = true;
        for (qsizetype word = span.b.start; word < span.b.end; ++word) {
            userKeptAll = userKeptAll && comparison.keptAs[word].has_value();
        }
        if (!userKeptAll) {
            continue;
        }
        const Tokens rewritten = slice(comparison.pasted, span.b);
        const QString heard = joinedKeys(slice(comparison.transcript, span.a));
        const QString written = phraseText(rewritten);
        if (PhoneticSimilarity::similarity(heard, joinedKeys(rewritten)) >= keptRewriteSoundAlikeThreshold
            && LearningPolicy::isLearnable(heard, written)) {
            addCandidate(observation, heard, written, LearningOrigin::refinement);
        }
    }
}

std::optional<RefinementOutcome> refinementOutcome(const Comparison& comparison)
{
    if (!comparison.record.refined || static_cast<qsizetype>(comparison.transcript.size()) > TextDiff::alignmentLimit) {
        return std::nullopt;
    }
    const qsizetype fromTranscript = TextDiff::distance(comparison.transcript, comparison.final, true);
    const qsizetype fromRewrite = TextDiff::distance(comparison.pasted, comparison.final, true);
    if (fromRewrite < fromTranscript) {
        return RefinementOutcome::kept;
    }
    if (fromTranscript < fromRewrite) {
        return RefinementOutcome::undone;
    }
    return std::nullopt;
}

void judgeAppliedCorrections(const Comparison& comparison, const std::set<qsizetype>& touched,
                             LearningObservation& observation)
{
    const QList<AppliedCorrection>& applied = comparison.record.appliedCorrections;
    for (qsizetype index = 0; index < applied.size(); ++index) {
        if (touched.contains(index)) {
            observation.reverted.insert(applied.at(index).itemID);
        } else if (std::find(comparison.learnedSource.begin(), comparison.learnedSource.end(), index)
                   != comparison.learnedSource.end()) {
            observation.confirmed.insert(applied.at(index).itemID);
        }
    }
}

void judgeTrialPredictions(const Comparison& comparison, LearningObservation& observation)
{
    for (const AppliedCorrection& prediction : comparison.record.trialPredictions) {
        const Tokens heard = TextDiff::tokenize(prediction.heard);
        const Tokens written = TextDiff::tokenize(prediction.written);
        std::vector<IndexRange> found = occurrences(heard, comparison.pasted);
        if (sameKeys(heard, written)) {
            // A capital at a sentence start says nothing about a case-only correction.
            std::erase_if(found, [&](IndexRange range) {
                return startsSentence(comparison.pasted, range.start, comparison.record.pasted);
            });
        }
        if (found.empty()) {
            continue;
        }
        const bool leftAsHeard = std::all_of(found.begin(), found.end(), [&](IndexRange range) {
            for (qsizetype word = range.start; word < range.end; ++word) {
                const std::optional<qsizetype> kept = comparison.keptAs[word];
                if (!kept || !TextDiff::same(comparison.final[*kept].bareText(), comparison.pasted[word].bareText())) {
                    return false;
                }
            }
            return true;
        });
        if (leftAsHeard) {
            observation.trialContradicted.insert(prediction.itemID);
        } else if (TextDiff::contains(comparison.final, written, true)) {
            observation.trialConfirmed.insert(prediction.itemID);
        }
    }
}

void judgeHintTerms(const Comparison& comparison, LearningObservation& observation)
{
    const Tokens engine = TextDiff::tokenize(comparison.record.engineText);
    for (const HintTerm& term : comparison.record.hintTerms) {
        const Tokens termWords = TextDiff::tokenize(term.text);
        if (termWords.empty() || !TextDiff::contains(engine, termWords, false)) {
            continue;
        }
        if (TextDiff::contains(comparison.final, termWords, false)) {
            observation.hintConfirmed.insert(term.itemID);
        } else {
            observation.hintMisfires.insert(term.itemID);
        }
    }
}

void observeTraits(const QString& pasted, const QString& finalText, LearningObservation& observation)
{
    const std::map<StyleTrait, bool> before = traitValues(pasted);
    for (const auto& [trait, present] : traitValues(finalText)) {
        const auto previous = before.find(trait);
        const bool changed = previous != before.end() && previous->second != present;
        observation.traits[trait] = {present, changed ? 1.0 : 0.25};
        if (changed) {
            observation.styleEdits += 1;
        }
    }
}

void removeDuplicateCandidates(QList<CorrectionCandidate>& candidates)
{
    QSet<CorrectionCandidate> seen;
    candidates.removeIf([&](const CorrectionCandidate& candidate) {
        if (seen.contains(candidate)) {
            return true;
        }
        seen.insert(candidate);
        return false;
    });
}

bool isTooMuchChanged(qsizetype pastedWords, qsizetype finalWords, const std::vector<TextDiff::EditSpan>& spans)
{
    qsizetype changed = 0;
    for (const TextDiff::EditSpan& span : spans) {
        changed += std::max(span.a.size(), span.b.size());
    }
    return pastedWords > phraseWordLimit
        && static_cast<double>(changed) / static_cast<double>(std::max(pastedWords, finalWords)) > 0.5;
}

}

LearningObservation analyze(const DictationRecord& record, const QString& finalText)
{
    LearningObservation observation;
    Comparison comparison {record, finalText, TextDiff::tokenize(record.pasted), TextDiff::tokenize(finalText)};
    const auto pastedWords = static_cast<qsizetype>(comparison.pasted.size());
    const auto finalWords = static_cast<qsizetype>(comparison.final.size());
    observation.words = finalWords;
    observation.userEdited = !TextDiff::same(record.pasted.trimmed(), finalText.trimmed());
    if (pastedWords == 0 || finalWords == 0 || pastedWords > TextDiff::alignmentLimit
        || finalWords > TextDiff::alignmentLimit) {
        observation.isRewrite = true;
        return observation;
    }
    comparison.pastedToFinal = TextDiff::align(comparison.pasted, comparison.final, false);
    const std::vector<TextDiff::EditSpan> spans = TextDiff::editSpans(comparison.pastedToFinal);
    if (isTooMuchChanged(pastedWords, finalWords, spans)) {
        observation.isRewrite = true;
        return observation;
    }

    comparison.keptAs.resize(comparison.pasted.size());
    for (const TextDiff::Operation& operation : comparison.pastedToFinal) {
        if (operation.kind == Kind::equal) {
            comparison.keptAs[operation.first] = operation.second;
        }
    }
    comparison.transcript = TextDiff::tokenize(record.transcript);
    if (record.refined) {
        comparison.transcriptToPasted = TextDiff::align(comparison.transcript, comparison.pasted, false);
    }
    comparison.transcriptSource.resize(comparison.pasted.size());
    comparison.modelChanged.resize(comparison.pasted.size());
    for (const TextDiff::Operation& operation : comparison.transcriptToPasted) {
        if (operation.kind == Kind::equal || operation.kind == Kind::substitute) {
            comparison.transcriptSource[operation.second] = operation.first;
        }
        if (operation.kind == Kind::substitute || operation.kind == Kind::insert) {
            comparison.modelChanged[operation.second] = true;
        }
    }
    comparison.learnedSource = learnedCorrectionSources(record.appliedCorrections, comparison.pasted);

    std::set<qsizetype> touched;
    examineKeptWords(comparison, observation, touched);
    examineChangedRuns(comparison, spans, observation, touched);
    if (record.refined) {
        examineKeptRewriteEdits(comparison, observation);
    }
    observation.refinement = refinementOutcome(comparison);
    judgeAppliedCorrections(comparison, touched, observation);
    judgeTrialPredictions(comparison, observation);
    judgeHintTerms(comparison, observation);
    observeTraits(record.pasted, finalText, observation);
    removeDuplicateCandidates(observation.corrections);
    return observation;
}

}
