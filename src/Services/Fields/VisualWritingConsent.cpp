#include "Services/Fields/VisualWritingConsent.h"

#include "Services/Fields/ScreenTextSwitch.h"
#include "Utilities/DefaultsStore.h"

namespace {

const QString versionKey = QStringLiteral("visualWritingConsentVersion");

}

bool VisualWritingConsent::isGranted(const DefaultsStore& defaults)
{
    return defaults.integerValue(versionKey) == currentVersion && defaults.boolValue(ScreenTextSwitch::settingKey);
}

void VisualWritingConsent::grant(DefaultsStore& defaults)
{
    defaults.setValue(versionKey, currentVersion);
}
