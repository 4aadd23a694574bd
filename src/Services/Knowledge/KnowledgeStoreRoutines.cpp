#include "Services/Knowledge/EvidenceCause.h"
#include "Services/Knowledge/KnowledgeCountedSentence.h"
#include "Services/Knowledge/KnowledgeStore.h"
#include "Utilities/CharacterProperties.h"
#include "Utilities/TextMetrics.h"

#include <QSet>
#include <algorithm>

namespace {

constexpr qsizetype shortestNamePart = 3;

bool isNameLike(const QString& word)
{
    const QStringList characters = TextMetrics::graphemes(word);
    return characters.size() >= shortestNamePart && CharacterProperties::isUppercase(characters.front())
        && std::all_of(characters.cbegin(), characters.cend(), [](const QString& character) {
               return character == QLatin1String("-") || CharacterProperties::isLetter(character);
           });
}

}

bool KnowledgeStore::holdsBack(const KnowledgeEntry& note, const std::vector<qsizetype>& positions,
                               const std::vector<SupportPlace>& places, const std::vector<WrittenMessage>& messages)
{
    if (!note.isBroad()) {
        return false;
    }
    // A rewritten suggestion about a person or project is a direct correction, whatever the place.
    if (note.kind == KnowledgeKind::person || note.kind == KnowledgeKind::project) {
        const bool corrected = std::any_of(positions.cbegin(), positions.cend(), [&](qsizetype position) {
            return evidenceCauseOf(messages.at(position)) == EvidenceCause::suggestionChanged;
        });
        if (corrected) {
            return false;
        }
    }
    QSet<QString> keys;
    for (const qsizetype position : positions) {
        keys.insert(places.at(position).key);
    }
    return keys.size() < 2;
}

void KnowledgeStore::add(const std::vector<KnowledgeEvidence>& evidence, KnowledgeEntry& note)
{
    for (const KnowledgeEvidence& item : evidence) {
        if (std::find(note.evidence.cbegin(), note.evidence.cend(), item) == note.evidence.cend()) {
            note.evidence.push_back(item);
        }
        if (item.source == KnowledgeSource::dictated) {
            note.learnedFromDictation = true;
        }
    }
    std::stable_sort(note.evidence.begin(), note.evidence.end(),
                     [](const KnowledgeEvidence& a, const KnowledgeEvidence& b) { return a.date < b.date; });
    if (note.evidence.size() > maximumEvidence) {
        note.evidence.erase(note.evidence.begin(), note.evidence.end() - static_cast<std::ptrdiff_t>(maximumEvidence));
    }
}

QStringList KnowledgeStore::merged(const QStringList& first, const QStringList& second, const QString& subject)
{
    QSet<QString> seen {KnowledgeIndex::fold(subject)};
    QStringList result;
    for (const QStringList* list : {&first, &second}) {
        for (const QString& alias : *list) {
            const QString trimmed = alias.trimmed();
            const QString folded = KnowledgeIndex::fold(trimmed);
            if (trimmed.isEmpty() || seen.contains(folded)) {
                continue;
            }
            seen.insert(folded);
            result.append(trimmed);
        }
    }
    return result.mid(0, maximumAliases);
}

QStringList KnowledgeStore::withNameParts(const KnowledgeEntry& note)
{
    const QStringList words = note.subject.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() < 2) {
        return note.aliases;
    }
    QStringList nameParts;
    std::copy_if(words.cbegin(), words.cend(), std::back_inserter(nameParts), isNameLike);
    return merged(note.aliases, nameParts, note.subject);
}

QString KnowledgeStore::summary(qint64 added, qint64 changed, qint64 confirmed, qint64 removed, qint64 held)
{
    return KnowledgeCountedSentence::sentence(
               {
                   {added, "1 new note", " new notes"},
                   {changed, "1 note updated", " notes updated"},
                   {confirmed, "1 note confirmed", " notes confirmed"},
                   {removed, "1 note removed", " notes removed"},
                   {held, "1 change held back to see if it lasts", " changes held back to see if they last"},
               })
        .value_or(QStringLiteral("Nothing new to note."));
}

QStringList KnowledgeStore::unique(const QStringList& texts)
{
    QStringList result;
    for (const QString& text : texts) {
        if (!result.contains(text)) {
            result.append(text);
        }
    }
    return result;
}

QString KnowledgeStore::spelled(qint64 count)
{
    static const QStringList words = {QStringLiteral("two"), QStringLiteral("three"), QStringLiteral("four"),
                                      QStringLiteral("five"), QStringLiteral("six")};
    return count >= 2 && count <= 6 ? words[count - 2] : QString::number(count);
}

KnowledgeEvidence KnowledgeStore::evidence(const KnowledgeTension& tension)
{
    return {tension.date,      tension.source, tension.app,  tension.surface,
            tension.historyID, tension.person, tension.cause};
}
