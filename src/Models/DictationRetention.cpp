#include "Models/DictationRetention.h"

#include "Utilities/DefaultsStore.h"

#include <cstddef>

namespace {

struct RetentionFacts {
    const char* raw;
    const char* title;
    std::optional<int> days;
    std::optional<int> entries;
};

// In the order of the enumeration.
const std::array<RetentionFacts, allDictationRetentions.size()> facts {{
    {"days7", "7 days", 7, std::nullopt},
    {"days14", "14 days", 14, std::nullopt},
    {"days30", "30 days", 30, std::nullopt},
    {"days90", "90 days", 90, std::nullopt},
    {"days365", "1 year", 365, std::nullopt},
    {"entries100", "The last 100", std::nullopt, 100},
    {"entries500", "The last 500", std::nullopt, 500},
    {"entries1000", "The last 1,000", std::nullopt, 1000},
    {"always", "Until you delete them", std::nullopt, std::nullopt},
}};

const RetentionFacts& factsOf(DictationRetention retention)
{
    return facts[static_cast<std::size_t>(retention)];
}

}

QString toRaw(DictationRetention retention)
{
    return QString::fromLatin1(factsOf(retention).raw);
}

template <>
std::optional<DictationRetention> fromRaw<DictationRetention>(const QString& raw)
{
    return firstWithRaw<DictationRetention>(raw, allDictationRetentions);
}

QString title(DictationRetention retention)
{
    return QString::fromLatin1(factsOf(retention).title);
}

std::optional<int> days(DictationRetention retention)
{
    return factsOf(retention).days;
}

std::optional<int> entries(DictationRetention retention)
{
    return factsOf(retention).entries;
}

DictationRetention loadDictationRetention(const DefaultsStore& defaults)
{
    const auto stored = defaults.stringValue(QString::fromLatin1(dictationRetentionKey));
    return stored ? fromRaw<DictationRetention>(*stored).value_or(defaultDictationRetention)
                  : defaultDictationRetention;
}
