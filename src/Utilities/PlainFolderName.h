#pragma once

#include <QString>

// Names that come from settings or from the user and become one folder level inside one of the
// app's own folders. Only plain names pass, so no stored or typed value can point a download, a
// load or a deletion outside that folder, or hide what it made.
namespace PlainFolderName {

// Not empty, no leading "." and no ".." anywhere; letters, digits and marks of any script and
// "-", "_" and "." only, so no "/" either.
bool isPlain(const QString& name);

}
