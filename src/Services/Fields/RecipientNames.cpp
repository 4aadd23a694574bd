#include "Services/Fields/RecipientNames.h"

#include "Utilities/IcuRegex.h"
#include "Utilities/TextMetrics.h"

#include <QSet>
#include <algorithm>
#include <unicode/uchar.h>

namespace RecipientReader {

namespace {

constexpr qsizetype maximumNameLength = 80;
constexpr qsizetype maximumWords = 6;
constexpr qsizetype maximumHeaderLength = 2000;
constexpr qsizetype maximumLabelLength = 24;

const QSet<QString>& toNames()
{
    static const QSet<QString> names {
        "to",
        "til",
        "till",
        "an",
        "à",
        "a",
        "para",
        "aan",
        "do",
        "recipient",
        "recipients",
        "mottaker",
        "mottakere",
        "mottagare",
        "modtager",
        "modtagere",
        "empfänger",
        "destinataire",
        "destinataires",
        "destinatario",
        "destinatarios",
        "destinatari",
    };
    return names;
}

const QSet<QString>& copiedNames()
{
    static const QSet<QString> names {
        "cc", "bcc", "kopi", "kopia", "kopie", "copie", "copia", "blindkopi", "blindkopia", "blindkopie", "cci", "ccn",
    };
    return names;
}

// Cut off before the lookup, in this order: "cc recipients" is looked up as "cc".
const QStringList& suffixes()
{
    static const QStringList endings {" recipients", " recipient", " mottakere", " mottagare", " modtagere", " field"};
    return endings;
}

// Words of recipient-field controls and labels, which are never names.
const QStringList& controlWords()
{
    static const QStringList words {"show",     "hide", "more", "add", "remove",    "vis",        "skjul",  "flere",
                                    "legg til", "to",   "cc",   "bcc", "recipient", "recipients", "subject"};
    return words;
}

QString trimmedOf(const QString& text, const QString& characters)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && characters.contains(text.at(start))) {
        ++start;
    }
    while (end > start && characters.contains(text.at(end - 1))) {
        --end;
    }
    return text.mid(start, end - start);
}

const QString& nameEdges()
{
    static const QString edges = QStringLiteral(" \t\n,;\"'\u201C\u201D\u2018\u2019");
    return edges;
}

// The name without a trailing parenthesised part ("Ann Lee (Sales)") and without quotes and
// separators around it.
QString clean(const QString& text)
{
    static const std::optional<IcuRegex> trailingParentheses =
        IcuRegex::compile(QStringLiteral(R"(\s*\([^()]*\)\s*$)"));
    return trimmedOf(trailingParentheses->replaceAll(text, QString()), nameEdges());
}

std::optional<QString> address(const QString& text)
{
    const QString trimmed = trimmedOf(text, QStringLiteral(" <>,;\"'"));
    const bool hasSpace = std::any_of(trimmed.begin(), trimmed.end(), [](QChar unit) { return unit.isSpace(); });
    if (!trimmed.contains(QLatin1Char('@')) || hasSpace || TextMetrics::graphemeCount(trimmed) > maximumNameLength) {
        return std::nullopt;
    }
    return trimmed;
}

// A single upper-case scalar, or a character that upper-casing keeps and lower-casing changes.
bool beginsWithCapital(const QString& word)
{
    const QStringList characters = TextMetrics::graphemes(word);
    if (characters.isEmpty()) {
        return false;
    }
    const QString& first = characters.first();
    const QList<uint> scalars = first.toUcs4();
    if (scalars.size() == 1 && u_isUUppercase(static_cast<UChar32>(scalars.first()))) {
        return true;
    }
    return first.toUpper() == first && first.toLower() != first;
}

bool isControl(const QString& text)
{
    const QString lowered = text.toLower();
    return std::any_of(controlWords().begin(), controlWords().end(), [&](const QString& word) {
        return lowered == word || lowered.startsWith(word + QLatin1Char(' '));
    });
}

// A name for a display name, else the address; nothing when neither reads as one.
std::optional<QString> nameOrAddress(const QString& displayName, const QString& addressText)
{
    if (isName(displayName)) {
        return clean(displayName);
    }
    return address(addressText);
}

