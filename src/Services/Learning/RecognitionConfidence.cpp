#include "Services/Learning/RecognitionConfidence.h"

#include "Utilities/CharacterProperties.h"
#include "Utilities/TextDiff.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>

namespace RecognitionConfidence {

namespace {

bool containsLetter(const QString& text)
{
    const QStringList characters = TextMetrics::graphemes(text);
    return std::any_of(characters.begin(), characters.end(), CharacterProperties::isLetter);
}

}

QSet<QString> uncertainWords(const std::vector<RecognitionPiece>& pieces, double threshold)
{
    QSet<QString> unsure;
    QString word;
    double lowestProbability = 1.0;
    const auto close = [&] {
        const QString key = TextDiff::key(word.trimmed());
        if (!key.isEmpty() && lowestProbability < threshold && containsLetter(key)
            && unsure.size() < uncertainWordLimit) {
            unsure.insert(key);
        }
        word.clear();
        lowestProbability = 1.0;
    };
    for (const RecognitionPiece& piece : pieces) {
        if (piece.startsWord && !word.isEmpty()) {
            close();
        }
        word += piece.text;
        lowestProbability = std::min(lowestProbability, piece.probability);
    }
    if (!word.isEmpty()) {
        close();
    }
    return unsure;
}

std::vector<RecognitionPiece> parakeetPieces(const std::vector<std::pair<QString, float>>& tokens)
{
    const QChar wordStart(0x2581);
    std::vector<RecognitionPiece> pieces;
    for (const auto& [token, confidence] : tokens) {
        QString text = token;
        text.remove(wordStart);
        pieces.push_back({text, token.startsWith(wordStart) || token.startsWith(QLatin1Char(' ')),
                          std::clamp(static_cast<double>(confidence), 0.0, 1.0)});
    }
    return pieces;
}

std::optional<QString> vocabularyPrompt(const QStringList& terms)
{
    QStringList kept;
    for (const QString& term : terms) {
        const QString trimmed = term.trimmed();
        if (!trimmed.isEmpty()) {
            kept.append(trimmed);
        }
    }
    if (kept.isEmpty()) {
        return std::nullopt;
    }
    return kept.join(QStringLiteral(", ")) + QLatin1Char('.');
}

}
