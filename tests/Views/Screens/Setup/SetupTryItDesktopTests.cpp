#include "Platform/AtSpi/AccessibilityStatus.h"
#include "Platform/X11/FrontApplication.h"
#include "Support/HelperProcess.h"
#include "Support/WindowManagerProcess.h"

#include <QRegularExpression>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The setup guide's try-it step in a window of its own process, in front on a desktop with a
// window manager and accessibility, dictated into through the app's own dictation road.
class SetupTryItDesktopTest : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_FALSE(qEnvironmentVariableIsEmpty("DISPLAY")) << "no test desktop: run under with-desktop-session.sh";
        ASSERT_TRUE(windowManager.failure().isEmpty()) << windowManager.failure().toStdString();
        ASSERT_TRUE(AccessibilityStatus::setEnabled(true));
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The first window of a Qt Quick program takes seconds on a loaded machine.
        ASSERT_TRUE(guide.start(QStringLiteral(TARVIK_SETUP_TRY_IT_HOST), environment))
            << "the guide never showed the try-it step with the practice box focused";
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return FrontApplication::shared().processIdentifier() == guide.processId(); }, 10000))
            << "the guide's window never came to the front";
    }

    // The line of `read` that starts with `name`, without it.
    QString reads(const QString& name)
    {
        const std::optional<QStringList> lines = guide.query(QStringLiteral("read"));
        const QStringList found = lines ? lines->filter(QRegularExpression(u'^' + name + u' ')) : QStringList();
        return found.isEmpty() ? QStringLiteral("no answer") : found.first().section(QLatin1Char(' '), 1);
    }

    WindowManagerProcess windowManager;
    HelperProcess guide;
};

}

TEST_F(SetupTryItDesktopTest, ADictationLandsInThePracticeBoxAndTheStepSaysItWorked)
{
    ASSERT_EQ(reads(QStringLiteral("status")), QStringLiteral("Waiting for your first dictation."));
    const std::optional<QStringList> started = guide.query(QStringLiteral("start"), 20000);
    ASSERT_TRUE(started);
    EXPECT_EQ(started->filter(QStringLiteral("target ")), QStringList {QStringLiteral("target %1").arg(guide.processId())});

    const QString dictated = QStringLiteral("Testing Tarvik — one, two ✓");
    ASSERT_TRUE(guide.command(QStringLiteral("dictate ") + dictated, 20000)) << "the dictation never ended";
    EXPECT_TRUE(QTest::qWaitFor([&] { return reads(QStringLiteral("box")) == dictated; }, 10000))
        << "the practice box reads «" << reads(QStringLiteral("box")).toStdString() << "»";
    EXPECT_EQ(reads(QStringLiteral("status")), QStringLiteral("That worked. Tarvik heard you and put the text in place."));
}
