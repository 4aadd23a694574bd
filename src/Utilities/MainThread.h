#pragma once

#include <functional>

class QObject;

// Hops back to the GUI thread, where published state changes.
namespace MainThread {

bool isCurrent();

// Runs the task on the main thread's event loop. With a context object the task is dropped
// if that object is destroyed before it runs.
void post(std::function<void()> task, QObject* context = nullptr);

}