QStringList namesOfPart(const QString& part)
{
    QStringList pieces = part.split(QLatin1Char(','), Qt::SkipEmptyParts);
    for (QString& piece : pieces) {
        piece = piece.trimmed();
    }
    const auto withAddress = std::find_if(pieces.begin(), pieces.end(),
                                          [](const QString& piece) { return piece.contains(QLatin1Char('@')); });
    if (withAddress != pieces.end()) {
        // "Lee, Ann, ann@example.com": what comes before the address is one name.
        const QString before = QStringList(pieces.begin(), withAddress).join(QStringLiteral(", "));
        if (const std::optional<QString> entry = nameOrAddress(before, *withAddress)) {
            return {*entry};
        }
        return {};
    }
    QStringList found;
    for (const QString& piece : pieces) {
        if (isName(piece)) {
            found.append(clean(piece));
        }
    }
    return found;
}

}

QStringList names(const QString& text)
{
    const QString header = QString(text).replace(QChar(0xFFFC), QLatin1Char(';')).trimmed();
    if (header.isEmpty() || TextMetrics::graphemeCount(header) > maximumHeaderLength) {
        return {};
    }
    static const std::optional<IcuRegex> nameWithAddress =
        IcuRegex::compile(QStringLiteral(R"(([^<>;,]*?)\s*<\s*([^<>\s]+@[^<>\s]+)\s*>)"));
    const QList<QStringList> pairs = nameWithAddress->allMatches(header);
    QStringList found;
    if (!pairs.isEmpty()) {
        for (const QStringList& pair : pairs) {
            if (const std::optional<QString> entry =
                    nameOrAddress(trimmedOf(pair.at(1), QStringLiteral(" ,;\"'")), pair.at(2))) {
                found.append(*entry);
            }
        }
        return found;
    }
    for (const QString& part : header.split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        found += namesOfPart(part);
    }
    return found;
}

bool isName(const QString& text)
{
    const QString name = clean(text);
    const qsizetype length = TextMetrics::graphemeCount(name);
    if (length < 2 || length > maximumNameLength) {
        return false;
    }
    static const QString markup = QStringLiteral(":@<>[]{}|/\\");
    if (std::any_of(name.begin(), name.end(), [](QChar unit) { return markup.contains(unit); })
        || name.startsWith(QLatin1Char('+'))) {
        return false;
    }
    const QList<uint> scalars = name.toUcs4();
    const bool hasDigit =
        std::any_of(scalars.begin(), scalars.end(), [](uint scalar) { return QChar::isDigit(scalar); });
    const bool hasLetter =
        std::any_of(scalars.begin(), scalars.end(), [](uint scalar) { return QChar::isLetter(scalar); });
    if (hasDigit || !hasLetter) {
        return false;
    }
    const QStringList words = name.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.size() > maximumWords || isControl(name)) {
        return false;
    }
    return std::any_of(words.begin(), words.end(), beginsWithCapital);
}

std::optional<Line> line(const QString& label, bool needsColon)
{
    QString name = label.trimmed().toLower();
    if (name.endsWith(QLatin1Char(':'))) {
        name.chop(1);
        name = trimmedOf(name, QStringLiteral(" \t"));
    } else if (needsColon) {
        return std::nullopt;
    }
    if (name.isEmpty() || TextMetrics::graphemeCount(name) > maximumLabelLength) {
        return std::nullopt;
    }
    for (const QString& suffix : suffixes()) {
        if (name.endsWith(suffix) && name.size() > suffix.size()) {
            name.chop(suffix.size());
        }
    }
    if (toNames().contains(name)) {
        return Line::to;
    }
    if (copiedNames().contains(name)) {
        return Line::copied;
    }
    return std::nullopt;
}

std::optional<std::pair<Line, QStringList>> labelledText(const QString& text)
{
    const qsizetype colon = text.indexOf(QLatin1Char(':'));
    if (colon < 0 || TextMetrics::graphemeCount(text.left(colon)) > maximumLabelLength) {
        return std::nullopt;
    }
    const std::optional<Line> labelled = line(text.left(colon + 1), true);
    if (!labelled) {
        return std::nullopt;
    }
    QStringList found = names(text.mid(colon + 1));
    if (found.isEmpty()) {
        return std::nullopt;
    }
    return std::pair {*labelled, std::move(found)};
}

}
