#pragma once

#include <QString>
#include <optional>

// What a running app says about who it is, gathered from its windows and its process.
struct AppIdentityEvidence {
    std::optional<QString> gtkApplicationId; // a window's _GTK_APPLICATION_ID
    std::optional<QString> kdeDesktopFile; // a window's _KDE_NET_WM_DESKTOP_FILE
    std::optional<QString> flatpakId; // FLATPAK_ID in the process's environment
    std::optional<QString> launchedDesktopFile; // GIO_LAUNCHED_DESKTOP_FILE: a path
    std::optional<QString> windowClass; // the class half of a window's WM_CLASS
    std::optional<QString> executableName;

    // The desktop-file id when any source gives one ("org.gnome.TextEditor"), else the window
    // class in lower case, else the executable's name; nothing when all are missing.
    std::optional<QString> identifier() const;
    // The desktop-file id alone.
    std::optional<QString> desktopFileId() const;
};
