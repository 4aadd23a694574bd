#include "AgentHarnessFixtures.h"
#include "Services/AgentHarness/AgentHarnessACP.h"
#include "Services/AgentHarness/AgentHarnessACPError.h"
#include "Services/AgentHarness/AgentHarnessACPReplyCollector.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Support/TemporaryFolder.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

using namespace AgentHarnessACP;
using Error = LLMPostProcessingError;

namespace {

AgentHarnessJSON json(const char* text)
{
    return AgentHarnessJSON::fromData(QByteArray(text)).value();
}

AgentHarnessJSON chunk(const QString& text)
{
    return AgentHarnessJSON::object({{"sessionUpdate", "agent_message_chunk"},
                                     {"content", AgentHarnessJSON::object({{"type", "text"}, {"text", text}})}});
}

std::variant<AgentHarnessReply, Error::Case> finished(ReplyCollector& collector, std::optional<QString> stopReason)
{
    try {
        return collector.reply(stopReason);
    } catch (const Error& error) {
        return error.errorCase();
    }
}

}

TEST(AgentHarnessACPLaunch, CopilotAndDroidLaunchesFollowTheirHelp)
{
    const auto copilotFull = capabilitiesFromHelp("copilot-help-acp.txt");
    const auto withoutLookups = AgentHarnessProfile::acpLaunch(LLMProvider::githubCopilot, copilotFull, false);
    ASSERT_TRUE(withoutLookups);
    EXPECT_EQ(withoutLookups->arguments,
              (QStringList {"--acp", "--no-auto-update", "--disable-builtin-mcps", "--no-custom-instructions",
                            "--no-ask-user", "--log-level", "none", "--available-tools=tarvik-no-tools"}));
    EXPECT_EQ(withoutLookups->ignoredNoticePrefixes, (QStringList {"Info: ", "Warning: "}));
    EXPECT_EQ(withoutLookups->retryNoticePrefix, "Info: ");
    EXPECT_EQ(withoutLookups->preferredMode, std::nullopt);
    EXPECT_TRUE(withoutLookups->allowedToolKinds.isEmpty());
    const auto withLookups = AgentHarnessProfile::acpLaunch(LLMProvider::githubCopilot, copilotFull, true);
    ASSERT_TRUE(withLookups);
    EXPECT_EQ(withLookups->arguments.last(), "--available-tools=web_fetch");
    EXPECT_EQ(withLookups->allowedToolKinds, (QSet<QString> {"fetch", "search", "think"}));
    EXPECT_NE(withLookups, withoutLookups);
    EXPECT_EQ(AgentHarnessProfile::acpLaunch(LLMProvider::githubCopilot,
                                             capabilitiesFromHelp("copilot-help-acp-minimal.txt"), false)
                  ->arguments,
              (QStringList {"--acp", "--available-tools=tarvik-no-tools"}));

    const auto droid =
        AgentHarnessProfile::acpLaunch(LLMProvider::factoryDroid, capabilitiesFromHelp("droid-help-acp.txt"), true);
    ASSERT_TRUE(droid);
    EXPECT_EQ(droid->arguments,
              (QStringList {"exec", "--output-format", "acp", "--only-tools", "WebSearch,FetchUrl",
                            "--append-system-prompt", AgentHarnessProfile::lookupGuard}));
    EXPECT_EQ(droid->preferredMode, "normal");
    EXPECT_TRUE(droid->ignoredNoticePrefixes.isEmpty());
    EXPECT_EQ(droid->retryNoticePrefix, std::nullopt);
    EXPECT_EQ(
        AgentHarnessProfile::acpLaunch(LLMProvider::factoryDroid, capabilitiesFromHelp("droid-help-acp.txt"), false)
            ->arguments,
        (QStringList {"exec", "--output-format", "acp", "--only-tools", "TodoWrite", "--append-system-prompt",
                      AgentHarnessProfile::plainGuard}));

    const std::tuple<const char*, LLMProvider, const char*, bool> none[] = {
        {"copilot without --available-tools", LLMProvider::githubCopilot, "copilot-help-full.txt", false},
        {"droid with acp on another line", LLMProvider::factoryDroid, "droid-help-acp-elsewhere.txt", false},
        {"gemini asked for lookups", LLMProvider::geminiCLI, "copilot-help-acp.txt", true},
        {"claude", LLMProvider::claudeCode, "copilot-help-acp.txt", false},
    };
    for (const auto& [name, provider, help, lookups] : none) {
        EXPECT_EQ(AgentHarnessProfile::acpLaunch(provider, capabilitiesFromHelp(help), lookups), std::nullopt) << name;
    }
}

