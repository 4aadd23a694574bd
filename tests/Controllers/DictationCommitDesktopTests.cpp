#include "DictationCommitDesktopFixture.h"
#include "Platform/X11/FrontApplication.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <QScopeGuard>
#include <QStandardPaths>

namespace {

// Dictations committed into the real test window and into xterm. The clipboard holds another
// app's text before each commit.
class DictationCommitDesktopTest : public DictationCommitDesktopFixture { };

}

TEST_F(DictationCommitDesktopTest, FieldThatLostTheFocusGetsTheTextDirectly)
{
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(becomesFront(window->processId()));
    ASSERT_EQ(startDictation(), window->processId());

    FieldWindowProcess other;
    ASSERT_TRUE(other.failure().isEmpty()) << other.failure().toStdString();
    ASSERT_TRUE(becomesFront(other.processId()));
    ASSERT_TRUE(other.command(QStringLiteral("copy ") + otherContent));

    EXPECT_EQ(commitDictation(QStringLiteral("Inserted where it started.")),
              QStringLiteral("followed %1").arg(window->processId()));
    EXPECT_EQ(awaitText(*line, QStringLiteral("Inserted where it started.")),
              QStringLiteral("Inserted where it started."));
    EXPECT_EQ(FrontApplication::shared().processIdentifier(), other.processId()) << "the other app stays in front";
}

TEST_F(DictationCommitDesktopTest, FieldThatKeptTheFocusGetsThePaste)
{
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(becomesFront(window->processId()));
    ASSERT_TRUE(window->command(QStringLiteral("copy ") + otherContent));
    ASSERT_EQ(startDictation(), window->processId());

    EXPECT_EQ(commitDictation(QStringLiteral("Pasted — into the field ✓")),
              QStringLiteral("followed %1").arg(window->processId()));
    EXPECT_EQ(awaitText(*line, QStringLiteral("Pasted — into the field ✓")),
              QStringLiteral("Pasted — into the field ✓"));
}

TEST_F(DictationCommitDesktopTest, TerminalCoveredByAnotherWindowIsBroughtBackAndPasted)
{
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    if (xterm.isEmpty()) {
        GTEST_SKIP() << "xterm is not installed (scripts/install-deps.sh installs it)";
    }
    TemporaryFolder folder;
    const QString received = folder.filePath(QStringLiteral("received.txt"));
    QProcess terminal;
    const auto stopTerminal = qScopeGuard([&] { stopProcess(terminal); });
    const std::vector<std::uint32_t> terminalWindows =
        startTerminalCat(terminal, xterm, {QStringLiteral("-e")}, received);
    ASSERT_FALSE(terminalWindows.empty()) << "xterm did not open its window and start cat";
    ASSERT_TRUE(X11ClientWindows::shared().activate(terminalWindows.front()));
    ASSERT_TRUE(becomesFront(terminal.processId()));
    ASSERT_EQ(startDictation(), terminal.processId());

    FieldWindowProcess other;
    ASSERT_TRUE(other.failure().isEmpty()) << other.failure().toStdString();
    ASSERT_TRUE(becomesFront(other.processId()));
    ASSERT_TRUE(other.command(QStringLiteral("copy ") + otherContent));

    EXPECT_EQ(commitDictation(QStringLiteral("Typed into cat ✓")),
              QStringLiteral("followed %1").arg(terminal.processId()));
    QString arrived;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(received);
            arrived = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return arrived == QStringLiteral("Typed into cat ✓");
        },
        10000))
        << "cat received: " << arrived.toStdString();
}

TEST_F(DictationCommitDesktopTest, AnotherAppTakingTheClipboardDuringTheCommitGetsNothingOfItsOwnPasted)
{
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(becomesFront(window->processId()));
    ASSERT_EQ(startDictation(), window->processId());

    const QString dictation = QStringLiteral("Only the dictation ✓");
    EXPECT_EQ(commitDictation(dictation,
                              [&] {
                                  EXPECT_TRUE(window->command(QStringLiteral("copy ") + otherContent))
                                      << "the window took the clipboard";
                              }),
              QStringLiteral("followed %1").arg(window->processId()));
    EXPECT_EQ(awaitText(*line, dictation), dictation);
}

