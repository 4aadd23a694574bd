#pragma once

#include "Platform/Speech/ByteReader.h"

namespace Speech {

// The eleven numbers after the magic of a ggml Whisper file, in file order.
struct WhisperHyperParameters {
    int nVocab;
    int nAudioCtx;
    int nAudioState;
    int nAudioHead;
    int nAudioLayer;
    int nTextCtx;
    int nTextState;
    int nTextHead;
    int nTextLayer;
    int nMels;
    int ftype; // quantisation version · 1000 + file type

    // The ggml block layout we decode. Earlier versions laid blocks out differently, and later
    // ones are unknown.
    static constexpr int supportedQuantisationVersion = 2;

    // Reads and checks every field; throws SpeechModelError (truncated, unsupportedHyperParameter).
    static WhisperHyperParameters read(ByteReader& reader);

    int quantisationVersion() const { return ftype / 1000; }
    int fileType() const { return ftype % 1000; }
    // File types 2, 3, 7, 8 and 9 are q4_0, q4_1, q8_0, q5_0 and q5_1.
    bool isQuantised() const
    {
        const int type = fileType();
        return type == 2 || type == 3 || type == 7 || type == 8 || type == 9;
    }
};

} // namespace Speech
