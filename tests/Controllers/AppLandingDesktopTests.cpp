#include "App/DictationKeyMonitor.h"
#include "App/FakeDictationRecorder.h"
#include "DictationCommitDesktopFixture.h"
#include "Platform/X11/X11RawInputReader.h"
#include "Platform/X11/XTestKeyboard.h"
#include "Support/FakeInput.h"
#include "Support/HelperProcess.h"
#include "Support/TemporaryFolder.h"
#include "Utilities/DefaultsStore.h"

#include <QDir>
#include <QFile>
#include <QMultiHash>
#include <QStandardPaths>
#include <QUrl>
#include <algorithm>
#include <csignal>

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
    // The app and all it started are gone before the next test starts its app on the same
    // display: a window still closing could take the focus from the next app's field.
    void TearDown() override
    {
        std::vector<qint64> tree = app.processId() > 0 ? processTree(app.processId()) : std::vector<qint64> {};
        if (owner) {
            tree.push_back(*owner);
        }
        for (const qint64 process : tree) {
            ::kill(static_cast<pid_t>(process), SIGTERM);
        }
        if (!QTest::qWaitFor([&] { return std::ranges::none_of(tree, isProcessRunning); }, 10000)) {
            for (const qint64 process : tree) {
                ::kill(static_cast<pid_t>(process), SIGKILL);
            }
        }
        stopProcess(app);
    }

    // Starts the app and brings its first window forward; false when it never shows one. The
    // window may belong to a process the started one started: `owner` is the one it belongs to.
    bool startInFront(const AppLaunch& launch)
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("GNOME_ACCESSIBILITY"), QStringLiteral("1"));
        environment.insert(QStringLiteral("SAL_USE_VCLPLUGIN"), QStringLiteral("gtk3"));
        // Mousepad keeps a backup of a text left unsaved, as the one pasted into it is when the
        // test ends, and offers it back in a dialog when it next starts.
        environment.insert(QStringLiteral("XDG_DATA_HOME"), appData.path());
        app.setProcessEnvironment(environment);
        app.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        app.setStandardOutputFile(QProcess::nullDevice());
        app.start(launch.program, launch.arguments);
        std::optional<std::uint32_t> shown;
        const bool isShown = app.waitForStarted(5000)
            && QTest::qWaitFor(
                                 [&] {
                                     for (const qint64 process : processTree(app.processId())) {
                                         if ((shown = X11ClientWindows::shared().topmostWindow(process))) {
                                             owner = process;
                                             return true;
                                         }
                                     }
                                     return false;
                                 },
                                 launch.startMilliseconds);
        return isShown && X11ClientWindows::shared().activate(*shown) && becomesFront(*owner);
    }

    // The process and every process it started, at any depth.
    static std::vector<qint64> processTree(qint64 root)
    {
        QMultiHash<qint64, qint64> children;
        for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs)) {
            bool isProcess = false;
            const qint64 process = entry.toLongLong(&isProcess);
            QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
            if (!isProcess || !stat.open(QIODevice::ReadOnly)) {
                continue;
            }
            // "pid (name) state ppid …", where the name may hold spaces and parentheses.
            const QByteArray line = stat.readAll();
            const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
            if (fields.size() > 1) {
                children.insert(fields[1].toLongLong(), process);
            }
        }
        std::vector<qint64> tree {root};
        for (std::size_t next = 0; next < tree.size(); ++next) {
            for (const qint64 child : children.values(tree[next])) {
                tree.push_back(child);
            }
        }
        return tree;
    }

    QString clipboard()
    {
        const std::optional<QStringList> answer = window->query(QStringLiteral("clipboard"));
        const QStringList lines =
            answer ? answer->filter(QRegularExpression(QStringLiteral("^clipboard "))) : QStringList();
        return lines.isEmpty() ? QStringLiteral("no answer") : lines.first().section(QLatin1Char(' '), 1);
    }

    // Starts the app in front and waits for its focused editable field.
    FieldPointer startWithFieldFocused(const AppLaunch& launch)
    {
        if (!startInFront(launch)) {
            ADD_FAILURE() << launch.name << " never showed its window in front";
            return nullptr;
        }
        FieldPointer field;
        if (!QTest::qWaitFor(
                [&] {
                    field = FocusedTextField::focused(*owner);
                    return field && field->isEditable() == true;
                },
                launch.startMilliseconds)) {
            ADD_FAILURE() << launch.name << " never focused an editable text field";
            return nullptr;
        }
        return field;
    }

    // A dictation started in the app's focused field, the clipboard then taken by another app,
    // and the commit; the field reads the dictation exactly.
    void expectLandsInEditor(const AppLaunch& launch)
    {
        const QString dictated = QStringLiteral("Dictated into %1 — exactly ✓").arg(QString::fromLatin1(launch.name));
        const FieldPointer field = startWithFieldFocused(launch);
        ASSERT_TRUE(field);
        ASSERT_EQ(startDictation(), *owner);
        ASSERT_TRUE(window->command(QStringLiteral("copy ") + otherContent));

        EXPECT_EQ(commitDictation(dictated), QStringLiteral("followed %1").arg(*owner));
        EXPECT_EQ(awaitText(*field, dictated), dictated) << launch.name;
        EXPECT_EQ(clipboard(), dictated);
    }

    // Firefox ESR with a fresh profile, opening a page whose text area takes the focus.
    static AppLaunch firefoxWithTextArea(const QString& firefox, TemporaryFolder& folder)
    {
        // No first-run pages and no default-browser question.
        folder.writeFile(QStringLiteral("profile/user.js"),
                         "user_pref(\"browser.shell.checkDefaultBrowser\", false);\n"
                         "user_pref(\"browser.aboutwelcome.enabled\", false);\n"
                         "user_pref(\"browser.startup.homepage_override.mstone\", \"ignore\");\n"
                         "user_pref(\"datareporting.policy.dataSubmissionEnabled\", false);\n");
        folder.writeFile(QStringLiteral("page.html"),
                         "<!doctype html><title>Page</title><textarea autofocus></textarea>\n");
        return {"Firefox",
                firefox,
                {QStringLiteral("--no-remote"), QStringLiteral("--profile"), folder.filePath(QStringLiteral("profile")),
                 QUrl::fromLocalFile(folder.filePath(QStringLiteral("page.html"))).toString()},
                40000};
    }

    QProcess app;
    std::optional<qint64> owner;
    TemporaryFolder appData;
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

