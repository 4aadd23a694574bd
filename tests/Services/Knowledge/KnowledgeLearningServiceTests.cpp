#include "KnowledgeLearningFixture.h"
#include "Platform/Desktop/DesktopEntryName.h"

namespace {

class KnowledgeLearningInputs : public KnowledgeLearningFixture {
protected:
    DictationRecord record(const std::optional<WritingContextSnapshot>& context = std::nullopt) const
    {
        DictationRecord result;
        result.historyID = QUuid::createUuid();
        result.date = secondsAgo(30);
        result.scope = LearningScope {InterfaceSurface::chat, QStringLiteral("en")};
        result.pasted = QStringLiteral("as pasted");
        result.bundleIdentifier = QStringLiteral("org.example.not-installed");
        result.applicationName = QStringLiteral("Chat");
        result.context = context;
        return result;
    }
};

}

TEST_F(KnowledgeLearningInputs, ADictationIsMeasuredAndQueuedByItsWords)
{
    struct Case {
        const char* finalText;
        bool measuredIt;
        bool queuedIt;
    };
    const Case cases[] = {
        {" \n\t ", false, false},
        {"Sounds good", true, false},
        {"  Sounds good then\n", true, true},
    };
    for (const Case& c : cases) {
        make();
        measured.clear();
        service->dictated(record(), QString::fromUtf8(c.finalText));
        EXPECT_EQ(measured.size(), c.measuredIt ? 1u : 0u) << c.finalText;
        EXPECT_EQ(service->waitingCount(), c.queuedIt ? 1 : 0) << c.finalText;
    }
    const WrittenMessage& queued = service->queue().front();
    EXPECT_EQ(queued.written, QStringLiteral("Sounds good then"));
    EXPECT_EQ(queued.source, KnowledgeSource::dictated);
    EXPECT_TRUE(service->recent().empty()) << "only typed messages are recent";
    EXPECT_EQ(measured.front().baseline, QStringLiteral("as pasted"));
    EXPECT_EQ(measured.front().language, QStringLiteral("en"));
    EXPECT_TRUE(measured.front().structure);
}

TEST_F(KnowledgeLearningInputs, ADictationTakesItsSurroundingsFromTheSnapshot)
{
    service->dictated(record(), QStringLiteral("one two three"));
    WrittenMessage bare = service->queue().back();
    EXPECT_TRUE(bare.context.isEmpty());
    EXPECT_EQ(bare.windowTitle, std::nullopt);
    EXPECT_TRUE(bare.recipients.isEmpty());
    EXPECT_EQ(bare.appName, QStringLiteral("Chat"));

    WritingContextSnapshot snapshot;
    snapshot.nearbyText = QStringLiteral("  Ann: lunch? \n");
    snapshot.beforeCursor = QString(500, QLatin1Char('x')) + QString(2000, QLatin1Char('y'));
    snapshot.windowTitle = QStringLiteral("   ");
    snapshot.recipients.to = QStringList {QStringLiteral("Ann Lee")};
    DictationRecord withContext = record(snapshot);
    withContext.applicationName.reset();
    service->dictated(withContext, QStringLiteral("one two three"));
    const WrittenMessage& full = service->queue().back();
    EXPECT_EQ(full.context, QStringLiteral("Ann: lunch?\n") + QString(2000, QLatin1Char('y')));
    EXPECT_EQ(full.windowTitle, std::nullopt) << "a blank title is none";
    EXPECT_EQ(full.recipients.to, QStringList {QStringLiteral("Ann Lee")});
    EXPECT_EQ(full.appName, QStringLiteral("An app"));
    EXPECT_EQ(full.historyID, withContext.historyID);
}

TEST_F(KnowledgeLearningInputs, ATerminalDictationHidesSecretsBeforeItIsMeasuredOrQueued)
{
    WritingContextSnapshot snapshot;
    snapshot.beforeCursor = QStringLiteral("$ export API_KEY=abc123secret\n$ ");
    DictationRecord terminal = record(snapshot);
    terminal.scope.surface = InterfaceSurface::terminal;
    service->dictated(terminal, QStringLiteral("set password: hunter22 now please"));
    const WrittenMessage& queued = service->queue().back();
    EXPECT_EQ(queued.written, QStringLiteral("set password: [hidden] now please"));
    EXPECT_EQ(queued.context, QStringLiteral("$ export API_KEY=[hidden]\n$"));
    EXPECT_EQ(measured.back().text, queued.written);
}

TEST_F(KnowledgeLearningInputs, AppNamesComeFromDesktopEntriesOfPlainIds)
{
    EXPECT_EQ(KnowledgeLearningService::appName(std::nullopt), QStringLiteral("An app"));
    EXPECT_EQ(KnowledgeLearningService::appName(QStringLiteral("org.example.not-installed")), QStringLiteral("An app"));

    folder.writeFile(QStringLiteral("share/applications/org.example.Notes.desktop"),
                     "[Desktop Action new]\nName=New note\n[Desktop Entry]\nName[de]=Notizen\nName=Notes\n");
    folder.writeFile(QStringLiteral("notes.desktop"), "[Desktop Entry]\nName=Outside\n");
    const QStringList folders {folder.filePath(QStringLiteral("share"))};
    EXPECT_EQ(DesktopEntryName::ofApp(QStringLiteral("org.example.Notes"), folders), QStringLiteral("Notes"));
    EXPECT_EQ(DesktopEntryName::ofApp(QStringLiteral("../../notes"), folders), std::nullopt);
    EXPECT_EQ(DesktopEntryName::ofApp(QStringLiteral("org example"), folders), std::nullopt);
}

TEST_F(KnowledgeLearningInputs, TheListsKeepTheNewestTwentyFour)
{
    for (int number = 1; number <= 25; ++number) {
        queue(typed(QStringLiteral("Message %1").arg(number)));
    }
    queue(dictation(QStringLiteral("Dictated")));
    EXPECT_EQ(service->waitingCount(), 24);
    EXPECT_EQ(written().front(), QStringLiteral("Message 3"));
    EXPECT_EQ(written().back(), QStringLiteral("Dictated"));
    ASSERT_EQ(service->recent().size(), 24u);
    EXPECT_EQ(service->recent().front().written, QStringLiteral("Message 2"));
}

TEST_F(KnowledgeLearningInputs, RejectedMessagesAreStillMeasuredAndUnqueuedOnesOnlyMeasured)
{
    state.rewriting.provider = LLMProvider::openAI;
    queue(dictation(QStringLiteral("not for an unverified cloud")));
    service->receive(typed(QStringLiteral("measured only")), std::nullopt, std::nullopt, false);
    EXPECT_EQ(measured.size(), 2u);
    EXPECT_EQ(service->waitingCount(), 0);
    EXPECT_TRUE(service->recent().empty());
}

TEST_F(KnowledgeLearningInputs, ASettingsChangeDropsWhatItNoLongerAccepts)
{
    queue(typed(QStringLiteral("typed")));
    queue(dictation(QStringLiteral("spoken")));
    EXPECT_TRUE(service->hasPendingRun());
    state.companion.learnsFromWriting = false;
    service->settingsChanged();
    EXPECT_EQ(written(), std::vector<QString> {QStringLiteral("spoken")});
    EXPECT_TRUE(service->recent().empty());
    EXPECT_EQ(service->waitingCount(), 1);
    EXPECT_TRUE(service->hasPendingRun());

    state.learning.choice = false;
    service->settingsChanged();
    EXPECT_EQ(service->waitingCount(), 0);
    EXPECT_FALSE(service->hasPendingRun());
}
