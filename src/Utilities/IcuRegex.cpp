#include "Utilities/IcuRegex.h"

#include "Utilities/IcuText.h"

#include <unicode/regex.h>

namespace {

using IcuText::fromIcu;
using IcuText::toIcu;

// Characters with a meaning of their own in an ICU pattern outside a set.
bool isPatternMetacharacter(QChar character)
{
    return QStringLiteral("\\^$.|?*+()[]{}").contains(character);
}

}

IcuRegex::IcuRegex(std::shared_ptr<const icu::RegexPattern> pattern)
    : pattern_(std::move(pattern))
{
}

std::optional<IcuRegex> IcuRegex::compile(const QString& pattern, Qt::CaseSensitivity caseSensitivity)
{
    UErrorCode status = U_ZERO_ERROR;
    UParseError parseError;
    const uint32_t flags = caseSensitivity == Qt::CaseInsensitive ? UREGEX_CASE_INSENSITIVE : 0;
    std::shared_ptr<const icu::RegexPattern> compiled(
        icu::RegexPattern::compile(toIcu(pattern), flags, parseError, status));
    if (U_FAILURE(status) || !compiled) {
        return std::nullopt;
    }
    return IcuRegex(std::move(compiled));
}

bool IcuRegex::findsMatch(const QString& text) const
{
    const icu::UnicodeString input = toIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(input, status));
    if (U_FAILURE(status)) {
        return false;
    }
    const bool found = matcher->find(0, status);
    return U_SUCCESS(status) && found;
}

QList<QStringList> IcuRegex::allMatches(const QString& text) const
{
    QList<QStringList> matches;
    const icu::UnicodeString input = toIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(input, status));
    if (U_FAILURE(status)) {
        return matches;
    }
    while (matcher->find(status) && U_SUCCESS(status)) {
        QStringList groups;
        for (int32_t group = 0; group <= matcher->groupCount(); ++group) {
            groups.append(fromIcu(matcher->group(group, status)));
        }
        matches.append(groups);
    }
    return matches;
}

QList<IndexRange> IcuRegex::matchRanges(const QString& text) const
{
    QList<IndexRange> ranges;
    const icu::UnicodeString input = toIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(input, status));
    if (U_FAILURE(status)) {
        return ranges;
    }
    while (matcher->find(status) && U_SUCCESS(status)) {
        const int32_t start = matcher->start(status);
        const int32_t end = matcher->end(status);
        if (U_FAILURE(status)) {
            break;
        }
        ranges.append({start, end});
    }
    return ranges;
}

QString IcuRegex::replaceAll(const QString& text, const QString& replacementTemplate) const
{
    const icu::UnicodeString input = toIcu(text);
    UErrorCode status = U_ZERO_ERROR;
    const std::unique_ptr<icu::RegexMatcher> matcher(pattern_->matcher(input, status));
    if (U_FAILURE(status)) {
        return text;
    }
    const icu::UnicodeString replaced = matcher->replaceAll(toIcu(replacementTemplate), status);
    return U_SUCCESS(status) ? fromIcu(replaced) : text;
}

QString IcuRegex::escapedPattern(const QString& literal)
{
    QString escaped;
    escaped.reserve(literal.size() * 2);
    for (const QChar character : literal) {
        if (isPatternMetacharacter(character)) {
            escaped += QLatin1Char('\\');
        }
        escaped += character;
    }
    return escaped;
}

QString IcuRegex::escapedTemplate(const QString& literal)
{
    QString escaped;
    escaped.reserve(literal.size() * 2);
    for (const QChar character : literal) {
        if (character == QLatin1Char('\\') || character == QLatin1Char('$')) {
            escaped += QLatin1Char('\\');
        }
        escaped += character;
    }
    return escaped;
}
