#include "Constants/BuildConfig.h"
#include "Platform/AtSpi/AtSpiClient.h"
#include "Platform/AtSpi/AtSpiFocusTracker.h"
#include "Platform/AtSpi/FocusedTextField.h"
#include "Platform/X11/AppIdentity.h"
#include "Services/Fields/WritingFields.h"
#include "Support/FieldWindowFixture.h"
#include "Support/TemporaryFolder.h"

#include <QCoreApplication>
#include <QFile>
#include <QTest>
#include <gtest/gtest.h>

namespace {

class FieldWindowTest : public FieldWindowFixture { };

}

TEST_F(FieldWindowTest, FindsTheFieldFocusedBeforeTheTrackerStartedThenFollowsFocus)
{
    ASSERT_FALSE(AtSpiFocusTracker::shared().isTracking());
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line) << "the search did not find the focused line edit";
    EXPECT_TRUE(line->isTextInput());
    EXPECT_EQ(line->role(), QStringLiteral("AXTextField"));
    EXPECT_EQ(line->focusSource(), WritingFocus::Source::application);
    EXPECT_EQ(line->reportedFocus(), line->element());
    EXPECT_EQ(line->windowTitle(), QStringLiteral("Field window"));
    EXPECT_TRUE(WritingFields::focused(window->processId(), false)->isSame(*line));

    ASSERT_TRUE(AtSpiFocusTracker::shared().start());
    ASSERT_TRUE(window->command(QStringLiteral("focus area")));
    const FieldPointer area = focusedField(QStringLiteral("Multi field"));
    ASSERT_TRUE(area) << "the tracker did not follow the focus to the text area";
    EXPECT_EQ(area->role(), QStringLiteral("AXTextArea"));
    EXPECT_EQ(area->isEditable(), true);
    EXPECT_FALSE(area->isSame(*line));
    // The focus event arrives through the event loop, after the search may have found the area.
    // The tracker's registration with the registry is itself asynchronous: a focus change made
    // just after `start` can go unseen, so the focus is moved again until the tracker reports it.
    std::optional<AtSpiFocusTracker::Focus> desktop;
    const auto trackerSawArea = [&] {
        desktop = AtSpiFocusTracker::shared().latestFocus();
        return desktop && desktop->object == area->element();
    };
    for (int attempt = 0; attempt < 5 && !QTest::qWaitFor(trackerSawArea, 2000); ++attempt) {
        ASSERT_TRUE(window->command(QStringLiteral("focus line")));
        ASSERT_TRUE(window->command(QStringLiteral("focus area")));
    }
    ASSERT_TRUE(trackerSawArea());
    EXPECT_EQ(desktop->processId, window->processId());
    EXPECT_TRUE(area->focusEvidence(window->processId()).isCurrent());

    ASSERT_TRUE(window->command(QStringLiteral("focus line")));
    ASSERT_TRUE(focusedField(QStringLiteral("Plain field")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !area->focusEvidence(window->processId()).isCurrent(); }, 10000));

    // Focusing a field kept from earlier moves the app's focus back to it.
    area->focus();
    EXPECT_TRUE(focusedField(QStringLiteral("Multi field")));
}

TEST_F(FieldWindowTest, ReadsTextSelectionAndCaretInUtf16Units)
{
    ASSERT_TRUE(window->command(QStringLiteral("text line a😀bc d")));
    ASSERT_TRUE(window->command(QStringLiteral("select line 3 2")));
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    EXPECT_EQ(line->characterCount(), 7);
    EXPECT_EQ(line->selectedRange(), (TextRange {3, 2}));
    EXPECT_EQ(line->text(TextRange {1, 2}), QStringLiteral("😀"));
    EXPECT_EQ(line->text(TextRange {3, 4}), QStringLiteral("bc d"));
    // A range past the end of a short field gives the part of it that exists.
    EXPECT_EQ(line->text(TextRange {3, 5}), QStringLiteral("bc d"));
    EXPECT_FALSE(line->text(TextRange {7, 2}));

    ASSERT_TRUE(window->command(QStringLiteral("select line 4 0")));
    EXPECT_EQ(line->selectedRange(), (TextRange {4, 0}));
    EXPECT_EQ(client.caretOffset(line->element()), 4);

    EXPECT_TRUE(line->select(TextRange {1, 2}));
    EXPECT_EQ(line->selectedRange(), (TextRange {1, 2}));

    const std::optional<QRectF> frame = line->frame();
    const std::optional<QRectF> caret = line->caretBounds(4);
    ASSERT_TRUE(frame && caret);
    EXPECT_GT(caret->height(), 0);
    EXPECT_TRUE(frame->contains(caret->center()));
}

