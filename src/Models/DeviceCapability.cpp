#include "Models/DeviceCapability.h"

#include <QFile>
#include <QSet>
#include <QStringList>
#include <algorithm>
#include <limits>
#include <optional>
#include <unistd.h>

namespace {

constexpr qint64 bytesPerGB = 1'073'741'824;

// Shown when /proc/cpuinfo names no processor, as it does on many ARM boards.
const QString unknownProcessorName = QStringLiteral("Unknown processor");

QString readText(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        return {};
    }
    return QString::fromUtf8(file.readAll());
}

// "Key : value" lines of a /proc file, split into the blocks that blank lines separate.
using Fields = QList<std::pair<QString, QString>>;

QList<Fields> fieldBlocks(const QString& text)
{
    QList<Fields> blocks(1);
    for (const QString& line : text.split(QLatin1Char('\n'))) {
        if (line.trimmed().isEmpty()) {
            if (!blocks.last().isEmpty()) {
                blocks.append(Fields());
            }
            continue;
        }
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        if (colon > 0) {
            blocks.last().append({line.left(colon).trimmed(), line.mid(colon + 1).trimmed()});
        }
    }
    if (blocks.last().isEmpty()) {
        blocks.removeLast();
    }
    return blocks;
}

std::optional<QString> field(const Fields& fields, const QString& key)
{
    for (const auto& [name, value] : fields) {
        if (name == key) {
            return value;
        }
    }
    return std::nullopt;
}

std::optional<qint64> memTotalBytes(const QString& meminfo)
{
    for (const auto& block : fieldBlocks(meminfo)) {
        if (const auto total = field(block, QStringLiteral("MemTotal"))) {
            const QStringList parts = total->split(QLatin1Char(' '), Qt::SkipEmptyParts);
            bool isNumber = false;
            const qint64 kilobytes = parts.value(0).toLongLong(&isNumber);
            // The kernel's "kB" are units of 1024 bytes.
            if (isNumber && kilobytes > 0 && kilobytes <= std::numeric_limits<qint64>::max() / 1024
                && parts.value(1) == QLatin1String("kB")) {
                return kilobytes * 1024;
            }
        }
    }
    return std::nullopt;
}

qint64 physicalMemoryBytes(const DeviceCapability::Sources& sources)
{
    if (const auto total = memTotalBytes(readText(sources.meminfoPath))) {
        return *total;
    }
    const long pages = sources.systemValue(_SC_PHYS_PAGES);
    const long pageSize = sources.systemValue(_SC_PAGESIZE);
    return pages > 0 && pageSize > 0 ? static_cast<qint64>(pages) * pageSize : 0;
}

QString processorName(const QList<Fields>& cpuinfo)
{
    for (const auto& block : cpuinfo) {
        if (const auto name = field(block, QStringLiteral("model name")); name && !name->isEmpty()) {
            return *name;
        }
    }
    return {};
}

// Physical cores: the distinct (package, core) pairs of the processors listed. Nothing when a
// processor does not say which core it is.
std::optional<long> physicalCoreCount(const QList<Fields>& cpuinfo)
{
    QSet<std::pair<QString, QString>> cores;
    for (const auto& block : cpuinfo) {
        if (!field(block, QStringLiteral("processor"))) {
            continue;
        }
        const auto core = field(block, QStringLiteral("core id"));
        if (!core) {
            return std::nullopt;
        }
        cores.insert({field(block, QStringLiteral("physical id")).value_or(QString()), *core});
    }
    if (cores.isEmpty()) {
        return std::nullopt;
    }
    return static_cast<long>(cores.size());
}

double chipScore(const DeviceCapability::Chip& chip)
{
    switch (chip.kind) {
    case DeviceCapability::Chip::Kind::appleSilicon:
        return std::min(0.6 + 0.12 * std::max(chip.generation - 1, 0), 1.0);
    case DeviceCapability::Chip::Kind::intel: return 0.3;
    case DeviceCapability::Chip::Kind::unknown: return 0.5;
    }
    return 0.5;
}

}

DeviceCapability::Sources DeviceCapability::Sources::system()
{
    return {QStringLiteral("/proc/meminfo"), QStringLiteral("/proc/cpuinfo"), [](int name) { return ::sysconf(name); }};
}

DeviceCapability DeviceCapability::detect(const Sources& sources)
{
    const QList<Fields> cpuinfo = fieldBlocks(readText(sources.cpuinfoPath));
    const auto physicalCores = physicalCoreCount(cpuinfo);
    const long cores = physicalCores ? *physicalCores : sources.systemValue(_SC_NPROCESSORS_ONLN);
    return fromFacts(physicalMemoryBytes(sources), processorName(cpuinfo), cores);
}

DeviceCapability DeviceCapability::fromFacts(qint64 physicalMemoryBytes, const QString& processorName, long coreCount)
{
    DeviceCapability capability;
    const qint64 nearestGB =
        physicalMemoryBytes / bytesPerGB + (physicalMemoryBytes % bytesPerGB >= bytesPerGB / 2 ? 1 : 0);
    capability.ramGB = static_cast<int>(std::clamp<qint64>(nearestGB, 1, std::numeric_limits<int>::max()));
    capability.chip = processorName.isEmpty() ? Chip::unknown() : Chip::intel();
    capability.chipName = processorName.isEmpty() ? unknownProcessorName : processorName;
    capability.performanceCoreCount = static_cast<int>(std::clamp<long>(coreCount, 1, std::numeric_limits<int>::max()));
    capability.hasNeuralEngine = capability.chip.kind == Chip::Kind::appleSilicon;
    return capability;
}

const DeviceCapability& DeviceCapability::current()
{
    static const DeviceCapability capability = detect();
    return capability;
}

QString DeviceCapability::summary() const
{
    QStringList parts = {chipName, QStringLiteral("%1 GB").arg(ramGB)};
    if (hasNeuralEngine) {
        parts.append(QStringLiteral("Neural Engine"));
    }
    return parts.join(QStringLiteral(" · "));
}

double DeviceCapability::performanceTier() const
{
    const double coreBonus = std::min(0.02 * std::max(performanceCoreCount - 4, 0), 0.15);
    return std::min(chipScore(chip) + coreBonus, 1.0);
}
