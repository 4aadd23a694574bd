#include "Services/Learning/InputActivity.h"

#include <atomic>

namespace {

std::atomic<InputActivity*> sharedActivity = nullptr;

}

InputActivity* InputActivity::shared()
{
    return sharedActivity.load();
}

void InputActivity::setShared(InputActivity* activity)
{
    sharedActivity.store(activity);
}
