#include "Controllers/MiniRecorderWindowController.h"
#include "DictationCommitDesktopFixture.h"
#include "Platform/X11/X11ClientWindows.h"

#include <memory>

namespace {

// Dictations committed while second X clients read, take and restore the clipboard, as the
// clipboard managers of most desktops do.
class DictationCommitBesideClipboardManagersDesktopTest : public DictationCommitDesktopFixture {
protected:
    // A second X client (tests/Helpers/SelectionClient.cpp) in the role `role` gives it, or idle
    // without one; null when it does not start or take the role.
    static std::unique_ptr<HelperProcess> startClient(const QString& role)
    {
        auto client = std::make_unique<HelperProcess>();
        if (!client->start(QStringLiteral(TARVIK_SELECTION_CLIENT), QProcessEnvironment::systemEnvironment())
            || (!role.isEmpty() && !client->command(role))) {
            return nullptr;
        }
        return client;
    }

    // A window of a second X client, in front; null when it does not come there.
    std::unique_ptr<HelperProcess> startFrontWindow(const QString& title)
    {
        std::unique_ptr<HelperProcess> target = startClient(QStringLiteral("window ") + title);
        std::vector<std::uint32_t> windows;
        const bool isShown =
            target
            && QTest::qWaitFor(
                [&] { return !(windows = X11ClientWindows::shared().windows(target->processId())).empty(); }, 10000);
        return isShown && X11ClientWindows::shared().activate(windows.front()) && becomesFront(target->processId())
            ? std::move(target)
            : nullptr;
    }

    // The claims of the clipboard the reader saw since it was last asked.
    static qsizetype claimsSeen(HelperProcess& reader)
    {
        const std::optional<QStringList> lines = reader.query(QStringLiteral("read"));
        return lines ? lines->count(QStringLiteral("claimed")) : -1;
    }
};

}

TEST_F(DictationCommitBesideClipboardManagersDesktopTest, AWindowThatNeverPastesIsNotReportedPastedWhenAnotherAppReads)
{
    const std::unique_ptr<HelperProcess> target = startFrontWindow(QStringLiteral("Never pastes"));
    ASSERT_TRUE(target);

    ASSERT_EQ(startDictation(), target->processId());
    EXPECT_EQ(commitDictation(QStringLiteral("Nobody reads this.")), QStringLiteral("unfollowed"));

    const std::unique_ptr<HelperProcess> reader = startClient(QStringLiteral("read"));
    ASSERT_TRUE(reader);
    const QString dictation = QStringLiteral("Only the reader reads this ✓");
    ASSERT_EQ(startDictation(), target->processId());
    EXPECT_EQ(commitDictation(dictation), QStringLiteral("unfollowed"));
    EXPECT_TRUE(reader->awaitLine(QStringLiteral("read ") + dictation)) << "the reader never read the dictation";
}

TEST_F(DictationCommitBesideClipboardManagersDesktopTest, AnotherAppTakingTheClipboardBeforeTheTargetReadsTheTextIsTold)
{
    const std::unique_ptr<HelperProcess> target = startFrontWindow(QStringLiteral("Asks for its own format first"));
    ASSERT_TRUE(target);
    ASSERT_TRUE(target->command(QStringLiteral("askfirst GTK_TEXT_BUFFER_CONTENTS")));
    const std::unique_ptr<HelperProcess> taker = startClient(QString());
    ASSERT_TRUE(taker);
    ASSERT_EQ(startDictation(), target->processId());

    host.send(QStringLiteral("commit Taken before it was read ✓"));
    ASSERT_TRUE(target->awaitLine(QStringLiteral("asked GTK_TEXT_BUFFER_CONTENTS")));
    ASSERT_TRUE(taker->command(QStringLiteral("take ") + otherContent));
    const std::optional<QStringList> pasted = target->query(QStringLiteral("paste"));
    ASSERT_TRUE(pasted);
    EXPECT_TRUE(pasted->contains(QStringLiteral("pasted ") + otherContent)) << pasted->join(';').toStdString();

    EXPECT_TRUE(host.awaitLine(QStringLiteral("unfollowed")));
    EXPECT_TRUE(host.awaitLine(QStringLiteral("notice ")
                               + QString::fromUtf8(MiniRecorderWindowController::clipboardTakenNotice)));
}

TEST_F(DictationCommitBesideClipboardManagersDesktopTest, AReaderSeesOneClaimPerCommitAndTheFieldGetsThePaste)
{
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(becomesFront(window->processId()));
    const std::unique_ptr<HelperProcess> reader = startClient(QStringLiteral("read"));
    ASSERT_TRUE(reader);
    ASSERT_EQ(startDictation(), window->processId());
    claimsSeen(*reader);

    const QString dictation = QStringLiteral("Read once, pasted once ✓");
    EXPECT_EQ(commitDictation(dictation), QStringLiteral("followed %1").arg(window->processId()));
    EXPECT_EQ(awaitText(*line, dictation), dictation);
    EXPECT_EQ(claimsSeen(*reader), 1);
}

