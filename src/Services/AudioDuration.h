#pragma once

#include <QString>

// The seconds of audio in a recording of our own WAV writer, from its header: the data size over
// the byte rate. 0 when the file cannot be read as PCM WAVE audio. Any thread.
double getAudioDuration(const QString& path);
