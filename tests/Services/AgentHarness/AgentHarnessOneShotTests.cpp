#include "Services/AgentHarness/AgentHarnessFixtures.h"
#include "Services/AgentHarness/AgentHarnessOneShot.h"

#include <gtest/gtest.h>
#include <variant>

using namespace AgentHarnessOneShot;
using Error = LLMPostProcessingError;
using Format = AgentHarnessOutputFormat;

namespace {

std::variant<AgentHarnessReply, Error::Case> outcome(const AgentHarnessProcessResult& result, Format format)
{
    return replyOrFailure([&] { return reply(result, format); });
}

const QByteArray resultLine = R"({"type":"result","subtype":"success","is_error":false,"result":"Hello."})";

}

TEST(AgentHarnessOneShot, OnlyTheJSONFormatsEndBeforeTheTool)
{
    EXPECT_TRUE(supportsEarlyCompletion(Format::resultJSON()));
    EXPECT_TRUE(supportsEarlyCompletion(Format::codexEvents()));
    EXPECT_TRUE(supportsEarlyCompletion(Format::geminiJSON()));
    EXPECT_FALSE(supportsEarlyCompletion(Format::copilotText(true)));
    EXPECT_FALSE(supportsEarlyCompletion(Format::plainText()));
}

TEST(AgentHarnessOneShot, DiagnosticsAreTheErrorsAndTheTailOfTheOutput)
{
    AgentHarnessProcessResult result {1, "early " + QByteArray(9000, 'x') + " Rate limit", "warning\n"};
    const QString text = diagnostics(result);
    EXPECT_TRUE(text.startsWith("warning\n\n"));
    EXPECT_EQ(text.size(), QStringLiteral("warning\n\n").size() + diagnosticOutputBytes);
    EXPECT_FALSE(text.contains("early"));
    EXPECT_EQ(failure(result).errorCase(), Error::Case::harnessUsageLimit);

    // Only what lies beyond the tail is left out: a reason printed before it is not seen.
    result.standardOutput = "Rate limit " + QByteArray(9000, 'x');
    EXPECT_EQ(failure(result).errorCase(), Error::Case::harnessFailed);
}

TEST(AgentHarnessOneShot, ACharacterCutByTheTailGivesOneReplacementCharacter)
{
    const QByteArray emoji = "\xF0\x9F\x98\x80";
    // The tail begins with the last three bytes of the emoji.
    const AgentHarnessProcessResult cut {1, "a" + emoji + QByteArray(diagnosticOutputBytes - 3, 'b'), "\xFF"};
    const QString text = diagnostics(cut);
    EXPECT_EQ(text.left(3), QString(QChar::ReplacementCharacter) + "\n" + QChar::ReplacementCharacter);
    EXPECT_EQ(text.mid(3), QString(diagnosticOutputBytes - 3, 'b'));

    // An output within the tail is decoded as it stands.
    const AgentHarnessProcessResult whole {1, emoji + "b", {}};
    EXPECT_EQ(diagnostics(whole), "\n" + QString::fromUtf8(emoji) + "b");
}

TEST(AgentHarnessOneShot, TheOutcomeOfARun)
{
    const AgentHarnessReply hello {"Hello."};
    const QByteArray signIn = "Error: not logged in";
    const struct {
        const char* name;
        std::optional<int32_t> status;
        QByteArray output;
        QByteArray errors;
        Format format;
        std::variant<AgentHarnessReply, Error::Case> expected;
    } cases[] = {
        {"complete reply, no status", std::nullopt, resultLine, {}, Format::resultJSON(), hello},
        {"reply, status 0", 0, resultLine, {}, Format::resultJSON(), hello},
        {"reply, status 1", 1, resultLine, {}, Format::resultJSON(), Error::Case::harnessFailed},
        {"reply, status 1, sign-in", 1, resultLine, signIn, Format::resultJSON(), Error::Case::harnessSignInRequired},
        {"plain reply, status 2", 2, "Hello.", "unknown model x", Format::plainText(),
         Error::Case::harnessModelUnavailable},
        {"empty plain reply, status 0", 0, "", {}, Format::plainText(), AgentHarnessReply {}},
        {"unreadable, status 0", 0, "garbage", {}, Format::resultJSON(), Error::Case::invalidResponse},
        {"unreadable, status 1", 1, "garbage", {}, Format::resultJSON(), Error::Case::harnessFailed},
        {"unreadable, no status", std::nullopt, "garbage", {}, Format::geminiJSON(), Error::Case::harnessFailed},
        {"unreadable, status 0, sign-in", 0, "garbage", signIn, Format::codexEvents(),
         Error::Case::harnessSignInRequired},
        {"unreadable, status 1, model",
         1,
         "Error: unknown model",
         {},
         Format::geminiJSON(),
         Error::Case::harnessModelUnavailable},
        {"unreadable, status 1, limit",
         1,
         {},
         "429 Too Many Requests",
         Format::resultJSON(),
         Error::Case::harnessUsageLimit},
        {"failure in the output, status 0",
         0,
         R"({"type":"result","subtype":"success","is_error":true,"result":"Invalid API key"})",
         {},
         Format::resultJSON(),
         Error::Case::harnessSignInRequired},
        {"failure in the output, status 1",
         1,
         R"({"error":{"type":"quota","message":"exceeded"}})",
         {},
         Format::geminiJSON(),
         Error::Case::harnessUsageLimit},
    };
    for (const auto& test : cases) {
        EXPECT_EQ(outcome({test.status, test.output, test.errors}, test.format), test.expected) << test.name;
    }
}
