#include "Models/TrayIconSetting.h"

#include "Utilities/DefaultsStore.h"

namespace TrayIconSetting {

bool isShown(const DefaultsStore& defaults)
{
    const QString stored = QString::fromLatin1(key);
    return !defaults.contains(stored) || defaults.boolValue(stored);
}

void setShown(DefaultsStore& defaults, bool shown)
{
    defaults.setValue(QString::fromLatin1(key), shown);
}

}
