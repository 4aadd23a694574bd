#pragma once

#include <QString>
#include <optional>

// A copy of a file whose own file is made first, empty and under its final name, and filled
// afterwards, perhaps on another thread: whoever made it can remove it at any moment, while it is
// filled too, and a copy removed so is never made again.
namespace FileContentsCopy {

// Why filling a copy failed, in the file system's words.
struct Failure {
    // The source could not be opened; otherwise reading it or writing the copy failed.
    bool isOpening = false;
    QString reason;
};

// A new upper-case UUID followed by "." and the source's extension when it has one.
QString nameFor(const QString& source);
// Makes the copy's file, empty and for the user only; the reason when it cannot.
std::optional<QString> makeEmpty(const QString& path);
// Copies the source into the file `makeEmpty` made, never a new one. Blocks while it copies.
std::optional<Failure> fill(const QString& source, const QString& path);
}
