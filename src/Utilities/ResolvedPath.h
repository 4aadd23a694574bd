#pragma once

#include <QString>

// The path with every symbolic link resolved; the path as given when it cannot be (it does not
// exist, say), so the answer always names something to compare or show.
QString resolvingSymlinks(const QString& path);
