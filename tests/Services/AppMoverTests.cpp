#include "Services/AppMover.h"

#include "Constants/AppSignals.h"
#include "Services/AppDesktopEntry.h"
#include "Support/AwaitTask.h"
#include "Support/DesktopEntryExec.h"
#include "Support/TemporaryFolder.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QThread>
#include <cerrno>
#include <gtest/gtest.h>

namespace {

using namespace std::chrono_literals;

const QByteArray newExecutable = "#!/bin/sh\necho new\n";
const QByteArray installFile = R"({"id":"no.kelmora.tarvik","version":"1.0"})";
const QString refused = "Tarvik could not replace the copy already in the .local/opt folder in your home folder. "
                        "Quit Tarvik, drag the new copy there in your file manager, and open it.";
const QString failed = "Tarvik could not move itself to the .local/opt folder in your home folder. Drag Tarvik "
                       "there in your file manager, then open it from there.";

// A home whose path holds a space and a "%", with a release install unpacked in its Downloads.
class AppMoverTest : public ::testing::Test {
public:
    AppMoverTest()
    {
        writeInstall("home dir%/ann/Downloads/Tarvik-1.0", installFile);
        QFile::setPermissions(filePath("Downloads/Tarvik-1.0/bin/tarvik"),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    void writeInstall(const QString& folder, const QByteArray& manifest) const
    {
        temporary.writeFile(folder + "/bin/tarvik", newExecutable);
        temporary.writeFile(folder + "/lib/libtarvik.so", "library");
        if (!manifest.isEmpty()) {
            temporary.writeFile(folder + "/tarvik-install.json", manifest);
        }
    }

    QString home() const { return temporary.filePath("home dir%/ann"); }
    QString filePath(const QString& relative) const { return home() + "/" + relative; }
    QStringList entries(const QString& relative) const { return temporary.entries("home dir%/ann/" + relative); }
    QByteArray readFile(const QString& relative) const { return temporary.readFile("home dir%/ann/" + relative); }

    std::unique_ptr<AppMover> makeMover(const QString& executable = "Downloads/Tarvik-1.0/bin/tarvik")
    {
        AppMoverOptions options;
        options.executablePath = filePath(executable);
        options.home = home();
        options.downloadFolder = filePath("Downloads");
        options.dataHome = filePath(".local/share");
        options.files = files;
        options.processId = 4242;
        options.relaunch = relaunch ? relaunch : [this](qint64 processId, const QString& executable) {
            relaunches.push_back({processId, executable});
            return true;
        };
        options.quit = [this] { ++quits; };
        return std::make_unique<AppMover>(std::move(options));
    }

    void expectNothingStarted(const char* name) const
    {
        EXPECT_TRUE(relaunches.empty()) << name;
        EXPECT_EQ(quits, 0) << name;
    }

    TemporaryFolder temporary;
    AppMoverFileOperations files = AppMoverFileOperations::system();
    // The real hand-over, for the cases that need it; otherwise each one is noted.
    std::function<bool(qint64, const QString&)> relaunch;
    std::vector<std::pair<qint64, QString>> relaunches;
    int quits = 0;
};

TEST_F(AppMoverTest, MovesADownloadedInstallIntoLocalOptAndHandsOverToIt)
{
    bool copiedOffTheMainThread = false;
    files.copyFolder = [&, copy = files.copyFolder](const QString& source, const QString& destination) {
        copiedOffTheMainThread = QThread::currentThread() != qApp->thread();
        return copy(source, destination);
    };
    const auto mover = makeMover();
    ASSERT_EQ(mover->place(), AppLocation::Place::downloads);
    ASSERT_TRUE(mover->offersMove());

    awaitTask(mover->move(), 10s);

    const QString destination = filePath(".local/opt/Tarvik-1.0");
    EXPECT_TRUE(copiedOffTheMainThread);
    EXPECT_EQ(entries(".local/opt"), QStringList {"Tarvik-1.0"});
    EXPECT_EQ(readFile(".local/opt/Tarvik-1.0/bin/tarvik"), newExecutable);
    EXPECT_TRUE(QFileInfo(destination + "/bin/tarvik").isExecutable());
    EXPECT_EQ(readFile(".local/opt/Tarvik-1.0/lib/libtarvik.so"), "library");
    EXPECT_EQ(readFile("Downloads/Tarvik-1.0/bin/tarvik"), newExecutable);

    const QStringList entry =
        QString::fromUtf8(readFile(".local/share/applications/no.kelmora.tarvik.desktop")).split('\n');
    ASSERT_EQ(entry.filter(QRegularExpression("^Exec=")).size(), 1);
    EXPECT_EQ(parsedDesktopEntryExec(entry.filter(QRegularExpression("^Exec=")).first().mid(5)),
              (QStringList {destination + "/bin/tarvik", "%u"}));
    EXPECT_TRUE(entry.contains("Icon=" + destination + "/share/icons/hicolor/scalable/apps/no.kelmora.tarvik.svg"));
    EXPECT_TRUE(entry.contains("Type=Application"));

    ASSERT_EQ(relaunches.size(), 1U);
    EXPECT_EQ(relaunches[0], std::make_pair(qint64 {4242}, destination + "/bin/tarvik"));
    EXPECT_EQ(quits, 1);
    EXPECT_TRUE(mover->isMoving());
    EXPECT_EQ(mover->problem(), std::nullopt);
}

// The hand-over asks the app's deferred quit, which gives following its time and flushes the
// stores, rather than stopping the loop itself.
TEST(AppMoverOptionsTest, HandsOverThroughTheAppsDeferredQuit)
{
    QSignalSpy quitRequests(&AppSignals::shared(), &AppSignals::quitRequested);
    AppMoverOptions().quit();
    EXPECT_EQ(quitRequests.count(), 1);
}

TEST_F(AppMoverTest, ReplacesAnOlderCopyAndRemovesIt)
{
    temporary.writeFile("home dir%/ann/.local/opt/Tarvik-1.0/bin/tarvik", "old");
    temporary.writeFile("home dir%/ann/.local/opt/Tarvik-1.0/only-in-the-old-copy", "old");
    const auto mover = makeMover();

    awaitTask(mover->move(), 10s);

    EXPECT_EQ(entries(".local/opt"), QStringList {"Tarvik-1.0"});
    EXPECT_EQ(readFile(".local/opt/Tarvik-1.0/bin/tarvik"), newExecutable);
    EXPECT_FALSE(QFileInfo::exists(filePath(".local/opt/Tarvik-1.0/only-in-the-old-copy")));
    EXPECT_EQ(quits, 1);
}

TEST_F(AppMoverTest, OffersNoMoveForWhatIsNotADownloadedRelease)
{
    struct Case {
        const char* name;
        QString executable;
        QByteArray manifest;
    };
    const std::vector<Case> cases = {
        {"lone executable", "Downloads/bin/tarvik", ""},
        {"another program's install file", "Downloads/Other/bin/tarvik", R"({"id":"org.example.other"})"},
        {"unreadable install file", "Downloads/Broken/bin/tarvik", "not json"},
        {"already in .local/opt", ".local/opt/Tarvik/bin/tarvik", installFile},
        {"on the desktop", "Desktop/Tarvik/bin/tarvik", installFile},
    };
    for (const Case& test : cases) {
        writeInstall("home dir%/ann/" + QFileInfo(test.executable).path().chopped(4), test.manifest);
        const auto mover = makeMover(test.executable);
        QSignalSpy changes(mover.get(), &AppMover::isMovingChanged);

        EXPECT_FALSE(mover->offersMove()) << test.name;
        awaitTask(mover->move(), 10s);

        EXPECT_FALSE(mover->isMoving()) << test.name;
        EXPECT_EQ(changes.count(), 0) << test.name;
        EXPECT_FALSE(QFileInfo::exists(filePath(".local/share/applications"))) << test.name;
        expectNothingStarted(test.name);
    }
}

TEST_F(AppMoverTest, AFailedCopyNamesTheFolderAndLeavesNothingHalfDone)
{
    struct Case {
        const char* name;
        std::function<void(AppMoverFileOperations&)> arrange;
        QString message;
    };
    const auto failing = [](int error) { return [error](const QString&, const QString&) { return error; }; };
    const std::vector<Case> cases = {
        {"folder refused", [](AppMoverFileOperations& f) { f.createFolder = [](const QString&) { return EACCES; }; },
         refused},
        {"folder not made", [](AppMoverFileOperations& f) { f.createFolder = [](const QString&) { return EROFS; }; },
         failed},
        {"copy refused", [&](AppMoverFileOperations& f) { f.copyFolder = failing(EPERM); }, refused},
        {"copy broke off halfway",
         [](AppMoverFileOperations& f) {
             f.copyFolder = [copy = f.copyFolder](const QString& source, const QString& destination) {
                 copy(source, destination);
                 return EIO;
             };
         },
         failed},
        {"replacement refused", [&](AppMoverFileOperations& f) { f.exchangeFolders = failing(EACCES); }, refused},
        {"replacement failed", [&](AppMoverFileOperations& f) { f.exchangeFolders = failing(EBUSY); }, failed},
        {"rename failed", [&](AppMoverFileOperations& f) { f.rename = failing(ENOSPC); }, failed},
    };
    for (const Case& test : cases) {
        const bool replacing = QString(test.name).startsWith("replacement");
        QDir(filePath(".local")).removeRecursively();
        if (replacing) {
            temporary.writeFile("home dir%/ann/.local/opt/Tarvik-1.0/bin/tarvik", "old");
        }
        files = AppMoverFileOperations::system();
        test.arrange(files);
        const auto mover = makeMover();

        awaitTask(mover->move(), 10s);

        EXPECT_FALSE(mover->isMoving()) << test.name;
        EXPECT_EQ(mover->problem(), test.message) << test.name;
        EXPECT_EQ(entries(".local/opt"), replacing ? QStringList {"Tarvik-1.0"} : QStringList {}) << test.name;
        if (replacing) {
            EXPECT_EQ(readFile(".local/opt/Tarvik-1.0/bin/tarvik"), "old") << test.name;
        }
        expectNothingStarted(test.name);
    }
}

TEST_F(AppMoverTest, AShellThatCannotStartKeepsTheAppRunning)
{
    relaunch = [](qint64 processId, const QString& executable) {
        return RelaunchScript::start(processId, executable, std::nullopt, "/nonexistent/sh");
    };
    const auto mover = makeMover();

    awaitTask(mover->move(), 10s);

    EXPECT_FALSE(mover->isMoving());
    EXPECT_EQ(mover->problem(),
              "Tarvik moved itself but could not open the new copy. Open Tarvik from your applications menu.");
    EXPECT_EQ(quits, 0);
    EXPECT_EQ(readFile(".local/opt/Tarvik-1.0/bin/tarvik"), newExecutable);
}

TEST_F(AppMoverTest, ASecondMoveWhileOneRunsDoesNothing)
{
    int copies = 0;
    files.copyFolder = [&, copy = files.copyFolder](const QString& source, const QString& destination) {
        ++copies;
        return copy(source, destination);
    };
    const auto mover = makeMover();

    QCoro::Task<> first = mover->move();
    ASSERT_TRUE(mover->isMoving());
    awaitTask(mover->move(), 10s);
    awaitTask(std::move(first), 10s);

    EXPECT_EQ(copies, 1);
    EXPECT_EQ(relaunches.size(), 1U);
    EXPECT_EQ(quits, 1);
}

}
