#pragma once

#include <QString>

// One token as a speech recogniser produced it, with the probability the engine gave it.
struct RecognitionPiece {
    // As decoded, with the leading space where the engine gives one.
    QString text;
    // Whether the token begins a new word.
    bool startsWord = false;
    // From 0 to 1.
    double probability = 1;

    bool operator==(const RecognitionPiece&) const = default;
};