TEST_F(DictationCommitBesideClipboardManagersDesktopTest, AManagerThatRestoresAnEmptyClipboardLeavesTheDictationPasted)
{
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(becomesFront(window->processId()));
    const std::unique_ptr<HelperProcess> restorer = startClient(QStringLiteral("restore ") + otherContent);
    ASSERT_TRUE(restorer);
    ASSERT_EQ(startDictation(), window->processId());

    const QString dictation = QStringLiteral("Not the old clipboard ✓");
    EXPECT_EQ(commitDictation(dictation), QStringLiteral("followed %1").arg(window->processId()));
    EXPECT_EQ(awaitText(*line, dictation), dictation);
}

TEST_F(DictationCommitBesideClipboardManagersDesktopTest, AManagerThatKeepsACopyOfTheDictationIsNoTakeover)
{
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(becomesFront(window->processId()));
    const std::unique_ptr<HelperProcess> manager = startClient(QStringLiteral("keep"));
    ASSERT_TRUE(manager);
    QString expected;
    for (int round = 1; round <= 3; ++round) {
        SCOPED_TRACE(round);
        const QString dictation = QStringLiteral("Kept %1 ✓").arg(round);
        expected += dictation;
        ASSERT_EQ(startDictation(), window->processId());
        EXPECT_EQ(commitDictation(dictation), QStringLiteral("followed %1").arg(window->processId()));
        EXPECT_EQ(awaitText(*line, expected), expected);
    }
}

TEST_F(DictationCommitBesideClipboardManagersDesktopTest, AManagerKeepingACopyBeforeTheTargetAsksLeavesThePasteFollowed)
{
    const std::unique_ptr<HelperProcess> target = startFrontWindow(QStringLiteral("Pastes from the manager"));
    ASSERT_TRUE(target);
    // Long after the manager has taken the clipboard with the dictation.
    ASSERT_TRUE(target->command(QStringLiteral("pasteafter 1000")));
    const std::unique_ptr<HelperProcess> manager = startClient(QStringLiteral("keep"));
    ASSERT_TRUE(manager);
    ASSERT_EQ(startDictation(), target->processId());

    const QString dictation = QStringLiteral("Pasted from the manager's copy ✓");
    EXPECT_EQ(commitDictation(dictation), QStringLiteral("followed %1").arg(target->processId()));
    EXPECT_TRUE(target->awaitLine(QStringLiteral("pasted ") + dictation)) << "the window got another text";
}

TEST_F(DictationCommitBesideClipboardManagersDesktopTest, ATargetReadingTwiceIsJudgedByWhatItsLaterReadGot)
{
    const QString dictation = QStringLiteral("Read twice, kept once ✓");
    struct Case {
        const char* name;
        // The text another app takes the clipboard with between the target's two reads.
        std::optional<QString> taken;
        bool isPasted;
    };
    const Case cases[] = {
        {"no other app", std::nullopt, true},
        {"taken with other text", otherContent, false},
        {"taken with the dictation", dictation, true},
    };
    const std::unique_ptr<HelperProcess> target = startFrontWindow(QStringLiteral("Reads twice"));
    ASSERT_TRUE(target);
    const std::optional<QStringList> requestor = target->query(QStringLiteral("requestor"));
    ASSERT_TRUE(requestor && !requestor->filter(QStringLiteral("requestor ")).isEmpty());
    const QString requestorWindow = requestor->filter(QStringLiteral("requestor ")).first().section(' ', 1);
    for (const Case& round : cases) {
        SCOPED_TRACE(round.name);
        // With a taker, the second read waits for its claim, which waits for the first read's answer.
        ASSERT_TRUE(target->command(round.taken ? QStringLiteral("readtwice claimed") : QStringLiteral("readtwice")));
        const std::unique_ptr<HelperProcess> taker =
            round.taken ? startClient(QStringLiteral("takeonanswer %1 %2").arg(requestorWindow, *round.taken))
                        : nullptr;
        ASSERT_TRUE(taker || !round.taken);
        ASSERT_EQ(startDictation(), target->processId());

        EXPECT_EQ(commitDictation(dictation),
                  round.isPasted ? QStringLiteral("followed %1").arg(target->processId())
                                 : QStringLiteral("unfollowed;notice ")
                          + QString::fromUtf8(MiniRecorderWindowController::clipboardTakenNotice));
        EXPECT_TRUE(target->awaitLine(QStringLiteral("first read ") + dictation));
        EXPECT_TRUE(target->awaitLine(QStringLiteral("pasted ") + round.taken.value_or(dictation)));
    }
}

TEST_F(DictationCommitBesideClipboardManagersDesktopTest, ATargetThatAsksAfterThePasteStoppedWaitingIsStillFollowed)
{
    const std::unique_ptr<HelperProcess> target = startFrontWindow(QStringLiteral("Pastes late"));
    ASSERT_TRUE(target);
    // Well after the paste stops waiting for it.
    ASSERT_TRUE(target->command(QStringLiteral("pasteafter 5000")));
    ASSERT_EQ(startDictation(), target->processId());

    const QString dictation = QStringLiteral("Late, yet in ✓");
    const QString followed = QStringLiteral("followed %1").arg(target->processId());
    const QString outcome = commitDictation(dictation);
    EXPECT_TRUE(target->awaitLine(QStringLiteral("pasted ") + dictation)) << "the window got another text";
    if (outcome != followed) {
        EXPECT_EQ(outcome, QStringLiteral("unfollowed"));
        EXPECT_TRUE(host.awaitLine(followed)) << "the late paste was not followed";
    }
}
