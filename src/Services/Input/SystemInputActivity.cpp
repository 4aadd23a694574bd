#include "Services/Input/SystemInputActivity.h"

#include "Platform/X11/X11InputMonitors.h"
#include "Utilities/MainThread.h"

#include <QPointer>

SystemInputActivity::SystemInputActivity(std::unique_ptr<InputMonitors> monitors, QObject* parent)
    : QObject(parent)
    , monitors_(std::move(monitors))
{
}

SystemInputActivity::~SystemInputActivity()
{
    if (InputActivity::shared() == this) {
        InputActivity::setShared(nullptr);
    }
}

SystemInputActivity& SystemInputActivity::shared()
{
    static SystemInputActivity* const instance = [] {
        auto* made = new SystemInputActivity(std::make_unique<X11InputMonitors>());
        InputActivity::setShared(made);
        return made;
    }();
    return *instance;
}

void SystemInputActivity::start(std::function<void(bool isWatched)> then)
{
    MainThread::post(
        [this, then = std::move(then)] {
            install();
            if (then) {
                then(isAvailable());
            }
        },
        this);
}

void SystemInputActivity::install()
{
    if (hasMonitors_ || !monitors_->isTrusted()) {
        return;
    }
    QPointer<SystemInputActivity> self(this);
    hasMonitors_ = monitors_->install({
        .key =
            [self] {
                if (self)
                    self->noteKey();
            },
        .click =
            [self] {
                if (self)
                    self->noteClick();
            },
    });
    if (!hasMonitors_) {
        monitors_->remove();
    }
    if (!observesActivations_) {
        observesActivations_ = true;
        monitors_->observeActivations([self] {
            if (self) {
                self->noteActivation();
            }
        });
    }
    const std::lock_guard guard(lock_);
    isWatching_ = hasMonitors_;
    hasFailed_ = !hasMonitors_;
}

InputActivity::Latest SystemInputActivity::latest() const
{
    const std::lock_guard guard(lock_);
    return {lastKey_, lastClick_};
}

quint64 SystemInputActivity::currentRevision() const
{
    const std::lock_guard guard(lock_);
    return revision_;
}

bool SystemInputActivity::isAvailable() const
{
    const std::lock_guard guard(lock_);
    return isWatching_;
}

bool SystemInputActivity::cannotWatch() const
{
    const std::lock_guard guard(lock_);
    return hasFailed_;
}

void SystemInputActivity::noteKey()
{
    const std::lock_guard guard(lock_);
    lastKey_ = QDateTime::currentDateTimeUtc();
    ++revision_;
}

void SystemInputActivity::noteClick()
{
    const std::lock_guard guard(lock_);
    lastClick_ = QDateTime::currentDateTimeUtc();
    ++revision_;
}

void SystemInputActivity::noteActivation()
{
    const std::lock_guard guard(lock_);
    ++revision_;
}
