#include "Models/ActiveApplicationContext.h"

#include "Utilities/DefaultsRecord.h"

namespace ActiveApplicationContext {

void record(const std::optional<QString>& bundleIdentifier, const std::optional<QString>& applicationName,
            DefaultsStore& defaults)
{
    if (!bundleIdentifier || !applicationName || bundleIdentifier->isEmpty() || applicationName->isEmpty()) {
        return;
    }
    DefaultsRecord::write(ActiveApplicationTarget {*bundleIdentifier, *applicationName}, defaults,
                          QString::fromLatin1(storageKey));
}

std::optional<ActiveApplicationTarget> lastDictationTarget(const DefaultsStore& defaults)
{
    return DefaultsRecord::read<ActiveApplicationTarget>(defaults, QString::fromLatin1(storageKey));
}

}
