#pragma once

#include <QString>

// Random-weight Whisper models in the download format, written by the tests' model writer the
// first time a test asks and kept for the rest of the test program.
// dims: "micro", "tiny", "base" or "small"; fileType: "f32", "f16" or "q8_0". Seed 1234, as the goldens.
// Fails the calling test when the model cannot be written.
QString generatedWhisperModel(const QString& dims, bool english, const QString& fileType);
