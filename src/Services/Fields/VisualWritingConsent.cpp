#include "Services/Fields/VisualWritingConsent.h"

#include "Services/Fields/ScreenTextSwitch.h"
#include "Utilities/DefaultsStore.h"

bool VisualWritingConsent::isGranted(const DefaultsStore& defaults)
{
    return defaults.integerValue(settingKey) == currentVersion && defaults.boolValue(ScreenTextSwitch::settingKey);
}

void VisualWritingConsent::grant(DefaultsStore& defaults)
{
    defaults.setValue(settingKey, currentVersion);
}
