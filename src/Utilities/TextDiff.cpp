#include "Utilities/TextDiff.h"

#include "Utilities/TextMetrics.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <unicode/uchar.h>

namespace TextDiff {

namespace {

constexpr std::array<char32_t, 22> edgePunctuation {
    U'.', U',', U';', U':', U'!', U'?', U'"', U'\'', U'(', U')', U'[',
    U']', U'{', U'}', U'«', U'»', U'“', U'”', U'‘',  U'’', U'„', U'…',
};

char32_t codePointAt(const QString& text, qsizetype position)
{
    const char16_t unit = text.at(position).unicode();
    if (QChar::isHighSurrogate(unit) && position + 1 < text.size() && text.at(position + 1).isLowSurrogate()) {
        return QChar::surrogateToUcs4(unit, text.at(position + 1).unicode());
    }
    return unit;
}

// The code point that ends just before `end`, and where it starts.
std::pair<char32_t, qsizetype> codePointBefore(const QString& text, qsizetype end)
{
    const char16_t unit = text.at(end - 1).unicode();
    if (QChar::isLowSurrogate(unit) && end >= 2 && text.at(end - 2).isHighSurrogate()) {
        return {QChar::surrogateToUcs4(text.at(end - 2).unicode(), unit), end - 2};
    }
    return {unit, end - 1};
}

bool isWhiteSpace(char32_t codePoint)
{
    return u_isUWhiteSpace(static_cast<UChar32>(codePoint));
}

QString composed(const QString& text)
{
    return text.normalized(QString::NormalizationForm_C);
}

TextToken token(const QString& text, IndexRange range)
{
    TextToken word;
    word.text = text.mid(range.start, range.size());
    word.key = key(word.text);
    word.range = range;
    return word;
}

// The forms that `align` and `contains` compare, composed once per token rather than once per
// comparison.
std::vector<QString> comparisonForms(const std::vector<TextToken>& tokens, bool exact)
{
    std::vector<QString> forms;
    forms.reserve(tokens.size());
    for (const TextToken& word : tokens) {
        forms.push_back(composed(exact ? word.text : word.key));
    }
    return forms;
}

// A (rows + 1) by (columns + 1) table of 32-bit integers in one block.
class Table {
public:
    Table(std::size_t rows, std::size_t columns)
        : columns_(columns + 1)
        , cells_((rows + 1) * (columns + 1), 0)
    {
    }

