#pragma once

#include "Constants/AppSignals.h"
#include "Services/AppLocation.h"
#include "Services/AppMoverFileOperations.h"
#include "Services/RelaunchScript.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDir>
#include <QObject>
#include <QStandardPaths>
#include <functional>
#include <optional>

struct AppMoverOptions {
    QString executablePath = QCoreApplication::applicationFilePath();
    QString home = QDir::homePath();
    QString downloadFolder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    // Where the desktop entry goes, under "applications"; none for the user's data home.
    std::optional<QString> dataHome;
    AppMoverFileOperations files = AppMoverFileOperations::system();
    qint64 processId = QCoreApplication::applicationPid();
    // Whether the hand-over to the new copy started.
    std::function<bool(qint64 processId, const QString& executable)> relaunch = [](qint64 processId,
                                                                                   const QString& executable) {
        return RelaunchScript::start(processId, executable, std::nullopt);
    };
    // The app's normal deferred quit, which flushes every store first.
    std::function<void()> quit = [] { emit AppSignals::shared().quitRequested(); };
};

// Offers to move a Tarvik install that runs from removable media or the download folder into
// home + "/.local/opt", where it can stay: copies it there, replacing an older copy, adds it to
// the applications menu and hands over to it. Only a release install (its folder holds Tarvik's
// install file) is ever moved. Lives on the main thread; the copy runs on a worker.
class AppMover : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool offersMove READ offersMove CONSTANT)
    Q_PROPERTY(bool isMoving READ isMoving NOTIFY isMovingChanged)
    Q_PROPERTY(QString problem READ problemText NOTIFY problemChanged)

public:
    explicit AppMover(AppMoverOptions options = {}, QObject* parent = nullptr);

    static AppMover& shared();

    // Where the install was found when this object was made; fixed from then on.
    AppLocation::Place place() const { return place_; }
    bool offersMove() const;
    // True from the start of a move until it fails; after a move that worked, until the app quits.
    bool isMoving() const { return isMoving_; }
    // Why the last move failed; cleared when a move starts.
    const std::optional<QString>& problem() const { return problem_; }
    QString problemText() const { return problem_.value_or(QString()); }
    // The running install folder; none when this copy is not a release install.
    const std::optional<QString>& bundlePath() const { return bundlePath_; }

    // Does nothing unless a move is offered and none is running. Otherwise the outcome shows in
    // isMoving and problem, or the app quits.
    QCoro::Task<> move();

    // The folder copies are moved into.
    static QString destinationFolder(const QString& home);
    // The sentence for a failed copy: a refusal means an older copy could not be replaced.
    static QString message(int error);
    static QString relaunchFailedMessage();

signals:
    void isMovingChanged();
    void problemChanged();

private:
    void setMoving(bool moving);
    void setProblem(std::optional<QString> problem);

    AppMoverOptions options_;
    std::optional<QString> bundlePath_;
    std::optional<QString> originalPath_;
    AppLocation::Place place_ = AppLocation::Place::elsewhere;
    bool isMoving_ = false;
    std::optional<QString> problem_;
};
