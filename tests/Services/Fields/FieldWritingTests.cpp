#include "Models/InterfaceSurface.h"
#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/X11/X11ClientWindows.h"
#include "Services/Fields/DictationField.h"
#include "Services/Fields/InterfaceSurfaceDetector.h"
#include "Support/AskedUntilAnswered.h"
#include "Support/FieldWindowFixture.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <QStandardPaths>
#include <csignal>

namespace {

// Writing into the real test window: direct insertion, the kind of each field, and pastes sent
// from another process that owns the clipboard, as Tarvik does.
class FieldWritingTest : public FieldWindowFixture {
protected:
    void SetUp() override
    {
        start();
        if (IsSkipped() || HasFatalFailure()) {
            return;
        }
        // Tarvik counts as trusted only while the desktop's accessibility switch is on.
        ASSERT_TRUE(AccessibilityStatus::setEnabled(true));
        ASSERT_TRUE(AccessibilityStatus::isTrusted());
    }

    void startPasteHelper()
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        ASSERT_TRUE(paster.start(QStringLiteral(TARVIK_PASTE_HELPER), environment)) << "the paste helper did not start";
    }

    std::optional<InterfaceSurface> detectedOnceAnswered(std::optional<InterfaceSurface> expected)
    {
        return askedUntilAnswered(
            [&] {
                std::optional<std::optional<InterfaceSurface>> answer;
                InterfaceSurfaceDetector::shared().detect(
                    window->processId(), [&](std::optional<InterfaceSurface> surface) { answer = surface; });
                EXPECT_TRUE(QTest::qWaitFor([&] { return answer.has_value(); }, 5000)) << "detection never answered";
                return answer.value_or(std::nullopt);
            },
            [&](std::optional<InterfaceSurface> surface) { return surface == expected; });
    }

    std::unique_ptr<DictationField> capturedOnceAnswered()
    {
        return askedUntilAnswered([&] { return DictationField::capture(window->processId()); },
                                  [](const std::unique_ptr<DictationField>& field) { return field != nullptr; });
    }

    static FieldFocus focusStateOnceAnswered(const DictationField& field)
    {
        return askedUntilAnswered([&] { return field.focusState(); },
                                  [](FieldFocus state) { return state != FieldFocus::unanswered; });
    }

    HelperProcess paster;
};

}

TEST_F(FieldWritingTest, InsertsTextInPlaceOfTheSelectionAndConfirmsIt)
{
    ASSERT_TRUE(window->command(QStringLiteral("text line hello world")));
    ASSERT_TRUE(window->command(QStringLiteral("select line 0 5")));
    ASSERT_TRUE(focusedField(QStringLiteral("Plain field")));
    const std::unique_ptr<DictationField> target = capturedOnceAnswered();
    ASSERT_TRUE(target) << "the focused line edit was not captured";
    EXPECT_EQ(target->role(), QStringLiteral("AXTextField"));
    EXPECT_EQ(focusStateOnceAnswered(*target), FieldFocus::held);

    EXPECT_EQ(target->attemptInsertion(QStringLiteral("Hi 😀")), WritingInsertionResult::inserted);
    EXPECT_EQ(awaitText(target->field(), QStringLiteral("Hi 😀 world")), QStringLiteral("Hi 😀 world"));

    // The caret now stands after the insertion; an empty text removes nothing there.
    EXPECT_EQ(target->attemptInsertion(QString()), WritingInsertionResult::inserted);

    // Focus elsewhere is brought back before writing.
    ASSERT_TRUE(window->command(QStringLiteral("focus area")));
    ASSERT_TRUE(focusedField(QStringLiteral("Multi field")));
    EXPECT_EQ(focusStateOnceAnswered(*target), FieldFocus::elsewhere);
    EXPECT_TRUE(target->focus());
}

// An app too busy to answer (here, stopped) is not taken for one whose focus moved: the
// dictation would then be written into the field rather than pasted, and be lost to the same
// silence.
TEST_F(FieldWritingTest, AFieldWhoseAppDoesNotAnswerIsNotReportedAsHavingLostTheFocus)
{
    ASSERT_TRUE(window->command(QStringLiteral("focus area")));
    ASSERT_TRUE(focusedField(QStringLiteral("Multi field")));
    const std::unique_ptr<DictationField> target = capturedOnceAnswered();
    ASSERT_TRUE(target);
    EXPECT_EQ(focusStateOnceAnswered(*target), FieldFocus::held);

    ::kill(static_cast<pid_t>(window->processId()), SIGSTOP);
    const FieldFocus stopped = target->focusState();
    ::kill(static_cast<pid_t>(window->processId()), SIGCONT);
    EXPECT_NE(stopped, FieldFocus::elsewhere);

    ASSERT_TRUE(window->command(QStringLiteral("focus line")));
    ASSERT_TRUE(focusedField(QStringLiteral("Plain field")));
    EXPECT_EQ(focusStateOnceAnswered(*target), FieldFocus::elsewhere);
}