TEST(AgentHarnessACPLaunch, UpdateNoticesOnlyWithoutALaunch)
{
    TemporaryFolder folder;
    const QString cellar = folder.path() + "/Cellar/copilot-cli/1.0/bin";
    ASSERT_TRUE(QDir().mkpath(cellar));
    QFile(cellar + "/copilot").open(QIODevice::WriteOnly);
    ASSERT_TRUE(QFile::link(cellar + "/copilot", folder.path() + "/copilot"));
    const auto old = capabilitiesFromHelp("copilot-help-full.txt");
    const QString notice = "This version of GitHub Copilot CLI offers only a few models and starts again for every "
                           "dictation. Update it with %1 to choose any model on your plan and rewrite faster.";
    EXPECT_EQ(AgentHarnessProfile::updateNotice(LLMProvider::githubCopilot, old, folder.path() + "/copilot"),
              notice.arg("brew upgrade copilot-cli"));
    EXPECT_EQ(AgentHarnessProfile::updateNotice(LLMProvider::githubCopilot, old, "/usr/local/bin/copilot"),
              notice.arg("npm install -g @github/copilot"));
    EXPECT_EQ(AgentHarnessProfile::updateNotice(LLMProvider::factoryDroid, capabilitiesFromHelp("droid-help-full.txt"),
                                                "/usr/bin/droid"),
              "This version of Factory Droid starts again for every dictation. Update it to keep it ready between "
              "dictations and rewrite faster.");
    EXPECT_EQ(AgentHarnessProfile::updateNotice(LLMProvider::githubCopilot,
                                                capabilitiesFromHelp("copilot-help-acp.txt"), "/usr/bin/copilot"),
              std::nullopt);
    EXPECT_EQ(AgentHarnessProfile::updateNotice(LLMProvider::claudeCode, old, "/usr/bin/claude"), std::nullopt);
}

TEST(AgentHarnessACPSession, ConfigOptionsFlattenGroupsAndSkipOddElements)
{
    const auto options = configOptions(json(R"([
        {"id": "model", "category": "model", "currentValue": "a", "options": [
            {"value": "a", "name": "A", "description": "first", "_meta": {"x": 1}},
            {"group": "more", "options": [{"value": "b"}, {"options": [{"value": "c", "name": 3}]}]},
            "odd", 7
        ]},
        {"id": "empty", "category": 5},
        {"category": "no id"},
        "not an object"
    ])"));
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].id, "model");
    EXPECT_EQ(options[0].category, "model");
    EXPECT_EQ(options[0].currentValue, "a");
    EXPECT_EQ(options[0].values(), (QStringList {"a", "b", "c"}));
    EXPECT_EQ(options[0].choices[0], (ConfigChoice {"a", "A", "first", json(R"({"x": 1})")}));
    EXPECT_EQ(options[0].choices[2], (ConfigChoice {"c", std::nullopt, std::nullopt, std::nullopt}));
    EXPECT_EQ(options[1], (ConfigOption {"empty", std::nullopt, std::nullopt, {}}));
    EXPECT_TRUE(configOptions(json(R"({"id": "x"})")).empty());
    EXPECT_TRUE(configOptions(std::nullopt).empty());
}