// A clipboard manager that takes the clipboard with each text it reads mostly does so before
// mousepad asks for the dictation, which it then pastes from the manager.
TEST_F(AppLandingDesktopTest, DictationPastedIntoMousepadBesideAManagerKeepingACopyIsFollowed)
{
    const QString mousepad = QStandardPaths::findExecutable(QStringLiteral("mousepad"));
    if (mousepad.isEmpty()) {
        GTEST_SKIP() << "mousepad is not installed (scripts/install-deps.sh installs it)";
    }
    HelperProcess manager;
    ASSERT_TRUE(manager.start(QStringLiteral(TARVIK_SELECTION_CLIENT), QProcessEnvironment::systemEnvironment()));
    ASSERT_TRUE(manager.command(QStringLiteral("keep")));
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

// Writer and Firefox ESR are where dictations went missing, so scripts/install-deps.sh installs
// both; a machine set up otherwise skips them.
TEST_F(AppLandingDesktopTest, DictationPastedIntoWriterReadsExactlyWhenItIsInstalled)
{
    const QString writer = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    if (writer.isEmpty()) {
        GTEST_SKIP() << "LibreOffice Writer is not installed (libreoffice-writer libreoffice-gtk3); not tried";
    }
    // A profile of its own without the tip dialog, which would take the focus from the document.
    // The launcher leaves the window to a process it starts (and restarts on a new profile).
    TemporaryFolder folder;
    folder.writeFile(QStringLiteral("profile/user/registrymodifications.xcu"),
                     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                     "<oor:items xmlns:oor=\"http://openoffice.org/2001/registry\" "
                     "xmlns:xs=\"http://www.w3.org/2001/XMLSchema\" "
                     "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n"
                     "<item oor:path=\"/org.openoffice.Office.Common/Misc\"><prop oor:name=\"ShowTipOfTheDay\" "
                     "oor:op=\"fuse\"><value>false</value></prop></item>\n"
                     "</oor:items>\n");
    expectLandsInEditor({"Writer",
                         writer,
                         {QStringLiteral("--writer"), QStringLiteral("--norestore"),
                          QStringLiteral("-env:UserInstallation=")
                              + QUrl::fromLocalFile(folder.filePath(QStringLiteral("profile"))).toString()},
                         40000});
}

TEST_F(AppLandingDesktopTest, DictationPastedIntoFirefoxReadsExactlyWhenItIsInstalled)
{
    const QString firefox = QStandardPaths::findExecutable(QStringLiteral("firefox-esr"));
    if (firefox.isEmpty()) {
        GTEST_SKIP() << "Firefox ESR is not installed (firefox-esr); not tried";
    }
    TemporaryFolder folder;
    expectLandsInEditor(firefoxWithTextArea(firefox, folder));
}

// Firefox shows its menu bar on a lone Alt tap, taking the focus from the page: with Right Alt
// as the dictation key, every second dictation was lost. The key's monitor, as the app wires it,
// makes each hold a combination, so ten dictations in a row all land.
TEST_F(AppLandingDesktopTest, TenDictationsWithRightAltAllLandInFirefoxWhenItIsInstalled)
{
    const QString firefox = QStandardPaths::findExecutable(QStringLiteral("firefox-esr"));
    if (firefox.isEmpty()) {
        GTEST_SKIP() << "Firefox ESR is not installed (firefox-esr); not tried";
    }
    TemporaryFolder folder;
    const FieldPointer field = startWithFieldFocused(firefoxWithTextArea(firefox, folder));
    ASSERT_TRUE(field);
    DefaultsStore store {folder.filePath(QStringLiteral("defaults.json"))};
    X11RawInputReader reader;
    XTestKeyboard keyboard;
    FakeDictationRecorder recorder;
    DictationKeyMonitor monitor {reader, store, [] { return false; }};
    monitor.setRecorderControl(&recorder);
    monitor.setLoneModifierMask([&keyboard] { return keyboard.tapInertKey(); });
    monitor.setupHotkeyMonitoring();
    FakeInput input;
    ASSERT_TRUE(input.isAvailable()) << "needs an X display with XTest";

    QString landed;
    for (int dictation = 1; dictation <= 10; ++dictation) {
        input.key(QStringLiteral("RALT"), true);
        QTest::qWait(300);
        input.key(QStringLiteral("RALT"), false);
        QTest::qWait(200);
        ASSERT_EQ(recorder.requests.count(QStringLiteral("start")), dictation) << "the key was not taken for dictation";
        ASSERT_EQ(startDictation(), *owner) << "dictation " << dictation;
        const QString dictated = QStringLiteral("Word %1. ").arg(dictation);
        landed += dictated;
        EXPECT_EQ(commitDictation(dictated), QStringLiteral("followed %1").arg(*owner)) << "dictation " << dictation;
        ASSERT_EQ(awaitText(*field, landed), landed) << "dictation " << dictation;
    }
}
