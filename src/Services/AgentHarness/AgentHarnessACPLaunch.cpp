#include "Services/AgentHarness/AgentHarnessACPLaunch.h"

#include <QStringList>

size_t qHash(const AgentHarnessACPLaunch& launch, size_t seed)
{
    // A set hashes the same whatever its order, as its equality has it.
    size_t allowedKinds = 0;
    for (const QString& kind : launch.allowedToolKinds) {
        allowedKinds ^= qHash(kind);
    }
    return qHashMulti(seed, launch.arguments, launch.preferredMode.value_or(QString()),
                      launch.preferredMode.has_value(), launch.ignoredNoticePrefixes,
                      launch.retryNoticePrefix.value_or(QString()), launch.retryNoticePrefix.has_value(), allowedKinds);
}