TEST_F(FieldWritingTest, RefusesFieldsThatMustNotBeWritten)
{
    ASSERT_TRUE(window->command(QStringLiteral("focus terminal")));
    ASSERT_TRUE(focusedField(QStringLiteral("Terminal field")));
    EXPECT_FALSE(DictationField::capture(window->processId())) << "a read-only text area was captured";

    ASSERT_TRUE(window->command(QStringLiteral("focus password")));
    ASSERT_TRUE(focusedField(QStringLiteral("Password field")));
    EXPECT_FALSE(DictationField::capture(window->processId())) << "a password field was captured";
    EXPECT_EQ(detectedOnceAnswered(std::nullopt), std::nullopt);
}

TEST_F(FieldWritingTest, ClassifiesEachKindOfField)
{
    ASSERT_TRUE(window->command(QStringLiteral("text code int main() {}")));
    ASSERT_TRUE(window->command(QStringLiteral("text terminal $ ls")));
    ASSERT_TRUE(window->command(QStringLiteral("text area Dear Ann,")));

    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->surface(std::nullopt), InterfaceSurface::singleLine);
    EXPECT_EQ(detectedOnceAnswered(InterfaceSurface::singleLine), InterfaceSurface::singleLine);

    ASSERT_TRUE(window->command(QStringLiteral("focus area")));
    const FieldPointer area = focusedField(QStringLiteral("Multi field"));
    ASSERT_TRUE(area && area->height());
    const InterfaceSurface prose = *area->height() <= 140 ? InterfaceSurface::chat : InterfaceSurface::document;
    EXPECT_EQ(area->surface(std::nullopt), prose);
    EXPECT_FALSE(area->isMonospaced(3));
    EXPECT_EQ(detectedOnceAnswered(prose), prose);

    ASSERT_TRUE(window->command(QStringLiteral("focus code")));
    ASSERT_TRUE(window->command(QStringLiteral("select code 4 0")));
    const FieldPointer code = focusedField(QStringLiteral("Code field"));
    ASSERT_TRUE(code);
    EXPECT_TRUE(code->isMonospaced(4));
    EXPECT_EQ(code->surface(QStringLiteral("org.example.editor")), InterfaceSurface::code);
    // In a writing app a fixed-width text area is still prose.
    EXPECT_NE(code->surface(QStringLiteral("org.gnome.gedit")), InterfaceSurface::code);

    ASSERT_TRUE(window->command(QStringLiteral("focus terminal")));
    const FieldPointer terminal = focusedField(QStringLiteral("Terminal field"));
    ASSERT_TRUE(terminal);
    EXPECT_EQ(terminal->isEditable(), false);
    EXPECT_EQ(terminal->surface(std::nullopt), InterfaceSurface::terminal);
    EXPECT_EQ(detectedOnceAnswered(InterfaceSurface::terminal), InterfaceSurface::terminal);
}

TEST_F(FieldWritingTest, DetectionForTarviksOwnProcessIsGeneralAtOnce)
{
    std::optional<std::optional<InterfaceSurface>> answer;
    InterfaceSurfaceDetector::shared().detect(QCoreApplication::applicationPid(),
                                              [&](std::optional<InterfaceSurface> surface) { answer = surface; });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, InterfaceSurface::general);

    answer.reset();
    InterfaceSurfaceDetector untrusted([] { return false; });
    untrusted.detect(window->processId(), [&](std::optional<InterfaceSurface> surface) { answer = surface; });
    ASSERT_TRUE(answer.has_value());
    EXPECT_EQ(*answer, InterfaceSurface::general);
}

TEST_F(FieldWritingTest, APasteLandsThroughTheClipboardAndXTest)
{
    ASSERT_TRUE(window->command(QStringLiteral("text line hello world")));
    ASSERT_TRUE(window->command(QStringLiteral("select line 0 5")));
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    startPasteHelper();
    ASSERT_TRUE(paster.command(QStringLiteral("paste pasted — ✓")));
    EXPECT_EQ(awaitText(*line, QStringLiteral("pasted — ✓ world")), QStringLiteral("pasted — ✓ world"));
}

TEST_F(FieldWritingTest, ATerminalPasteLandsInXtermThroughShiftInsert)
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
    X11ClientWindows& windows = X11ClientWindows::shared();
    startPasteHelper();

    // The first keys may reach the window before the window manager has given it the focus, so
    // the paste is repeated until the line arrives.
    QString arrived;
    const bool hasArrived = QTest::qWaitFor(
        [&] {
            windows.activate(terminalWindows.front());
            QTest::qWait(300);
            if (!paster.command(QStringLiteral("terminal echo ✓ pasted\\n"))) {
                return false;
            }
            QTest::qWait(500);
            QFile file(received);
            arrived = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return arrived.contains(QStringLiteral("echo ✓ pasted\n"));
        },
        15000);
    EXPECT_TRUE(hasArrived) << "xterm received: " << arrived.toStdString();
}
