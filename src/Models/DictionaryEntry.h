#pragma once

#include "Utilities/Json.h"

#include <QString>
#include <QUuid>

// One replacement rule of the user dictionary: where the transcript says `trigger`, write
// `replacement`. Both texts are kept exactly as given; matching uses the trimmed trigger.
struct DictionaryEntry {
    QUuid id;
    QString trigger;
    // May be empty, which removes the matched text.
    QString replacement;
    bool isEnabled = true;
    bool matchWholeWord = true;

    QString trimmedTrigger() const { return trigger.trimmed(); }

    friend bool operator==(const DictionaryEntry&, const DictionaryEntry&) = default;
};

// Stored with exactly these five keys, all of them required when read back.
void to_json(nlohmann::json& json, const DictionaryEntry& entry);
void from_json(const nlohmann::json& json, DictionaryEntry& entry);
