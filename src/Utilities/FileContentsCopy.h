#pragma once

#include <QFile>
#include <QString>
#include <optional>

// Copies what is left to read of one open file into another, in chunks, and flushes it; for
// copies whose file is made beforehand, with its name and modes, rather than by the copy.
namespace FileContentsCopy {

// The file system's reason when reading or writing failed; nothing when all of it was copied.
std::optional<QString> copy(QFile& source, QFile& destination);

}