    std::int32_t& operator()(std::size_t row, std::size_t column) { return cells_[row * columns_ + column]; }

private:
    std::size_t columns_;
    std::vector<std::int32_t> cells_;
};

}

bool same(const QString& left, const QString& right)
{
    return left == right || composed(left) == composed(right);
}

bool isEdgeCharacter(char32_t codePoint)
{
    return isWhiteSpace(codePoint)
        || std::find(edgePunctuation.begin(), edgePunctuation.end(), codePoint) != edgePunctuation.end();
}

QString trimmedByEdgeCharacters(const QString& text)
{
    qsizetype start = 0;
    while (start < text.size()) {
        const char32_t codePoint = codePointAt(text, start);
        if (!isEdgeCharacter(codePoint)) {
            break;
        }
        start += QChar::requiresSurrogates(codePoint) ? 2 : 1;
    }
    qsizetype end = text.size();
    while (end > start) {
        const auto [codePoint, codePointStart] = codePointBefore(text, end);
        if (!isEdgeCharacter(codePoint)) {
            break;
        }
        end = codePointStart;
    }
    return text.mid(start, end - start);
}

std::vector<TextToken> tokenize(const QString& text)
{
    std::vector<TextToken> tokens;
    std::optional<qsizetype> wordStart;
    qsizetype characterStart = 0;
    for (const qsizetype characterEnd : TextMetrics::graphemeEnds(text)) {
        // A character is white space when its first code point is, so "\r\n" is one.
        const bool white = isWhiteSpace(codePointAt(text, characterStart));
        if (!white && !wordStart) {
            wordStart = characterStart;
        } else if (white && wordStart) {
            tokens.push_back(token(text, {*wordStart, characterStart}));
            wordStart.reset();
        }
        characterStart = characterEnd;
    }
    if (wordStart) {
        tokens.push_back(token(text, {*wordStart, text.size()}));
    }
    return tokens;
}

QString key(const QString& word)
{
    const QString trimmed = trimmedByEdgeCharacters(word);
    return composed((trimmed.isEmpty() ? word : trimmed).toLower());
}

QString phraseKey(const QString& text)
{
    QStringList keys;
    for (const TextToken& word : tokenize(text)) {
        keys.append(word.key);
    }
    return keys.join(QLatin1Char(' '));
}

std::vector<Operation> align(const std::vector<TextToken>& a, const std::vector<TextToken>& b, bool exact)
{
    const auto rows = static_cast<qsizetype>(a.size());
    const auto columns = static_cast<qsizetype>(b.size());
    if (rows > alignmentLimit || columns > alignmentLimit || (rows == 0 && columns == 0)) {
        return {};
    }
    const std::vector<QString> left = comparisonForms(a, exact);
    const std::vector<QString> right = comparisonForms(b, exact);
    const auto cost = [&](std::size_t i, std::size_t j) { return left[i - 1] == right[j - 1] ? 0 : 1; };

    const auto n = static_cast<std::size_t>(rows);
    const auto m = static_cast<std::size_t>(columns);
    Table edits(n, m);
    for (std::size_t i = 0; i <= n; ++i) {
        edits(i, 0) = static_cast<std::int32_t>(i);
    }
    for (std::size_t j = 0; j <= m; ++j) {
        edits(0, j) = static_cast<std::int32_t>(j);
    }
    for (std::size_t i = 1; i <= n; ++i) {
        for (std::size_t j = 1; j <= m; ++j) {
            edits(i, j) = std::min({edits(i, j - 1) + 1, edits(i - 1, j) + 1, edits(i - 1, j - 1) + cost(i, j)});
        }
    }

    std::vector<Operation> operations;
    operations.reserve(n + m);
    std::size_t i = n;
    std::size_t j = m;
    while (i > 0 || j > 0) {
        if (i > 0 && j > 0 && edits(i, j) == edits(i - 1, j - 1) + cost(i, j)) {
            const auto first = static_cast<qsizetype>(i - 1);
            const auto second = static_cast<qsizetype>(j - 1);
            operations.push_back(cost(i, j) == 0 ? Operation::equal(first, second)
                                                 : Operation::substitute(first, second));
            --i;
            --j;
        } else if (i > 0 && edits(i, j) == edits(i - 1, j) + 1) {
            operations.push_back(Operation::remove(static_cast<qsizetype>(i - 1)));
            --i;
        } else {
            operations.push_back(Operation::insert(static_cast<qsizetype>(j - 1)));
            --j;
        }
    }
    std::reverse(operations.begin(), operations.end());
    return operations;
}

qsizetype distance(const std::vector<TextToken>& a, const std::vector<TextToken>& b, bool exact)
{
    const std::vector<Operation> operations = align(a, b, exact);
    return std::count_if(operations.begin(), operations.end(),
                         [](const Operation& operation) { return operation.kind != Operation::Kind::equal; });
}

std::vector<EditSpan> editSpans(const std::vector<Operation>& operations)
{
    std::vector<EditSpan> spans;
    qsizetype positionA = 0;
    qsizetype positionB = 0;
    std::optional<std::pair<qsizetype, qsizetype>> openStart;
    const auto close = [&] {
        if (!openStart) {
            return;
        }
        const EditSpan span {{openStart->first, positionA}, {openStart->second, positionB}};
        if (!span.a.isEmpty() || !span.b.isEmpty()) {
            spans.push_back(span);
        }
        openStart.reset();
    };
    for (const Operation& operation : operations) {
        switch (operation.kind) {
        case Operation::Kind::equal:
            close();
            positionA = operation.first + 1;
            positionB = operation.second + 1;
            break;
        case Operation::Kind::substitute:
            if (!openStart) {
                openStart = {operation.first, operation.second};
            }
            positionA = operation.first + 1;
            positionB = operation.second + 1;
            break;
        case Operation::Kind::remove:
            if (!openStart) {
                openStart = {operation.first, positionB};
            }
            positionA = operation.first + 1;
            break;
        case Operation::Kind::insert:
            if (!openStart) {
                openStart = {positionA, operation.second};
            }
            positionB = operation.second + 1;
            break;
        }
    }
    close();
    return spans;
}

std::optional<Location> locate(const std::vector<TextToken>& needle, const std::vector<TextToken>& haystack)
{
    const auto needleSize = static_cast<qsizetype>(needle.size());
    const auto haystackSize = static_cast<qsizetype>(haystack.size());
    if (needleSize == 0 || needleSize > alignmentLimit || haystackSize == 0 || haystackSize > haystackLimit) {
        return std::nullopt;
    }
    const std::vector<QString> needleKeys = comparisonForms(needle, false);
    const std::vector<QString> haystackKeys = comparisonForms(haystack, false);

    const auto n = static_cast<std::size_t>(needleSize);
    const auto h = static_cast<std::size_t>(haystackSize);
    Table cost(n, h);
    Table start(n, h);
    // The fit may begin at any haystack word without cost.
    for (std::size_t k = 0; k <= h; ++k) {
        start(0, k) = static_cast<std::int32_t>(k);
    }
    for (std::size_t j = 1; j <= n; ++j) {
        cost(j, 0) = static_cast<std::int32_t>(j);
        for (std::size_t k = 1; k <= h; ++k) {
            const std::int32_t diagonal = cost(j - 1, k - 1) + (needleKeys[j - 1] == haystackKeys[k - 1] ? 0 : 1);
            const std::int32_t up = cost(j - 1, k) + 1; // a needle word missing from the haystack
            const std::int32_t left = cost(j, k - 1) + 1; // an extra haystack word
            const std::int32_t best = std::min({left, up, diagonal});
            cost(j, k) = best;
            if (best == diagonal) {
                start(j, k) = start(j - 1, k - 1);
            } else if (best == up) {
                start(j, k) = start(j - 1, k);
            } else {
                start(j, k) = start(j, k - 1);
            }
        }
    }

    std::size_t end = 0;
    for (std::size_t k = 1; k <= h; ++k) {
        if (cost(n, k) <= cost(n, end)) {
            end = k;
        }
    }
    const auto fitStart = static_cast<qsizetype>(start(n, end));
    const auto fitEnd = static_cast<qsizetype>(end);
    if (fitStart >= fitEnd) {
        return std::nullopt;
    }
    const double similarity = std::max(0.0, 1.0 - static_cast<double>(cost(n, end)) / static_cast<double>(n));
    return Location {{fitStart, fitEnd}, similarity};
}

bool contains(const std::vector<TextToken>& tokens, const std::vector<TextToken>& phrase, bool exact)
{
    if (phrase.empty() || tokens.size() < phrase.size()) {
        return false;
    }
    const auto forms = [exact](const std::vector<TextToken>& words) {
        if (!exact) {
            return comparisonForms(words, false);
        }
        std::vector<QString> bare;
        bare.reserve(words.size());
        for (const TextToken& word : words) {
            bare.push_back(composed(word.bareText()));
        }
        return bare;
    };
    const std::vector<QString> text = forms(tokens);
    const std::vector<QString> wanted = forms(phrase);
    for (std::size_t start = 0; start + wanted.size() <= text.size(); ++start) {
        if (std::equal(wanted.begin(), wanted.end(), text.begin() + static_cast<std::ptrdiff_t>(start))) {
            return true;
        }
    }
    return false;
}

}
