#include "Services/Knowledge/KnowledgeIndex.h"

#include "Utilities/TextFolding.h"
#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <map>
#include <unicode/uchar.h>
#include <utility>

namespace {

bool isLetterMarkOrDigit(char32_t character)
{
    const auto mask = U_GET_GC_MASK(static_cast<UChar32>(character));
    return (mask & (U_GC_L_MASK | U_GC_M_MASK | U_GC_ND_MASK)) != 0;
}

// A user-visible character that belongs to a word: a letter or digit with nothing but marks (or
// further letters and digits, as in a Hangul syllable of jamo) joined to it. A mark standing alone
// separates like punctuation.
bool isWordCharacter(const QString& grapheme)
{
    const QList<uint> scalars = grapheme.toUcs4();
    if (scalars.isEmpty() || (U_GET_GC_MASK(static_cast<UChar32>(scalars.front())) & U_GC_M_MASK) != 0) {
        return false;
    }
    return std::all_of(scalars.begin(), scalars.end(), [](uint scalar) { return isLetterMarkOrDigit(scalar); });
}

// The distinct index words of a phrase or text, in the order they first appear.
QStringList distinctWords(const QString& text)
{
    QStringList words = KnowledgeIndex::words(text);
    words.removeDuplicates();
    return words;
}

}

KnowledgeIndex::KnowledgeIndex(std::vector<KnowledgeEntry> entries)
    : entries_(std::move(entries))
{
    phraseLengths_.reserve(entries_.size());
    for (qsizetype entry = 0; entry < qsizetype(entries_.size()); ++entry) {
        const KnowledgeEntry& note = entries_[std::size_t(entry)];
        positions_.insert(note.id, entry); // keeps the first of two notes with one identifier
        if (universalSubjects().contains(fold(note.subject))) {
            universal_.insert(entry);
        }
        std::vector<qint64>& lengths = phraseLengths_.emplace_back();
        const QStringList phrases = QStringList {note.subject} + note.aliases;
        for (qsizetype phrase = 0; phrase < phrases.size(); ++phrase) {
            const QStringList words = distinctWords(phrases[phrase]);
            lengths.push_back(words.size());
            for (qsizetype word = 0; word < words.size(); ++word) {
                const Slot slot {entry, phrase, word};
                exact_[words[word]].append(slot);
                for (const QString& stem : stems(words[word])) {
                    stems_[stem].append(slot);
                }
            }
        }
    }
}

KnowledgeIndex::Mentions KnowledgeIndex::mentions(const QString& text) const
{
    Mentions result;
    if (exact_.isEmpty() || text.isEmpty()) {
        return result;
    }
    // Per note and phrase, the word positions found; a position found twice counts once.
    std::map<std::pair<qint64, qint64>, QSet<qint64>> found;
    const auto mark = [&](const QHash<QString, QList<Slot>>& map, const QString& key) {
        const auto places = map.constFind(key);
        if (places == map.cend()) {
            return;
        }
        for (const Slot& slot : *places) {
            found[{slot.entry, slot.phrase}].insert(slot.word);
        }
    };
    for (const QString& word : distinctWords(text)) {
        mark(exact_, word);
        mark(stems_, word); // the text word is a stem of a note word
        for (const QString& stem : stems(word)) {
            mark(exact_, stem); // a note word is a stem of the text word
        }
    }
    for (const auto& [place, positions] : found) {
        const auto& [entry, phrase] = place;
        const qint64 words = phraseLengths_[std::size_t(entry)][std::size_t(phrase)];
        const auto foundWords = qint64(positions.size());
        if (!passes(foundWords, words)) {
            continue;
        }
        const double share = double(foundWords) / double(words);
        if (share > result.value(entry, 0)) {
            result.insert(entry, share);
        }
    }
    return result;
}

bool KnowledgeIndex::passes(qint64 found, qint64 words)
{
    static constexpr double longPhraseShare = 0.65;
    if (words < 1) {
        return false;
    }
    if (words <= 2) {
        return found == words;
    }
    return double(found) / double(words) >= longPhraseShare;
}

