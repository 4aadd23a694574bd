#pragma once

#include <QString>
#include <optional>

// Recordings are named "recording-<seconds since 1970>.wav", the seconds in the shortest decimal
// form that reads back as the same double, always with a fraction ("recording-1700000000.0.wav").
// The stop reads the moment back from the name to enforce the minimum length.
namespace RecordingFileName {

QString make(double secondsSince1970);

// The moment in a recording's path: the text after the last "-" without ".wav".
std::optional<double> secondsSince1970(const QString& path);

}
