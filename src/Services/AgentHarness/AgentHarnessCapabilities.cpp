#include "Services/AgentHarness/AgentHarnessCapabilities.h"

#include "Utilities/IcuRegex.h"

bool AgentHarnessCapabilities::supports(const QString& flag) const
{
    const auto pattern = IcuRegex::compile(QStringLiteral("(?<![\\w-])") + IcuRegex::escapedPattern(flag)
                                           + QStringLiteral("(?![\\w-])"));
    return pattern && pattern->findsMatch(helpText);
}
