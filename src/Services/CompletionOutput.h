#pragma once

#include <QString>

// What a model's reply says: its text, trimmed, and whether the provider reports that the
// answer was cut off before its end.
struct CompletionOutput {
    QString text;
    bool isCutOff = false;

    bool operator==(const CompletionOutput&) const = default;
};
