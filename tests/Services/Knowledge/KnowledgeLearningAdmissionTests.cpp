#include "Constants/BuildConfig.h"
#include "KnowledgeLearningFixture.h"

#include <functional>

namespace {

using Service = KnowledgeLearningService;
using State = Service::State;

class KnowledgeLearningAdmission : public KnowledgeLearningFixture { };

WrittenMessage withSurroundings(WrittenMessage message)
{
    message.context = QStringLiteral("Earlier in the thread");
    message.windowTitle = QStringLiteral("Chat with Ann");
    message.recipients.to = QStringList {QStringLiteral("Ann Lee")};
    message.site = QStringLiteral("chat.example.com");
    return message;
}

}

TEST_F(KnowledgeLearningAdmission, AcceptsAndMeasuresByTheSettings)
{
    struct Case {
        const char* what;
        std::function<void(State&)> settings;
        std::function<void(WrittenMessage&)> change;
        KnowledgeSource source;
        bool accepted;
        bool measured;
    };
    const auto none = [](auto&) {};
    const auto cloud = [](State& s) { s = KnowledgeLearningFixture::cloudState(true); };
    const std::vector<Case> cases = {
        {"local dictation", none, none, KnowledgeSource::dictated, true, true},
        {"local typed", none, none, KnowledgeSource::typed, true, true},
        {"unverified cloud dictation",
         [&](State& s) {
             cloud(s);
             s.rewriting.isCloudConnectionVerified = false;
         },
         none, KnowledgeSource::dictated, false, true},
        {"unverified cloud typed",
         [&](State& s) {
             cloud(s);
             s.rewriting.isCloudConnectionVerified = false;
         },
         none, KnowledgeSource::typed, false, true},
        {"unverified agent tool dictation",
         [&](State& s) {
             cloud(s);
             s.rewriting.provider = LLMProvider::claudeCode;
             s.rewriting.isCloudConnectionVerified = false;
         },
         none, KnowledgeSource::dictated, false, true},
        {"cloud dictation without knowledge permission",
         [](State& s) { s = KnowledgeLearningFixture::cloudState(false); }, none, KnowledgeSource::dictated, false,
         true},
        {"cloud dictation with knowledge permission", cloud, none, KnowledgeSource::dictated, true, true},
        {"learning switched off", [](State& s) { s.learning.choice = false; }, none, KnowledgeSource::dictated, false,
         false},
        {"dictation in an app excluded from context",
         [](State& s) { s.writingContext.excludedBundleIdentifiers = {QStringLiteral("ORG.example.chat")}; }, none,
         KnowledgeSource::dictated, false, false},
        {"typed with the companion not learning", [](State& s) { s.companion.learnsFromWriting = false; }, none,
         KnowledgeSource::typed, false, false},
        {"typed on a subdomain of an excluded site",
         [](State& s) { s.companion.excludedSites = {QStringLiteral("example.com")}; },
         [](WrittenMessage& m) { m.site = QStringLiteral("mail.example.com"); }, KnowledgeSource::typed, false, false},
        {"typed without site or app", none,
         [](WrittenMessage& m) {
             m.site.reset();
             m.bundleIdentifier.reset();
         },
         KnowledgeSource::typed, true, true},
        {"typed in Tarvik itself", none,
         [](WrittenMessage& m) { m.bundleIdentifier = QString::fromLatin1(BuildConfig::appIdentifier); },
         KnowledgeSource::typed, false, false},
        {"typed with an empty app", none, [](WrittenMessage& m) { m.bundleIdentifier = QString(); },
         KnowledgeSource::typed, false, false},
        {"typed in an app excluded from context",
         [](State& s) { s.writingContext.excludedBundleIdentifiers = {QStringLiteral("org.example.chat")}; }, none,
         KnowledgeSource::typed, false, false},
        {"dictation with no app", none, [](WrittenMessage& m) { m.bundleIdentifier.reset(); },
         KnowledgeSource::dictated, true, true},
    };
    for (const Case& c : cases) {
        State settings = localState();
        c.settings(settings);
        WrittenMessage message = typed(QStringLiteral("Fine by me."));
        message.source = c.source;
        c.change(message);
        EXPECT_EQ(Service::accepts(message, settings), c.accepted) << c.what;
        EXPECT_EQ(Service::measures(message, settings), c.measured) << c.what;
    }
}

TEST_F(KnowledgeLearningAdmission, EachSourceLearnsWithItsOwnModel)
{
    State settings = localState();
    settings.learning.learningModel = QStringLiteral("  qwen3 ");
    settings.learning.learningReasoning = LocalLLMRefinementMode::fast;
    settings.companion.model = QStringLiteral("gemma3");
    const auto dictated = Service::configuration(KnowledgeSource::dictated, settings);
    const auto typedModel = Service::configuration(KnowledgeSource::typed, settings);
    ASSERT_TRUE(dictated && typedModel);
    EXPECT_EQ(dictated->model, QStringLiteral("qwen3"));
    EXPECT_EQ(dictated->refinementMode, LocalLLMRefinementMode::fast);
    EXPECT_EQ(typedModel->model, QStringLiteral("gemma3"));
    EXPECT_EQ(typedModel->refinementMode, LocalLLMRefinementMode::standard);
}

TEST_F(KnowledgeLearningAdmission, PermittedBlanksADictationsSurroundingsOnlyWithoutContextLearning)
{
    State allowed = localState();
    allowed.writingContext.isEnabled = true;
    allowed.learning.contextGrant = WritingCompanionSettings::grant(allowed.rewriting);
    State excluded = allowed;
    excluded.writingContext.excludedBundleIdentifiers = {QStringLiteral("org.example.chat")};
    const State denied = localState();

    const WrittenMessage spoken = withSurroundings(dictation(QStringLiteral("See you at noon")));
    EXPECT_EQ(Service::permitted(spoken, allowed), spoken);
    for (const State& settings : {denied, excluded}) {
        const WrittenMessage blanked = Service::permitted(spoken, settings);
        EXPECT_TRUE(blanked.context.isEmpty());
        EXPECT_EQ(blanked.windowTitle, std::nullopt);
        EXPECT_TRUE(blanked.recipients.isEmpty());
        EXPECT_EQ(blanked.site, spoken.site);
        EXPECT_EQ(blanked.written, spoken.written);
    }

    WrittenMessage siteOnly = dictation(QStringLiteral("See you at noon"));
    siteOnly.site = QStringLiteral("chat.example.com");
    EXPECT_EQ(Service::permitted(siteOnly, denied), siteOnly);
    const WrittenMessage typedMessage = withSurroundings(typed(QStringLiteral("See you at noon")));
    EXPECT_EQ(Service::permitted(typedMessage, denied), typedMessage);
}