TEST_F(FieldWindowTest, TheTextAreaReadsAsMultiLineText)
{
    ASSERT_TRUE(window->command(QStringLiteral("text area one\\ntwo😀\\nthree")));
    ASSERT_TRUE(window->command(QStringLiteral("focus area")));
    ASSERT_TRUE(window->command(QStringLiteral("select area 9 0")));
    const FieldPointer area = focusedField(QStringLiteral("Multi field"));
    ASSERT_TRUE(area);
    EXPECT_EQ(area->role(), QStringLiteral("AXTextArea"));
    EXPECT_EQ(area->characterCount(), 15);
    EXPECT_EQ(area->text(TextRange {4, 6}), QStringLiteral("two😀\n"));
    EXPECT_EQ(area->selectedRange(), (TextRange {9, 0}));
    EXPECT_FALSE(area->isProtected());
}

TEST_F(FieldWindowTest, ThePasswordFieldIsRefused)
{
    ASSERT_TRUE(window->command(QStringLiteral("text password hunter2")));
    ASSERT_TRUE(window->command(QStringLiteral("focus password")));
    const FieldPointer password = focusedField(QStringLiteral("Password field"));
    ASSERT_TRUE(password);
    EXPECT_TRUE(password->isTextInput());
    EXPECT_TRUE(password->isProtected());
    EXPECT_EQ(password->subrole(), QStringLiteral("AXSecureTextField"));
}

TEST_F(FieldWindowTest, AClosedWindowReadsAsGoneNotAsAnError)
{
    const FieldPointer line = focusedField(QStringLiteral("Plain field"));
    ASSERT_TRUE(line);
    EXPECT_FALSE(line->isGone());

    ASSERT_TRUE(window->command(QStringLiteral("close")));
    EXPECT_TRUE(QTest::qWaitFor([&] { return line->isGone(); }, 5000));
    EXPECT_FALSE(line->text(TextRange {0, 1}));
    EXPECT_FALSE(line->selectedRange());
}

TEST_F(FieldWindowTest, AppIdentityNamesTarvikAndTheWindowByProcess)
{
    AppIdentity& identity = AppIdentity::shared();
    EXPECT_EQ(identity.identifier(QCoreApplication::applicationPid()), QString::fromLatin1(BuildConfig::appIdentifier));
    EXPECT_EQ(identity.identifier(window->processId()), QStringLiteral("fieldwindow"));
    EXPECT_EQ(identity.name(window->processId()), QStringLiteral("FieldWindow"));

    // Launched from a desktop entry, the app is known by the entry's id and name.
    TemporaryFolder folder;
    const QString entryPath = folder.path() + QStringLiteral("/org.example.FieldWindow.desktop");
    QFile entry(entryPath);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Example Fields\nExec=true\n[Desktop Action New]\nName=New\n");
    entry.close();
    QProcessEnvironment environment;
    environment.insert(QStringLiteral("GIO_LAUNCHED_DESKTOP_FILE"), entryPath);
    window.reset();
    start(environment);
    EXPECT_EQ(identity.identifier(window->processId()), QStringLiteral("org.example.FieldWindow"));
    EXPECT_EQ(identity.name(window->processId()), QStringLiteral("Example Fields"));
}
