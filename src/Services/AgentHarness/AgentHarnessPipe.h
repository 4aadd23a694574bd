#pragma once

#include <QByteArray>
#include <optional>

// The app's non-blocking ends of a child's pipes.
namespace AgentHarnessPipe {

// Adds the non-blocking flag; a descriptor whose flags cannot be read is left as it is.
void setNonBlocking(int descriptor);

// One read into the buffer, repeated when interrupted: the bytes that arrived, empty when none
// wait, nothing at the end of the stream or on a failure.
std::optional<QByteArray> readOnce(int descriptor, char* buffer, qsizetype size);

}
