#pragma once

#include <QString>
#include <functional>

// The file work of moving Tarvik, each step answering 0 or the errno of what failed, so a caller
// can tell a refusal (EACCES, EPERM) from any other failure.
struct AppMoverFileOperations {
    std::function<int(const QString& folder)> createFolder;
    // Copies a folder with everything in it; links are copied as links.
    std::function<int(const QString& source, const QString& destination)> copyFolder;
    // Afterwards the old folder lies at the new one's former path.
    std::function<int(const QString& newFolder, const QString& oldFolder)> exchangeFolders;
    std::function<int(const QString& from, const QString& to)> rename;
    // Best effort: what cannot be removed stays.
    std::function<void(const QString& path)> remove;

    // The real file system.
    static AppMoverFileOperations system();
};
