#include "Services/AgentHarness/AgentHarnessToolDiscovery.h"

#include "Models/LLMPostProcessingConfiguration.h"
#include "Services/AgentHarness/AgentHarnessEnvironment.h"
#include "Services/AgentHarness/AgentHarnessProfile.h"
#include "Services/LLMPostProcessingError.h"

#include <QFile>
#include <sys/stat.h>
#include <unistd.h>

namespace AgentHarnessToolDiscovery {

QCoro::Task<std::optional<QString>> locate(LLMProvider provider, AgentHarnessEnvironment& environment,
                                           std::stop_token stopToken)
{
    const QStringList names = AgentHarnessProfile::executableNames(provider);
    if (names.isEmpty()) {
        co_return std::nullopt;
    }
    if (auto found = firstExecutable(names, co_await environment.quickSearchDirectories(stopToken))) {
        co_return found;
    }
    co_return firstExecutable(names, co_await environment.searchDirectories(stopToken));
}

QString executable(const QString& path)
{
    const QString trimmed = path.trimmed();
    if (!LLMPostProcessingConfiguration::isValidExecutablePath(trimmed) || !isExecutableFile(trimmed)) {
        throw LLMPostProcessingError(LLMPostProcessingError::Case::harnessNotFound);
    }
    return trimmed;
}

std::optional<QString> firstExecutable(const QStringList& names, const QStringList& directories)
{
    for (const QString& directory : directories) {
        for (const QString& name : names) {
            const QString candidate = directory + QLatin1Char('/') + name;
            if (isExecutableFile(candidate)) {
                return candidate;
            }
        }
    }
    return std::nullopt;
}

bool isExecutableFile(const QString& path)
{
    const QByteArray bytes = QFile::encodeName(path);
    struct stat status { };
    return !bytes.isEmpty() && !bytes.contains('\0') && ::stat(bytes.constData(), &status) == 0
        && !S_ISDIR(status.st_mode) && ::access(bytes.constData(), X_OK) == 0;
}

}