QStringList KnowledgeIndex::stems(const QString& word)
{
    // Stems keep at least this many characters.
    static constexpr qsizetype shortestStem = 3;
    QStringList result;
    const qsizetype length = TextMetrics::graphemeCount(word);
    for (const QString& ending : endings()) {
        // The endings are ASCII letters, each a character of its own.
        if (length - ending.size() >= shortestStem && word.endsWith(ending)) {
            result.append(word.chopped(ending.size()));
        }
    }
    return result;
}

const QStringList& KnowledgeIndex::endings()
{
    static const QStringList list {
        QStringLiteral("enes"), QStringLiteral("ens"), QStringLiteral("ets"), QStringLiteral("ers"),
        QStringLiteral("ene"),  QStringLiteral("en"),  QStringLiteral("et"),  QStringLiteral("er"),
        QStringLiteral("es"),   QStringLiteral("s"),   QStringLiteral("e"),   QStringLiteral("a"),
    };
    return list;
}

const QSet<QString>& KnowledgeIndex::universalSubjects()
{
    static const QSet<QString> subjects {
        QStringLiteral("general"),        QStringLiteral("everywhere"),  QStringLiteral("everything"),
        QStringLiteral("all messages"),   QStringLiteral("all writing"), QStringLiteral("any message"),
        QStringLiteral("generelt"),       QStringLiteral("alt"),         QStringLiteral("overalt"),
        QStringLiteral("alle meldinger"),
    };
    return subjects;
}

QString KnowledgeIndex::fold(const QString& text)
{
    return TextFolding::fold(text).trimmed();
}

QStringList KnowledgeIndex::words(const QString& text)
{
    static constexpr qsizetype shortestWord = 3;
    const QSet<QString>& ignored = ignoredWords();
    QStringList words;
    QString run;
    qsizetype runLength = 0;
    const auto endRun = [&] {
        if (runLength >= shortestWord && !ignored.contains(run)) {
            words.append(run);
        }
        run.clear();
        runLength = 0;
    };
    for (const QString& grapheme : TextMetrics::graphemes(fold(text))) {
        if (isWordCharacter(grapheme)) {
            run += grapheme;
            ++runLength;
        } else {
            endRun();
        }
    }
    endRun();
    return words;
}

const QSet<QString>& KnowledgeIndex::ignoredWords()
{
    static const QSet<QString> words {
        // English
        QStringLiteral("the"),
        QStringLiteral("and"),
        QStringLiteral("for"),
        QStringLiteral("with"),
        QStringLiteral("from"),
        QStringLiteral("about"),
        QStringLiteral("into"),
        QStringLiteral("our"),
        QStringLiteral("your"),
        QStringLiteral("their"),
        QStringLiteral("this"),
        QStringLiteral("that"),
        QStringLiteral("these"),
        QStringLiteral("those"),
        QStringLiteral("all"),
        QStringLiteral("any"),
        QStringLiteral("some"),
        QStringLiteral("other"),
        QStringLiteral("general"),
        QStringLiteral("message"),
        QStringLiteral("messages"),
        QStringLiteral("text"),
        QStringLiteral("texts"),
        QStringLiteral("writing"),
        QStringLiteral("mine"),
        QStringLiteral("own"),
        // Norwegian ("mine" is a word of both)
        QStringLiteral("og"),
        QStringLiteral("det"),
        QStringLiteral("den"),
        QStringLiteral("dem"),
        QStringLiteral("som"),
        QStringLiteral("med"),
        QStringLiteral("til"),
        QStringLiteral("fra"),
        QStringLiteral("har"),
        QStringLiteral("min"),
        QStringLiteral("mitt"),
        QStringLiteral("sin"),
        QStringLiteral("sitt"),
        QStringLiteral("sine"),
        QStringLiteral("alle"),
        QStringLiteral("meg"),
        QStringLiteral("oss"),
        QStringLiteral("deg"),
        QStringLiteral("dere"),
        QStringLiteral("eller"),
        QStringLiteral("ikke"),
        QStringLiteral("melding"),
        QStringLiteral("meldinger"),
        QStringLiteral("tekst"),
    };
    return words;
}
