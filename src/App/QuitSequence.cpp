#include "App/QuitSequence.h"

#include "Constants/AppSignals.h"
#include "Utilities/AppLogger.h"

#include <QPointer>
#include <exception>

namespace {

// A failing step reports itself; the quit goes ahead regardless.
void runEach(const std::vector<std::function<void()>>& steps)
{
    for (const std::function<void()>& step : steps) {
        try {
            step();
        } catch (const std::exception& failure) {
            AppLogger::error(QStringLiteral("A step of quitting failed"), QString::fromUtf8(failure.what()),
                             AppLogger::service());
        } catch (...) {
            AppLogger::error(QStringLiteral("A step of quitting failed"), std::nullopt, AppLogger::service());
        }
    }
}

}

QuitSequence::QuitSequence(Steps steps, std::chrono::milliseconds deadline, QObject* parent)
    : QObject(parent)
    , steps_(std::move(steps))
{
    deadline_.setSingleShot(true);
    deadline_.setInterval(deadline);
    connect(&deadline_, &QTimer::timeout, this, [this] {
        AppLogger::warning(QStringLiteral("Correction following did not finish in time; quitting without it"),
                           AppLogger::service());
        proceed();
    });
}

void QuitSequence::requestQuit()
{
    if (isQuitting_) {
        return;
    }
    isQuitting_ = true;
    deadline_.start();
    if (!steps_.finishFollowing) {
        proceed();
        return;
    }
    const QPointer<QuitSequence> alive(this);
    // A completion after the deadline finds the quit already under way and changes nothing.
    steps_.finishFollowing([alive] {
        if (alive) {
            alive->proceed();
        }
    });
}

void QuitSequence::acceptRequestsFrom(AppSignals& appSignals)
{
    connect(&appSignals, &AppSignals::quitRequested, this, &QuitSequence::requestQuit, Qt::QueuedConnection);
}

void QuitSequence::proceed()
{
    if (flushOnce() && steps_.quit) {
        steps_.quit();
    }
}

bool QuitSequence::flushOnce()
{
    if (hasProceeded_) {
        return false;
    }
    hasProceeded_ = true;
    deadline_.stop();
    runEach(steps_.flushes);
    return true;
}

void QuitSequence::finishNow()
{
    isQuitting_ = true;
    flushOnce();
    terminate();
}

void QuitSequence::terminate()
{
    if (hasTerminated_) {
        return;
    }
    hasTerminated_ = true;
    runEach(steps_.terminationSteps);
}
