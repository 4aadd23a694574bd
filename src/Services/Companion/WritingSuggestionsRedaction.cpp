#include "Services/Companion/WritingSuggestions.h"

#include "Utilities/IcuRegex.h"
#include "Utilities/IndexRange.h"

#include <algorithm>
#include <array>
#include <vector>

namespace WritingSuggestions {

namespace {

const QString marker = QStringLiteral("[hidden]");

struct RedactionRow {
    QString pattern;
    QString replacementTemplate;
};

// Applied in this order, each over the output of the rows before it. The fixed prefixes are the
// published forms of the keys they describe.
const std::array<RedactionRow, 10>& redactionTable()
{
    static const std::array<RedactionRow, 10> rows {{
        // A value assigned to a name that holds a secret-like keyword: the name and separator stay.
        {QStringLiteral(
             R"((?i)(?<![A-Za-z0-9_])([A-Za-z0-9_]*(?:password|passwd|pwd|secret|token|api[_-]?key)(?:_[A-Za-z0-9_]*)?["']?\s*[:=]\s*["']?)[^\s"',;]+)"),
         QStringLiteral("$1[hidden]")},
        // The password of credentials inside a URL.
        {QStringLiteral(R"((?i)\b([A-Za-z][A-Za-z0-9+.\-]*://[^\s:/@]+:)[^\s@/]+@)"), QStringLiteral("$1[hidden]@")},
        {QStringLiteral(R"((?i)\b(bearer\s+)(?=[A-Za-z0-9._~+/\-]*[0-9])[A-Za-z0-9._~+/\-]{8,}=*)"),
         QStringLiteral("$1[hidden]")},
        // A cloud vendor's API key: exactly 39 characters, whatever follows.
        {QStringLiteral(R"(\bAIza[0-9A-Za-z_\-]{35})"), marker},
        // Service keys with a key-type prefix (secret, publishable, restricted).
        {QStringLiteral(R"(\b(?:sk|pk|rk)-[A-Za-z0-9_\-]{16,})"), marker},
        // Code-hosting access tokens: personal, OAuth, user, server and refresh.
        {QStringLiteral(R"(\bgh[pousr]_[A-Za-z0-9]{20,})"), marker},
        // Chat-workspace tokens: bot, app, personal, refresh and session.
        {QStringLiteral(R"(\bxox[baprs]-[A-Za-z0-9\-]{10,})"), marker},
        // Cloud access-key identifiers: a longer run is not one.
        {QStringLiteral(R"(\bAKIA[A-Z0-9]{16}\b)"), marker},
        // JSON Web Tokens: the header's base64url encoding begins with "eyJ" ("{\"").
        {QStringLiteral(R"(\beyJ[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,}\.[A-Za-z0-9_\-]{8,})"), marker},
        // Long opaque strings mixing letters and digits.
        {QStringLiteral(
             R"((?<![A-Za-z0-9+/_\-])(?=[A-Za-z0-9+/_\-]*[0-9])(?=[A-Za-z0-9+/_\-]*[A-Za-z])[A-Za-z0-9+/_\-]{40,}={0,2})"),
         marker},
    }};
    return rows;
}

struct CompiledRow {
    IcuRegex expression;
    QString replacementTemplate;
};

// A row whose pattern does not compile hides nothing rather than stopping the others.
const std::vector<CompiledRow>& compiledTable()
{
    static const std::vector<CompiledRow> compiled = [] {
        std::vector<CompiledRow> rows;
        for (const RedactionRow& row : redactionTable()) {
            if (auto expression = IcuRegex::compile(row.pattern)) {
                rows.push_back({*expression, row.replacementTemplate});
            }
        }
        return rows;
    }();
    return compiled;
}

// Whole matches of any row that a seam between two texts cuts in two.
std::vector<IndexRange> matchesAcrossSeams(const QString& joined, const std::vector<qsizetype>& seams)
{
    std::vector<IndexRange> cut;
    for (const CompiledRow& row : compiledTable()) {
        for (const IndexRange& match : row.expression.matchRanges(joined)) {
            const bool crossesSeam = std::any_of(
                seams.begin(), seams.end(), [&](qsizetype seam) { return match.start < seam && seam < match.end; });
            if (crossesSeam) {
                cut.push_back(match);
            }
        }
    }
    return cut;
}

// The parts of the cut matches that lie in one text, counted from its start, sorted and with
// overlapping or touching parts united.
std::vector<IndexRange> partsWithin(const std::vector<IndexRange>& cut, const IndexRange& text)
{
    std::vector<IndexRange> parts;
    for (const IndexRange& match : cut) {
        const IndexRange part {std::max(match.start, text.start) - text.start,
                               std::min(match.end, text.end) - text.start};
        if (!part.isEmpty()) {
            parts.push_back(part);
        }
    }
    std::sort(parts.begin(), parts.end(), [](const IndexRange& a, const IndexRange& b) { return a.start < b.start; });
    std::vector<IndexRange> merged;
    for (const IndexRange& part : parts) {
        if (!merged.empty() && part.start <= merged.back().end) {
            merged.back().end = std::max(merged.back().end, part.end);
        } else {
            merged.push_back(part);
        }
    }
    return merged;
}

}

QString redactingSecrets(const QString& text)
{
    QString result = text;
    for (const CompiledRow& row : compiledTable()) {
        result = row.expression.replaceAll(result, row.replacementTemplate);
    }
    return result;
}

QStringList redactingSecrets(const QStringList& texts)
{
    const QString joined = texts.join(QString());
    std::vector<qsizetype> seams;
    qsizetype position = 0;
    for (qsizetype index = 0; index + 1 < texts.size(); ++index) {
        position += texts[index].size();
        seams.push_back(position);
    }
    const std::vector<IndexRange> cut = matchesAcrossSeams(joined, seams);

    QStringList redacted;
    qsizetype start = 0;
    for (const QString& text : texts) {
        QString hidden = text;
        const std::vector<IndexRange> parts = partsWithin(cut, {start, start + text.size()});
        for (auto part = parts.rbegin(); part != parts.rend(); ++part) {
            hidden.replace(part->start, part->size(), marker);
        }
        redacted.append(redactingSecrets(hidden));
        start += text.size();
    }
    return redacted;
}

}
