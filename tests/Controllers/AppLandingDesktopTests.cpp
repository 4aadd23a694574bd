#include "DictationCommitDesktopFixture.h"
#include "Support/TemporaryFolder.h"

#include <QFile>
#include <QStandardPaths>
#include <QUrl>

namespace {

// A real app started the way a desktop starts it, with accessibility on.
struct AppLaunch {
    const char* name;
    QString program;
    QStringList arguments;
    // How long its first window may take on a loaded machine.
    int startMilliseconds = 20000;
};

// Dictations committed into real apps while the test window's process holds other text on the
// clipboard: the exact text lands, the old clipboard is never pasted, and the dictation stays on
// the clipboard afterwards.
class AppLandingDesktopTest : public DictationCommitDesktopFixture {
protected:
    void TearDown() override { stopProcess(app); }

    // Starts the app and brings its first window forward; false when it never shows one.
    bool startInFront(const AppLaunch& launch)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GNOME_ACCESSIBILITY"), QStringLiteral("1"));
        environment.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("gtk3"));
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.setStandardOutputFile(QProcess::nullDevice());
        app.start(launch.program, launch.arguments);
        std::optional<std::uint32_t> shown;
        const bool isShown =
            app.waitForStarted(5000)
            && QTest::qWaitFor(
                [&] { return (shown = X11ClientWindows::shared().topmostWindow(app.processId())).has_value(); },
                launch.startMilliseconds);
        return isShown && X11ClientWindows::shared().activate(*shown) && becomesFront(app.processId());
    }

    QString clipboard()
    {
        const std::optional<QStringList> answer = window->query(QStringLiteral("clipboard"));
        const QStringList lines =
            answer ? answer->filter(QRegularExpression(QStringLiteral("^clipboard "))) : QStringList();
        return lines.isEmpty() ? QStringLiteral("no answer") : lines.first().section(QLatin1Char(' '), 1);
    }

    // A dictation started in the app's focused field, the clipboard then taken by another app,
    // and the commit; the field reads the dictation exactly.
    void expectLandsInEditor(const AppLaunch& launch)
    {
        const QString dictated = QStringLiteral("Dictated into %1 — exactly ✓").arg(QString::fromLatin1(launch.name));
        ASSERT_TRUE(startInFront(launch)) << launch.name << " never showed its window in front";
        FieldPointer field;
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                field = FocusedTextField::focused(app.processId());
                return field && field->isEditable() == true;
            },
            launch.startMilliseconds))
            << launch.name << " never focused an editable text field";
        ASSERT_EQ(startDictation(), app.processId());
        ASSERT_TRUE(window->command(QStringLiteral("copy ") + otherContent));

        EXPECT_EQ(commitDictation(dictated), QStringLiteral("followed %1").arg(app.processId()));
        EXPECT_EQ(awaitText(*field, dictated), dictated) << launch.name;
        EXPECT_EQ(clipboard(), dictated);
    }

    QProcess app;
};

}

TEST_F(AppLandingDesktopTest, DictationPastedIntoMousepadReadsExactly)
{
    const QString mousepad = QStandardPaths::findExecutable(QStringLiteral("mousepad"));
    if (mousepad.isEmpty()) {
        GTEST_SKIP() << "mousepad is not installed (scripts/install-deps.sh installs it)";
    }
    expectLandsInEditor({"mousepad", mousepad, {}});
}

TEST_F(AppLandingDesktopTest, DictationPastedIntoXfceTerminalReachesTheProgramInIt)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xfce4-terminal"));
    if (program.isEmpty()) {
        GTEST_SKIP() << "xfce4-terminal is not installed (scripts/install-deps.sh installs it)";
    }
    TemporaryFolder folder;
    const QString received = folder.filePath(QStringLiteral("received.txt"));
    const std::vector<std::uint32_t> windows =
        startTerminalCat(app, program, {QStringLiteral("--disable-server"), QStringLiteral("-x")}, received);
    ASSERT_FALSE(windows.empty()) << "xfce4-terminal did not open its window and start cat";
    ASSERT_TRUE(X11ClientWindows::shared().activate(windows.front()));
    ASSERT_TRUE(becomesFront(app.processId()));
    ASSERT_EQ(startDictation(), app.processId());
    ASSERT_TRUE(window->command(QStringLiteral("copy ") + otherContent));

    const QString dictated = QStringLiteral("Typed into the terminal — exactly ✓");
    EXPECT_EQ(commitDictation(dictated), QStringLiteral("followed %1").arg(app.processId()));
    QString arrived;
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            QFile file(received);
            arrived = file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
            return arrived == dictated;
        },
        10000))
        << "cat received: " << arrived.toStdString();
    EXPECT_EQ(clipboard(), dictated);
}

// Writer and Firefox ESR weigh hundreds of megabytes, so they are not among the packages the
// tests install; each runs when it is there.
TEST_F(AppLandingDesktopTest, DictationPastedIntoWriterReadsExactlyWhenItIsInstalled)
{
    const QString writer = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (writer.isEmpty()) {
        GTEST_SKIP() << "LibreOffice Writer is not installed (libreoffice-writer libreoffice-gtk3); not tried";
    }
    expectLandsInEditor({"Writer", writer, {QStringLiteral("--writer"), QStringLiteral("--norestore")}, 40000});
}

TEST_F(AppLandingDesktopTest, DictationPastedIntoFirefoxReadsExactlyWhenItIsInstalled)
{
    const QString firefox = QStandardPaths::findExecutable(QStringLiteral("firefox-esr"));
    if (firefox.isEmpty()) {
        GTEST_SKIP() << "Firefox ESR is not installed (firefox-esr); not tried";
    }
    // A fresh profile without the first-run pages and the default-browser question, and a page
    // whose text area takes the focus.
    TemporaryFolder folder;
    folder.writeFile(QStringLiteral("profile/user.js"),
                     "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                     "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                     "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                     "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n");
    folder.writeFile(QStringLiteral("page.html"),
                     "<!doctype html><title>Page</title><textarea autofocus></textarea>\n");
    expectLandsInEditor(
        {"Firefox",
         firefox,
         {QStringLiteral("--no-remote"), QStringLiteral("--profile"), folder.filePath(QStringLiteral("profile")),
          QUrl::fromLocalFile(folder.filePath(QStringLiteral("page.html"))).toString()},
         40000});
}
