#pragma once

#include <QString>

// Removes a file or a folder with everything in it, never following a symbolic link: a link is
// removed as a link, wherever it points, so a removal cannot reach outside the folder it was
// asked to clear.
namespace LinkSafeRemoval {

// True when nothing is left at the path.
bool remove(const QString& path);

}
