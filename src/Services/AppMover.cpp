#include "Services/AppMover.h"

#include "Services/AppDesktopEntry.h"
#include "Services/InstallFolder.h"
#include "Utilities/AppLogger.h"

#include <QCoroFuture>
#include <QFileInfo>
#include <QPointer>
#include <QUuid>
#include <QtConcurrent>
#include <cerrno>
#include <cstring>

namespace {

const QString folderName = QStringLiteral("the .local/opt folder in your home folder");

// The install folder of a release of Tarvik itself; a build tree, a package or a lone binary has
// none, and a folder that is not Tarvik is never copied.
std::optional<QString> releaseInstall(const QString& executablePath)
{
    const std::optional<QString> folder = InstallFolder::containing(executablePath);
    if (!folder || InstallFolder::identifier(*folder) != QLatin1String(InstallFolder::tarvikIdentifier)) {
        return std::nullopt;
    }
    return folder;
}

struct CopyOutcome {
    QString destination;
    int error = 0;
};

// Copies the install under a hidden name first, so the destination never holds half a copy, then
// puts it in place; an older copy there is swapped out and removed. Whatever fails, no hidden
// copy is left behind.
CopyOutcome copyInstall(const AppMoverFileOperations& files, const QString& source, const QString& folder)
{
    if (const int error = files.createFolder(folder)) {
        return {{}, error};
    }
    const QString name = QFileInfo(source).fileName();
    const QString destination = QDir(folder).filePath(name);
    const QString staging = QDir(folder).filePath(QLatin1Char('.') + name + QLatin1Char('.')
                                                  + QUuid::createUuid().toString(QUuid::WithoutBraces));
    int error = files.copyFolder(source, staging);
    if (error == 0) {
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
            error = files.exchangeFolders(staging, destination);
        } else {
            error = files.rename(staging, destination);
        }
    }
    // After an exchange the older copy lies at the staging path; it is not the running one.
    files.remove(staging);
    return {error == 0 ? destination : QString(), error};
}

// The file work of a move, off the main thread: the copy, then its entry in the applications menu.
CopyOutcome moveInstall(const AppMoverFileOperations& files, const QString& source, const QString& folder,
                        const QString& dataHome)
{
    CopyOutcome outcome = copyInstall(files, source, folder);
    if (outcome.error == 0 && !AppDesktopEntry::write(dataHome, outcome.destination)) {
        AppLogger::warning(QStringLiteral("Could not add the moved copy to the applications menu"),
                           AppLogger::service());
    }
    return outcome;
}

}

AppMover::AppMover(AppMoverOptions options, QObject* parent)
    : QObject(parent)
    , options_(std::move(options))
    , bundlePath_(releaseInstall(options_.executablePath))
{
    if (bundlePath_) {
        originalPath_ = AppLocation::originalPath(*bundlePath_);
        place_ = AppLocation::place(*bundlePath_, originalPath_, options_.home, options_.downloadFolder);
    }
}

AppMover& AppMover::shared()
{
    static AppMover* mover = new AppMover({}, QCoreApplication::instance());
    return *mover;
}

bool AppMover::offersMove() const
{
    return place_ == AppLocation::Place::diskImage || place_ == AppLocation::Place::downloads;
}

QCoro::Task<> AppMover::move()
{
    if (!offersMove() || isMoving_) {
        co_return;
    }
    setMoving(true);
    setProblem(std::nullopt);

    const QString source = originalPath_.value_or(*bundlePath_);
    const QString folder = destinationFolder(options_.home);
    const QString dataHome = options_.dataHome.value_or(AppDesktopEntry::dataHome(options_.home));
    const QPointer<AppMover> self(this);
    const CopyOutcome copied = co_await QtConcurrent::run(&moveInstall, options_.files, source, folder, dataHome);
    if (!self) {
        co_return;
    }
    if (copied.error != 0) {
        AppLogger::error(QStringLiteral("Could not move Tarvik to %1").arg(folder),
                         QString::fromLocal8Bit(std::strerror(copied.error)), AppLogger::service());
        setMoving(false);
        setProblem(message(copied.error));
        co_return;
    }
    if (!options_.relaunch(options_.processId,
                           QDir(copied.destination).filePath(QLatin1String(InstallFolder::executableName)))) {
        setMoving(false);
        setProblem(relaunchFailedMessage());
        co_return;
    }
    options_.quit();
}

QString AppMover::destinationFolder(const QString& home)
{
    return home + QLatin1String("/.local/opt");
}

QString AppMover::message(int error)
{
    if (error == EACCES || error == EPERM) {
        return QStringLiteral("Tarvik could not replace the copy already in %1. Quit Tarvik, drag the new copy there "
                              "in your file manager, and open it.")
            .arg(folderName);
    }
    return QStringLiteral("Tarvik could not move itself to %1. Drag Tarvik there in your file manager, then open it "
                          "from there.")
        .arg(folderName);
}

QString AppMover::relaunchFailedMessage()
{
    return QStringLiteral(
        "Tarvik moved itself but could not open the new copy. Open Tarvik from your applications menu.");
}

void AppMover::setMoving(bool moving)
{
    if (isMoving_ != moving) {
        isMoving_ = moving;
        emit isMovingChanged();
    }
}

void AppMover::setProblem(std::optional<QString> problem)
{
    if (problem_ != problem) {
        problem_ = std::move(problem);
        emit problemChanged();
    }
}