TEST(AgentHarnessACPSession, ModelsFromTheModelOptionOrTheModelList)
{
    const auto list = models(json(R"({"models": {"availableModels": [
        {"modelId": "gpt-5", "name": "GPT-5", "description": "GPT-5", "_meta": {"copilotUsage": "1x"}},
        {"modelId": "gpt-5"},
        {"modelId": ""},
        {"modelId": "o3", "name": "", "description": "Reasoning", "_meta": {"copilotEnablement": "disabled"}},
        {"modelId": "x", "description": "x", "_meta": {"copilotUsage": "", "copilotEnablement": "enabled"}},
        {"name": "no id"}
    ]}})"));
    const std::vector<LocalLLMModel> expected {
        {"gpt-5", "GPT-5", "gpt-5 \u00B7 1x premium requests"},
        {"o3", "o3", "o3 \u00B7 Reasoning \u00B7 not enabled"},
        {"x", "x", "x"},
    };
    EXPECT_EQ(list, expected);
    EXPECT_TRUE(models(json(R"({"configOptions": [{"id": "m", "category": "model", "options": []}],
        "models": {"availableModels": [{"modelId": "gpt-5"}]}})"))
                    .empty());
    EXPECT_EQ(models(json(R"({"configOptions": [{"id": "m", "category": "model", "options": [{"value": "a"}]},
        {"id": "n", "category": "model", "options": [{"value": "b"}]}]})")),
              (std::vector<LocalLLMModel> {{"a", "a", "a"}}));
}

TEST(AgentHarnessACPSession, FastestReasoning)
{
    EXPECT_EQ(fastestReasoning({"high", "low", "minimal"}), "minimal");
    EXPECT_EQ(fastestReasoning({"off", "none"}), "none");
    EXPECT_EQ(fastestReasoning({"medium", "Low"}), std::nullopt);
}

TEST(AgentHarnessACPSession, PermissionOutcomes)
{
    const auto fetch = json(R"({"toolCall": {"kind": "fetch"}, "options": [
        {"kind": "allow_always", "optionId": "always"},
        {"kind": "allow_once", "optionId": "once"},
        {"kind": "allow_once", "optionId": "second"},
        {"kind": "reject_once", "optionId": "no"}]})");
    const auto selected = [](const char* id) {
        return AgentHarnessJSON::object(
            {{"outcome", AgentHarnessJSON::object({{"outcome", "selected"}, {"optionId", id}})}});
    };
    const auto cancelled =
        AgentHarnessJSON::object({{"outcome", AgentHarnessJSON::object({{"outcome", "cancelled"}})}});
    EXPECT_EQ(permissionOutcome(fetch, AgentHarnessProfile::lookupToolKinds), selected("once"));
    EXPECT_EQ(permissionOutcome(fetch, {}), selected("no"));
    EXPECT_EQ(permissionOutcome(json(R"({"toolCall": {"kind": "fetch"}, "options": [{"kind": "allow_always",
        "optionId": "a"}, {"kind": "reject_always", "optionId": "b"}]})"),
                                AgentHarnessProfile::lookupToolKinds),
              cancelled);
    EXPECT_EQ(permissionOutcome(json(R"({"options": [{"kind": "reject_once", "optionId": 3}]})"), {}), cancelled);
    EXPECT_EQ(permissionOutcome(std::nullopt, AgentHarnessProfile::lookupToolKinds), cancelled);
}

