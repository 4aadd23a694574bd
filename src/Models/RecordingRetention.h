#pragma once

#include "Models/RawValue.h"

#include <QString>
#include <array>
#include <optional>

class DefaultsStore;

// How long the recording of a dictation that stays in the history is kept. Stored by its raw
// value; the declaration order is the order of the choices.
enum class RecordingRetention {
    none,
    oneDay,
    sevenDays,
    thirtyDays,
    withDictation,
};

inline constexpr std::array<RecordingRetention, 5> allRecordingRetentions {
    RecordingRetention::none,       RecordingRetention::oneDay,        RecordingRetention::sevenDays,
    RecordingRetention::thirtyDays, RecordingRetention::withDictation,
};

inline constexpr RecordingRetention defaultRecordingRetention = RecordingRetention::sevenDays;
inline constexpr const char* recordingRetentionKey = "recordingRetention";

QString toRaw(RecordingRetention retention);
// Exactly the raw values ("none", "days1", "withDictation", …), case-sensitively.
template <>
std::optional<RecordingRetention> fromRaw<RecordingRetention>(const QString& raw);

QString title(RecordingRetention retention);
// The number of calendar days kept (0 for `none`); none for `withDictation`.
std::optional<int> days(RecordingRetention retention);

// The stored choice; the default when none is stored or it is no raw value.
RecordingRetention loadRecordingRetention(const DefaultsStore& defaults);
