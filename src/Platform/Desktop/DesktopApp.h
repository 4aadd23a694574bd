#pragma once

#include <QString>
#include <optional>

// One installed app as its desktop entry describes it.
struct DesktopApp {
    QString id; // the entry's file name without ".desktop": "org.gnome.TextEditor"
    QString name; // Name in the user's language
    std::optional<QString> startupWMClass; // the WM_CLASS its windows carry, when the entry says
    std::optional<QString> executable; // the file name of the program Exec starts
    bool isShown = true; // false for NoDisplay=true: installed, but not offered in lists of apps

    bool operator==(const DesktopApp&) const = default;
};
