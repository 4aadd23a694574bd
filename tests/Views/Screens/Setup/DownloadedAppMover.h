#pragma once

#include "Services/AppMover.h"
#include "Support/Gate.h"
#include "Support/TemporaryFolder.h"

#include <cerrno>
#include <memory>

// A release install of Tarvik unpacked in the Downloads folder of a home in a temporary folder,
// and a mover over it whose copy waits at `copying` and then fails, so a test sees the move
// under way and its failure; nothing is relaunched.
class DownloadedAppMover {
public:
    DownloadedAppMover()
    {
        folder.writeFile(QStringLiteral("home/Downloads/Tarvik-1.0/bin/tarvik"), "#!/bin/sh\n");
        folder.writeFile(QStringLiteral("home/Downloads/Tarvik-1.0/tarvik-install.json"),
                         R"({"id":"no.kelmora.tarvik","version":"1.0"})");
        copying.close();
    }

    // `release` false: the executable lies outside any install, so no move is offered.
    std::unique_ptr<AppMover> make(bool release = true)
    {
        AppMoverOptions options;
        options.executablePath = release ? home() + QStringLiteral("/Downloads/Tarvik-1.0/bin/tarvik")
                                         : folder.filePath(QStringLiteral("build/tarvik"));
        options.home = home();
        options.downloadFolder = home() + QStringLiteral("/Downloads");
        options.dataHome = home() + QStringLiteral("/.local/share");
        options.files = AppMoverFileOperations::system();
        options.files.copyFolder = [this](const QString&, const QString&) {
            copying.pass();
            return EIO;
        };
        options.relaunch = [](qint64, const QString&) { return false; };
        options.quit = [] {};
        return std::make_unique<AppMover>(std::move(options));
    }

    QString home() const { return folder.filePath(QStringLiteral("home")); }

    TemporaryFolder folder;
    Gate copying;
};
