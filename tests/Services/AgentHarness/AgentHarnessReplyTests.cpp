#include "Services/AgentHarness/AgentHarnessFixtures.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"

#include <gtest/gtest.h>

using namespace AgentHarnessProfile;
using Error = LLMPostProcessingError;
using Format = AgentHarnessOutputFormat;

namespace {

std::variant<AgentHarnessReply, Error::Case> outcome(const QByteArray& output, Format format)
{
    return replyOrFailure([&] { return parseReply(output, format); });
}

AgentHarnessReply reply(const char* text, bool reachedLimit = false)
{
    return {QString::fromUtf8(text), reachedLimit};
}

}

TEST(AgentHarnessReply, ParsesEachOutputFormat)
{
    const std::tuple<const char*, QByteArray, Format, std::variant<AgentHarnessReply, Error::Case>> cases[] = {
        {"last result line counts",
         "{\"type\":\"system\"}\n{\"type\":\"result\",\"result\":\"first\"}\r\n"
         "not json\n  {\"type\":\"result\",\"subtype\":\"success\",\"result\":\" second \"}\n",
         Format::resultJSON(), reply("second")},
        {"max_turns inside a word with is_error",
         "{\"type\":\"result\",\"subtype\":\"error_max_turns_reached\","
         "\"is_error\":true,\"result\":\"partial\"}",
         Format::resultJSON(), reply("partial", true)},
        {"is_error", "{\"type\":\"result\",\"is_error\":true,\"result\":\"Invalid API key\"}", Format::resultJSON(),
         Error::Case::harnessSignInRequired},
        {"other subtype", "{\"type\":\"result\",\"subtype\":\"error_during_execution\"}", Format::resultJSON(),
         Error::Case::harnessFailed},
        {"empty result is an empty reply", "{\"type\":\"result\",\"result\":\"\"}", Format::resultJSON(), reply("")},
        {"no result line", "{\"type\":\"assistant\"}\n[1]\n", Format::resultJSON(), Error::Case::invalidResponse},
        {"result lines split at every line break",
         "{\"type\":\"result\",\"result\":\"a\"}\u2028{\"type\":\"result\",\"result\":\"b\"}\v{\"type\":\"x\"}",
         Format::resultJSON(), reply("b")},
        {"codex: last agent message",
         "{\"type\":\"item.completed\",\"item\":{\"type\":\"agent_message\",\"text\":\"one\"}}\n"
         "{\"type\":\"item.completed\",\"item\":{\"type\":\"reasoning\",\"text\":\"thinking\"}}\n"
         "{\"type\":\"error\",\"message\":\"quota\"}\n"
         "{\"type\":\"item.completed\",\"item\":{\"type\":\"agent_message\",\"text\":\"two\"}}\n"
         "{\"type\":\"turn.completed\"}\n",
         Format::codexEvents(), reply("two")},
        {"codex: turn.failed after a message",
         "{\"type\":\"item.completed\",\"item\":{\"type\":\"agent_message\",\"text\":\"one\"}}\n"
         "{\"type\":\"turn.failed\",\"error\":{\"message\":\"model not found\"}}\n",
         Format::codexEvents(), Error::Case::harnessModelUnavailable},
        {"codex: error without message", "{\"type\":\"error\"}\n", Format::codexEvents(), Error::Case::harnessFailed},
        {"codex: error only", "{\"type\":\"error\",\"message\":\"Rate limit reached\"}\n", Format::codexEvents(),
         Error::Case::harnessUsageLimit},
        {"codex: nothing", "{\"type\":\"turn.started\"}\n", Format::codexEvents(), Error::Case::invalidResponse},
        {"gemini with a progress line", "Loaded cached credentials.\n{\"response\": \"Hi there\", \"stats\": {}}\n",
         Format::geminiJSON(), reply("Hi there")},
        {"gemini: } before {", "} nothing {", Format::geminiJSON(), Error::Case::invalidResponse},
        {"gemini error", "{\"error\": {\"type\": \"ApiError\", \"message\": \"Quota exceeded\"}}", Format::geminiJSON(),
         Error::Case::harnessUsageLimit},
        {"gemini without response", "{\"stats\": {}}", Format::geminiJSON(), Error::Case::invalidResponse},
        {"plain text", "\x1b[32m  done \x1b[0m\n", Format::plainText(), reply("done")},
        {"copilot with usage summary", "\u25cf The answer.\n\nTotal usage est: 1 Premium request\nTotal duration: 3s\n",
         Format::copilotText(true), reply("The answer.")},
        {"copilot retry notice discards the half answer",
         "Info: Request failed. Retrying...\npartial\nInfo: still going retrying...\nWarning: slow\n\nThe answer.\n",
         Format::copilotText(false), reply("The answer.")},
        {"copilot no-response", "Error: No response was returned. Send your message again to retry.\n",
         Format::copilotText(false), Error::Case::harnessNoResponse},
        {"copilot sign-in line", "Error: UNAUTHORIZED: log in first\n", Format::copilotText(false),
         Error::Case::harnessSignInRequired},
    };
    for (const auto& [name, output, format, expected] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(outcome(output, format), expected);
    }
}

TEST(AgentHarnessReply, InvalidUTF8BecomesReplacementCharacters)
{
    EXPECT_EQ(parseReply(QByteArray("caf\xff"), Format::plainText()).text, QStringLiteral("caf\uFFFD"));
}

TEST(AgentHarnessReply, CompletionIsSeenOnlyInAWholeReply)
{
    const std::tuple<const char*, QByteArray, Format, bool> cases[] = {
        {"result line", "{\"type\":\"system\"}\n{\"type\": \"result\", \"result\":\"x\"}\n", Format::resultJSON(),
         true},
        {"result line still open", "{\"type\":\"result\",\"result\":\"x", Format::resultJSON(), false},
        {"result only as a word", "{\"type\":\"assistant\",\"text\":\"result\"}\n", Format::resultJSON(), false},
        {"codex completed", "{\"type\":\"turn.completed\"}\n", Format::codexEvents(), true},
        {"codex failed", "{\"type\":\"turn.failed\"}", Format::codexEvents(), true},
        {"codex running", "{\"type\":\"turn.started\"}\n", Format::codexEvents(), false},
        {"gemini object", "progress\n{\"response\":\"x\"}\n \t", Format::geminiJSON(), true},
        {"gemini braces not yet whole", "{\"response\":\"}", Format::geminiJSON(), false},
        {"gemini empty", "", Format::geminiJSON(), false},
        {"copilot never", "The answer.", Format::copilotText(true), false},
        {"plain text never", "{\"type\":\"result\"}", Format::plainText(), false},
    };
    for (const auto& [name, output, format, complete] : cases) {
        EXPECT_EQ(isReplyComplete(output, format), complete) << name;
    }
}

TEST(AgentHarnessReply, CleaningRemovesEscapesFencesAndTags)
{
    const std::pair<const char*, const char*> cases[] = {
        {"```markdown\nline one\nline two\n```", "line one\nline two"},
        {"  <dictation>Just this.</dictation>\n", "Just this."},
        {"```\n<dictation>\nTagged.\n</dictation>\n```", "Tagged."},
        {"\x1b[1;31mRed\x1b[0m and \x1b[?25lplain", "Red and plain"},
        {"``` ```", "``` ```"},
        {"`````", "`````"},
        {"<dictation>only an opening", "<dictation>only an opening"},
    };
    for (const auto& [text, cleaned] : cases) {
        EXPECT_EQ(cleanedReply(QString::fromUtf8(text)), QString::fromUtf8(cleaned)) << text;
    }
}
