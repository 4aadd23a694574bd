#include "Models/ActiveApplicationContext.h"

#include "Constants/BuildConfig.h"
#include "Utilities/DefaultsRecord.h"

namespace {

bool isTarvik(const QString& bundleIdentifier)
{
    return bundleIdentifier == QLatin1String(BuildConfig::appIdentifier);
}

}

namespace ActiveApplicationContext {

void record(const std::optional<QString>& bundleIdentifier, const std::optional<QString>& applicationName,
            DefaultsStore& defaults)
{
    if (!bundleIdentifier || !applicationName || bundleIdentifier->isEmpty() || applicationName->isEmpty()
        || isTarvik(*bundleIdentifier)) {
        return;
    }
    DefaultsRecord::write(ActiveApplicationTarget {*bundleIdentifier, *applicationName}, defaults,
                          QString::fromLatin1(storageKey));
}

std::optional<ActiveApplicationTarget> lastDictationTarget(const DefaultsStore& defaults)
{
    std::optional<ActiveApplicationTarget> target =
        DefaultsRecord::read<ActiveApplicationTarget>(defaults, QString::fromLatin1(storageKey));
    if (target && isTarvik(target->bundleIdentifier)) {
        return std::nullopt;
    }
    return target;
}

}
