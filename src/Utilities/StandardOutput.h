#pragma once

#include <QString>

// The plain diagnostic lines that capture and playback print for whoever started the app from a
// terminal ("🎤 Starting capture session..."). Safe from any thread; each line arrives whole.
namespace StandardOutput {

void writeLine(const QString& line);

}
