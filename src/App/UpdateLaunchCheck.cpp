#include "App/UpdateLaunchCheck.h"

#include "Services/UpdateService.h"

#include <QPointer>

QCoro::Task<> runLaunchUpdateCheck(UpdateService& service, const DefaultsStore& defaults,
                                   std::function<void()> showUpdateWindow)
{
    if (!UpdateService::isAutoUpdateEnabled(defaults) || !service.shouldCheckForUpdates()) {
        co_return;
    }
    const QPointer<UpdateService> alive(&service);
    co_await service.checkForUpdates(true);
    if (alive && service.availableUpdate() && service.shouldShowReminder()) {
        showUpdateWindow();
    }
}
