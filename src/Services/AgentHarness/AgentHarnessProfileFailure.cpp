#include "Services/AgentHarness/AgentHarnessOutputText.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Utilities/IcuRegex.h"

#include <ranges>

namespace AgentHarnessProfile {

namespace {

using Error = LLMPostProcessingError;
using AgentHarnessOutputText::trimmedOfSpacesAndTabs;

struct FailureClass {
    Error::Case errorCase;
    std::initializer_list<const char*> entries;
};

// In order: the first class with an entry in the text decides.
const FailureClass failureClasses[] = {
    {Error::Case::harnessModelUnavailable,
     {"invalid model", "unknown model", "model not found", "not a valid model", "unsupported model",
      "model is not available", "model not available", "no such model", "allowed choices are"}},
    {Error::Case::harnessSignInRequired,
     {"not logged in", "not authenticated", "please log in", "please login", "log in to", "login required",
      "run /login", "/login", "authentication", "unauthorized", "invalid api key", "sign in", "not signed in",
      "auth login"}},
    {Error::Case::harnessUsageLimit,
     {"rate limit", "rate-limit", "too many requests", "quota", "usage limit", "insufficient credit", "out of credits",
      "credit balance"}},
};

const QString copilotNoResponseNotice =
    QStringLiteral("Error: No response was returned. Send your message again to retry.");

// Leading lines are dropped while this holds for them.
bool isCopilotNoticeOrBlank(const QString& line)
{
    return line.startsWith(QLatin1String("Info: ")) || line.startsWith(QLatin1String("Warning: "))
        || trimmedOfSpacesAndTabs(line).isEmpty();
}

}

LLMPostProcessingError failure(const QString& diagnostics)
{
    const QString text = diagnostics.toLower();
    for (const auto& failureClass : failureClasses) {
        if (std::ranges::any_of(failureClass.entries,
                                [&](const char* entry) { return text.contains(QLatin1String(entry)); })) {
            return Error(failureClass.errorCase);
        }
    }
    return Error(Error::Case::harnessFailed);
}

std::optional<LLMPostProcessingError> copilotFailure(const QString& text)
{
    const QString errorPrefix = QStringLiteral("Error: ");
    if (!text.contains(errorPrefix)) {
        return std::nullopt;
    }
    const QString cleaned = cleanedReply(text);
    const QStringList lines = AgentHarnessOutputText::lines(cleaned);
    bool sawNoResponse = cleaned.endsWith(copilotNoResponseNotice);
    for (const QString& line : lines) {
        if (line == copilotNoResponseNotice) {
            sawNoResponse = true;
            continue;
        }
        const QString trimmed = trimmedOfSpacesAndTabs(line);
        if (!trimmed.startsWith(errorPrefix)) {
            continue;
        }
        const Error found = failure(trimmed.mid(errorPrefix.size()));
        if (found.errorCase() != Error::Case::harnessFailed) {
            return found;
        }
    }
    if (sawNoResponse) {
        return Error(Error::Case::harnessNoResponse);
    }
    return std::nullopt;
}

QString removingCopilotUsageSummary(const QString& text)
{
    QStringList lines = text.split(QLatin1Char('\n'));
    const auto summary = std::ranges::find_if(lines, [](const QString& line) {
        return trimmedOfSpacesAndTabs(line).startsWith(QLatin1String("Total usage est:"));
    });
    lines.erase(summary, lines.end());
    QString answer = lines.join(QLatin1Char('\n')).trimmed();
    const QString bullet = QStringLiteral("\u25CF ");
    if (answer.startsWith(bullet)) {
        answer.remove(0, bullet.size());
    }
    return answer;
}

QString removingCopilotNotices(const QString& text)
{
    static const auto retryNotice = IcuRegex::compile(QStringLiteral("(?m)^Info: [^\\n]*?[Rr]etrying\\.\\.\\."));
    QString remaining = text;
    const auto retries = retryNotice->matchRanges(text);
    if (!retries.isEmpty()) {
        remaining = text.mid(retries.last().end);
    }
    QStringList lines = remaining.split(QLatin1Char('\n'));
    const auto answer = std::ranges::find_if_not(lines, isCopilotNoticeOrBlank);
    lines.erase(lines.begin(), answer);
    return lines.join(QLatin1Char('\n'));
}

}
