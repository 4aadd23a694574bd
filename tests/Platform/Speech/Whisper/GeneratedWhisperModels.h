#pragma once

#include <QString>

// Random-weight Whisper models in the download format, written by the fixtures' seeded generator
// (python3 with numpy) the first time a test asks and kept for the rest of the test program.
// dims: "micro", "tiny" or "base"; fileType: "f32", "f16" or "q8_0". Seed 1234, as the goldens.
// Fails the calling test when the generator cannot run.
QString generatedWhisperModel(const QString& dims, bool english, const QString& fileType);
