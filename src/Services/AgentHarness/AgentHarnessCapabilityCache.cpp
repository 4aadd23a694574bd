#include "Services/AgentHarness/AgentHarnessCapabilityCache.h"

#include "Utilities/ResolvedPath.h"

#include <QFile>
#include <charconv>
#include <sys/stat.h>

namespace {

// A number as the shortest text that reads back the same, always with a fractional part.
QString decimalText(double value)
{
    char buffer[64];
    const auto end = std::to_chars(std::begin(buffer), std::end(buffer), value).ptr;
    QString text = QString::fromLatin1(buffer, end - buffer);
    if (!text.contains(QLatin1Char('.')) && !text.contains(QLatin1Char('e'))) {
        text += QStringLiteral(".0");
    }
    return text;
}

}

AgentHarnessCapabilityCache::AgentHarnessCapabilityCache()
    : entries_(std::make_shared<Entries>())
{
}

QCoro::Task<AgentHarnessCapabilities> AgentHarnessCapabilityCache::value(LLMProvider provider, QString executable,
                                                                         Probe probe, std::stop_token stopToken)
{
    const QString key = identity(provider, executable);
    std::optional<SharedTask<AgentHarnessCapabilities>> task;
    if (const auto found = entries_->constFind(key); found != entries_->cend()) {
        task = found->task;
    } else {
        const quint64 id = ++lastEntryID_;
        task.emplace(forgettingFailure(std::move(probe), entries_, key, id));
        // A probe that failed before it could wait for anything has already been forgotten.
        if (!task->hasFailed()) {
            entries_->insert(key, Entry {id, *task});
        }
    }
    co_return co_await task->value(std::move(stopToken));
}

QCoro::Task<AgentHarnessCapabilities>
AgentHarnessCapabilityCache::forgettingFailure(Probe probe, std::weak_ptr<Entries> entries, QString key, quint64 id)
{
    try {
        co_return co_await probe();
    } catch (...) {
        if (const auto alive = entries.lock()) {
            if (const auto found = alive->constFind(key); found != alive->cend() && found->id == id) {
                alive->erase(found);
            }
        }
        throw;
    }
}

QString AgentHarnessCapabilityCache::identity(LLMProvider provider, const QString& executable)
{
    const QString resolved = resolvingSymlinks(executable);
    double modified = 0;
    qint64 size = 0;
    struct stat status { };
    if (::stat(QFile::encodeName(resolved).constData(), &status) == 0) {
        modified = double(status.st_mtim.tv_sec) + double(status.st_mtim.tv_nsec) / 1e9;
        size = status.st_size;
    }
    return QStringList {toRaw(provider), executable, resolved, decimalText(modified), QString::number(size)}.join(
        QLatin1Char('|'));
}
