#include "Services/Fields/ScreenTextSwitch.h"

#include "Services/Fields/ScreenText.h"
#include "Services/Fields/VisualWritingReader.h"
#include "Utilities/DefaultsStore.h"

#include <mutex>

namespace {

std::mutex hookLock;
std::function<void()> draftForgetting;

}

void ScreenTextSwitch::changed(bool isOn)
{
    if (isOn) {
        return;
    }
    ScreenText::shared().forget();
    VisualWritingReader::shared().forget();
    std::function<void()> forgetDrafts;
    {
        std::lock_guard lock(hookLock);
        forgetDrafts = draftForgetting;
    }
    if (forgetDrafts) {
        forgetDrafts();
    }
}

void ScreenTextSwitch::set(bool isOn, DefaultsStore& defaults)
{
    const bool wasOn = defaults.boolValue(settingKey);
    defaults.setValue(settingKey, isOn);
    if (isOn != wasOn) {
        changed(isOn);
    }
}

void ScreenTextSwitch::registerDraftForgetting(std::function<void()> forget)
{
    std::lock_guard lock(hookLock);
    draftForgetting = std::move(forget);
}
