#include "Services/Knowledge/StylePerson.h"

#include "Models/MessageRecipients.h"
#include "Services/Knowledge/KnowledgeEntry.h"
#include "Services/Knowledge/KnowledgeIndex.h"
#include "Utilities/TextMetrics.h"

#include <QSet>
#include <QStringList>

namespace {

// A phrase the very name, apart from case, accents and width.
constexpr qint64 sameName = 100;

qint64 phraseScore(const QString& phrase, const QString& target, const QSet<QString>& nameWords)
{
    if (KnowledgeIndex::fold(phrase) == target) {
        return sameName;
    }
    const QStringList words = KnowledgeIndex::words(phrase);
    const QSet<QString> phraseWords(words.cbegin(), words.cend());
    const auto shared = qint64(QSet<QString>(phraseWords).intersect(nameWords).size());
    if (phraseWords.isEmpty()) {
        return 0;
    }
    if (shared == nameWords.size()) {
        return shared;
    }
    // A one-word alias never stands for a longer name by its words alone.
    if (shared == phraseWords.size() && shared >= 2) {
        return shared;
    }
    return 0;
}

}

QString StylePerson::firstName() const
{
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    return words.isEmpty() ? name : words.first();
}

bool StylePerson::isName(const QString& text)
{
    qsizetype letters = 0;
    qsizetype numbers = 0;
    for (const QString& character : TextMetrics::graphemes(text)) {
        const char32_t first = character.toUcs4().front();
        letters += QChar::isLetter(first) ? 1 : 0;
        numbers += QChar::isNumber(first) ? 1 : 0;
    }
    return letters >= 2 && numbers < letters;
}

QString StylePerson::nameKeyOf(const QString& name)
{
    return MessageRecipients::key(name);
}

std::optional<StylePerson> StylePerson::main(const MessageRecipients& recipients, const std::optional<QString>& writer,
                                             const KnowledgeIndex& people)
{
    const QStringList to = recipients.excluding(writer).to;
    if (to.size() != 1) {
        return std::nullopt;
    }
    const QString name = to.front().trimmed();
    if (name.isEmpty() || name.contains(QLatin1Char('@'))) {
        return std::nullopt;
    }
    const QString key = nameKeyOf(name);
    if (key.isEmpty() || !isName(name)) {
        return std::nullopt;
    }
    StylePerson person;
    person.name = name;
    person.nameKey = key;
    if (const std::optional<KnowledgeEntry> match = note(name, people)) {
        person.key = match->id.toString(QUuid::WithoutBraces).toUpper();
        person.noteID = match->id;
    } else {
        person.key = QStringLiteral("name:") + key;
    }
    return person;
}

std::optional<KnowledgeEntry> StylePerson::note(const QString& name, const KnowledgeIndex& people)
{
    const QString target = KnowledgeIndex::fold(name);
    const QStringList words = KnowledgeIndex::words(name);
    const QSet<QString> nameWords(words.cbegin(), words.cend());
    if (nameWords.isEmpty()) {
        return std::nullopt;
    }
    const KnowledgeEntry* best = nullptr;
    qint64 bestScore = 0;
    for (const KnowledgeEntry& candidate : people.entries()) {
        if (candidate.kind != KnowledgeKind::person || candidate.isDoubtful() || candidate.isSplit()) {
            continue;
        }
        qint64 score = phraseScore(candidate.subject, target, nameWords);
        for (const QString& alias : candidate.aliases) {
            score = std::max(score, phraseScore(alias, target, nameWords));
        }
        if (score < 1) {
            continue;
        }
        if (!best || score > bestScore || (score == bestScore && candidate.confirmed > best->confirmed)) {
            best = &candidate;
            bestScore = score;
        }
    }
    return best ? std::optional<KnowledgeEntry>(*best) : std::nullopt;
}
