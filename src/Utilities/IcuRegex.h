#pragma once

#include "Utilities/IndexRange.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

// A compiled regular expression with ICU semantics (`\b`, `\s`, case folding, look-around), so
// patterns behave the same wherever the app uses them. A compiled expression never changes and
// may be shared between threads; every call runs its own matcher.
class IcuRegex {
public:
    // Nothing when the pattern does not compile.
    static std::optional<IcuRegex> compile(const QString& pattern,
                                           Qt::CaseSensitivity caseSensitivity = Qt::CaseSensitive);

    // Whether the expression matches anywhere in the text; anchors in the pattern tie it down.
    bool findsMatch(const QString& text) const;

    // Every non-overlapping match, left to right: the whole match first, then each group in
    // order (empty for a group that took no part in the match).
    QList<QStringList> allMatches(const QString& text) const;

    // Where each non-overlapping match lies, left to right, in UTF-16 units of the text.
    QList<IndexRange> matchRanges(const QString& text) const;

    // Every non-overlapping match, left to right, replaced by the template ("$1" names a group,
    // a backslash quotes the next character).
    QString replaceAll(const QString& text, const QString& replacementTemplate) const;

    // The text as a pattern that matches it literally; spaces are left as they are, so callers
    // may still give them a meaning of their own.
    static QString escapedPattern(const QString& literal);

    // The text as a replacement template that inserts it character for character.
    static QString escapedTemplate(const QString& literal);

private:
    explicit IcuRegex(std::shared_ptr<const icu::RegexPattern> pattern);

    std::shared_ptr<const icu::RegexPattern> pattern_;
};
