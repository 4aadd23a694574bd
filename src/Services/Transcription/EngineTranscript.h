#pragma once

#include <QSet>
#include <QString>

// What a speech engine returns for one audio file.
struct EngineTranscript {
    // The text as the engine finishes it; engines differ in how much clean-up that includes.
    QString text;
    // Lower-cased words the engine was unsure of, at most 40; empty when it cannot tell.
    QSet<QString> uncertainWords;

    bool operator==(const EngineTranscript&) const = default;
};