TEST(AgentHarnessACPReply, CollectorSequences)
{
    struct Sequence {
        const char* name;
        bool copilot;
        QStringList chunks;
        std::optional<QString> stopReason;
        std::variant<AgentHarnessReply, Error::Case> expected;
    };
    const Sequence sequences[] = {
        {"notices before the answer dropped",
         true,
         {"Info: starting", "Warning: slow", "The ", "answer."},
         "end_turn",
         AgentHarnessReply {"The answer."}},
        {"retry notice discards half an answer",
         true,
         {"Half an ", "Info: Request failed. RETRYING...\n", "Whole."},
         "end_turn",
         AgentHarnessReply {"Whole."}},
        {"late Info chunk kept",
         true,
         {"Answer", "\nInfo: part of it"},
         "end_turn",
         AgentHarnessReply {"Answer\nInfo: part of it"}},
        {"sign-in error wins over a normal end",
         true,
         {"Text", "Error: Unauthorized request"},
         "end_turn",
         Error::Case::harnessSignInRequired},
        {"no-response notice after text",
         true,
         {"Text", "Error: No response was returned. Send your message again to retry."},
         "end_turn",
         Error::Case::harnessNoResponse},
        {"max_tokens without text", false, {}, "max_tokens", AgentHarnessReply {"", true}},
        {"white space only", false, {" \n", "\t"}, "end_turn", Error::Case::invalidResponse},
        {"refusal", false, {"No."}, "refusal", Error::Case::harnessFailed},
        {"cancelled beats a recorded failure",
         true,
         {"Error: quota exceeded"},
         "cancelled",
         Error::Case::harnessFailed},
        {"no stop reason", false, {"```\nfenced\n```"}, std::nullopt, AgentHarnessReply {"fenced"}},
    };
    for (const auto& sequence : sequences) {
        SCOPED_TRACE(sequence.name);
        ReplyCollector collector = sequence.copilot
            ? ReplyCollector({"Info: ", "Warning: "}, QStringLiteral("Info: "), true)
            : ReplyCollector({}, std::nullopt, false);
        for (const auto& text : sequence.chunks) {
            collector.receive(chunk(text));
        }
        EXPECT_EQ(finished(collector, sequence.stopReason), sequence.expected);
    }
}

TEST(AgentHarnessACPReply, OnlyTextChunksOfTheAgentMessageCount)
{
    ReplyCollector collector({}, std::nullopt, false);
    collector.receive(json(R"({"sessionUpdate": "agent_thought_chunk", "content": {"type": "text", "text": "a"}})"));
    collector.receive(json(R"({"sessionUpdate": "agent_message_chunk", "content": {"type": "image", "text": "b"}})"));
    collector.receive(json(R"({"sessionUpdate": "agent_message_chunk", "content": {"type": "text", "text": 3}})"));
    collector.receive(json(R"(["agent_message_chunk"])"));
    collector.receive(json(R"({"sessionUpdate": "agent_message_chunk", "content": {"type": "text", "text": "c"}})"));
    EXPECT_EQ(collector.reply("end_turn"), AgentHarnessReply {"c"});
}

TEST(AgentHarnessACPFailure, ProtocolFailuresBecomeTheSentencesUsersSee)
{
    const struct {
        AgentHarnessACPError error;
        Error::Case expected;
    } cases[] = {
        {AgentHarnessACPError::remote(-32000, "Something else entirely"), Error::Case::harnessSignInRequired},
        {AgentHarnessACPError::remote(-32000, "Model not found"), Error::Case::harnessSignInRequired},
        {AgentHarnessACPError::remote(-32603, "Model not found: gpt-9"), Error::Case::harnessModelUnavailable},
        {AgentHarnessACPError::remote(-32603, "Rate limit exceeded"), Error::Case::harnessUsageLimit},
        {AgentHarnessACPError::remote(-32603, "Internal error"), Error::Case::harnessFailed},
        {AgentHarnessACPError::closed("Error: not logged in\n"), Error::Case::harnessSignInRequired},
        {AgentHarnessACPError::closed("Error: quota used up"), Error::Case::harnessUsageLimit},
        {AgentHarnessACPError::closed(""), Error::Case::harnessFailed},
        {AgentHarnessACPError::timedOut(), Error::Case::timedOut},
        {AgentHarnessACPError::incompatible(), Error::Case::harnessUnsupported},
    };
    for (const auto& [error, expected] : cases) {
        EXPECT_EQ(failure(error).errorCase(), expected) << error.what() << " " << error.message().toStdString();
    }
}
