#pragma once

#include <QString>
#include <QStringList>
#include <optional>

// Opens a pane of the desktop's own settings, for what Tarvik cannot change itself. Each pane is
// a fixed table of settings programs with fixed arguments, one per desktop; the first one found
// on the search path wins, the running desktop's (XDG_CURRENT_DESKTOP) before the others. Nothing
// from outside reaches the arguments.
//
//     SystemSettingsLinks links;
//     if (links.canOpen(SystemSettingsLinks::Pane::sound)) links.open(SystemSettingsLinks::Pane::sound);
class SystemSettingsLinks {
public:
    enum class Pane { accessibility, sound };

    struct Command {
        QString program; // the full path found
        QStringList arguments;

        bool operator==(const Command&) const = default;
    };

    // The session's desktop and search path.
    SystemSettingsLinks();
    // `currentDesktop` as XDG_CURRENT_DESKTOP spells it (names separated by ":"); `searchPath`
    // the folders to look in.
    SystemSettingsLinks(const QString& currentDesktop, const QStringList& searchPath);

    // The program that shows the pane here; none when no desktop's program is installed.
    std::optional<Command> command(Pane pane) const;
    bool canOpen(Pane pane) const { return command(pane).has_value(); }
    // Starts that program detached; false when there is none or it could not start.
    bool open(Pane pane) const;

private:
    QStringList currentDesktops_;
    QStringList searchPath_;
};
