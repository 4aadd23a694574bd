#include "Models/RecordingRetention.h"

#include "Utilities/DefaultsStore.h"

#include <cstddef>

namespace {

struct RetentionFacts {
    const char* raw;
    const char* title;
    std::optional<int> days;
};

// In the order of the enumeration.
const std::array<RetentionFacts, allRecordingRetentions.size()> facts {{
    {"none", "Don't keep", 0},
    {"days1", "1 day", 1},
    {"days7", "7 days", 7},
    {"days30", "30 days", 30},
    {"withDictation", "As long as the dictation", std::nullopt},
}};

const RetentionFacts& factsOf(RecordingRetention retention)
{
    return facts[static_cast<std::size_t>(retention)];
}

}

QString toRaw(RecordingRetention retention)
{
    return QString::fromLatin1(factsOf(retention).raw);
}

template <>
std::optional<RecordingRetention> fromRaw<RecordingRetention>(const QString& raw)
{
    return firstWithRaw<RecordingRetention>(raw, allRecordingRetentions);
}

QString title(RecordingRetention retention)
{
    return QString::fromLatin1(factsOf(retention).title);
}

std::optional<int> days(RecordingRetention retention)
{
    return factsOf(retention).days;
}

RecordingRetention loadRecordingRetention(const DefaultsStore& defaults)
{
    const auto stored = defaults.stringValue(QString::fromLatin1(recordingRetentionKey));
    return stored ? fromRaw<RecordingRetention>(*stored).value_or(defaultRecordingRetention)
                  : defaultRecordingRetention;
}
