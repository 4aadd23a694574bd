#pragma once

#include <QCoroTask>
#include <functional>

class DefaultsStore;
class UpdateService;

// What the app does about updates as it starts: with "autoUpdate" on and a check due, one
// silent check; after it, when an update is on offer and a reminder is due, the update window.
// The app's entry runs it once, after it has subscribed to the service's window requests.
QCoro::Task<> runLaunchUpdateCheck(UpdateService& service, const DefaultsStore& defaults,
                                   std::function<void()> showUpdateWindow);