TEST_F(DictationCommitDesktopTest, TerminalPastesTheDictationFromThePrimarySelectionAfterAnotherAppTookTheClipboard)
{
    const QString xterm = QStandardPaths::findExecutable(QStringLiteral("xterm"));
    if (xterm.isEmpty()) {
        GTEST_SKIP() << "xterm is not installed (scripts/install-deps.sh installs it)";
    }
    TemporaryFolder folder;
    const QString received = folder.filePath(QStringLiteral("received.txt"));
    QProcess terminal;
    const auto stopTerminal = qScopeGuard([&] { stopProcess(terminal); });
    const std::vector<std::uint32_t> terminalWindows =
        startTerminalCat(terminal, xterm, {QStringLiteral("-e")}, received);
    ASSERT_FALSE(terminalWindows.empty()) << "xterm did not open its window and start cat";
    ASSERT_TRUE(X11ClientWindows::shared().activate(terminalWindows.front()));
    ASSERT_TRUE(becomesFront(terminal.processId()));
    ASSERT_EQ(startDictation(), terminal.processId());

    EXPECT_EQ(commitDictation(QStringLiteral("From the primary ✓"),
                              [&] {
                                  EXPECT_TRUE(window->command(QStringLiteral("copy ") + otherContent))
                                      << "the window took the clipboard";
                              }),
              QStringLiteral("followed %1").arg(terminal.processId()));
    QString arrived;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(received);
            arrived = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return arrived == QStringLiteral("From the primary ✓");
        },
        10000))
        << "cat received: " << arrived.toStdString();
}

TEST_F(DictationCommitDesktopTest, PasteKeysLandWhenTheFirstLayoutIsNotLatin)
{
    const auto useLayouts = [](const QStringList& arguments) {
        return QProcess::execute(QStringLiteral("setxkbmap"), arguments);
    };
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(becomesFront(window->processId()));
    // The first paste reads the keymap while the layout is American.
    ASSERT_EQ(startDictation(), window->processId());
    ASSERT_EQ(commitDictation(QStringLiteral("Latin.")), QStringLiteral("followed %1").arg(window->processId()));
    ASSERT_EQ(awaitText(*line, QStringLiteral("Latin.")), QStringLiteral("Latin."));

    // Now "v" is in the second layout only, and on another key than before: Dvorak's.
    ASSERT_EQ(useLayouts({QStringLiteral("-layout"), QStringLiteral("ru,us"), QStringLiteral("-variant"),
                          QStringLiteral(",dvorak")}),
              0);
    const auto restoreLayout = qScopeGuard([&] {
        useLayouts({QStringLiteral("-layout"), QStringLiteral("us"), QStringLiteral("-variant"), QString()});
    });
    ASSERT_EQ(startDictation(), window->processId());
    EXPECT_EQ(commitDictation(QStringLiteral("Cyrillic.")), QStringLiteral("followed %1").arg(window->processId()));
    EXPECT_EQ(awaitText(*line, QStringLiteral("Latin.Cyrillic.")), QStringLiteral("Latin.Cyrillic."));
}

TEST_F(DictationCommitDesktopTest, ADictationIsReportedPastedOnlyWhenTheTargetGotItFromTarvik)
{
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    ASSERT_TRUE(becomesFront(window->processId()));
    // The target app itself takes the clipboard back every tenth of a second, so that it pastes
    // its own text whenever it read the clipboard after taking it.
    ASSERT_TRUE(window->command(QStringLiteral("keepcopying ") + otherContent));
    const auto stopCopying = qScopeGuard([&] { window->command(QStringLiteral("keepcopying")); });
    for (int round = 1; round <= 6; ++round) {
        SCOPED_TRACE(round);
        const QString dictation = QStringLiteral("Dictation %1 ✓").arg(round);
        ASSERT_TRUE(window->command(QStringLiteral("text line ")));
        ASSERT_EQ(startDictation(), window->processId());
        const QString outcome = commitDictation(dictation);
        if (outcome == QStringLiteral("followed %1").arg(window->processId())) {
            EXPECT_EQ(awaitText(*line, dictation), dictation);
        } else {
            // Told as taken, with its notice, when the window took the clipboard before it read.
            EXPECT_TRUE(outcome.startsWith(QStringLiteral("unfollowed"))) << outcome.toStdString();
            QTest::qWait(500);
            EXPECT_NE(client.value(line->element()).value_or(QString()), dictation) << "pasted, yet not reported so";
        }
    }
}
