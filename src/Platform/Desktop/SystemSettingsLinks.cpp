#include "Platform/Desktop/SystemSettingsLinks.h"

#include <QProcess>
#include <QStandardPaths>
#include <algorithm>
#include <vector>

namespace {

struct SettingsProgram {
    SystemSettingsLinks::Pane pane;
    // As XDG_CURRENT_DESKTOP names it; empty for a program any desktop may use.
    QString desktop;
    QString program;
    QStringList arguments;
};

// In the order tried when the running desktop has none of its own.
const std::vector<SettingsProgram>& settingsPrograms()
{
    using Pane = SystemSettingsLinks::Pane;
    static const std::vector<SettingsProgram> programs {
        {Pane::accessibility,
         QStringLiteral("GNOME"),
         QStringLiteral("gnome-control-center"),
         {QStringLiteral("universal-access")}},
        {Pane::accessibility, QStringLiteral("KDE"), QStringLiteral("systemsettings"), {QStringLiteral("kcm_access")}},
        {Pane::accessibility, QStringLiteral("XFCE"), QStringLiteral("xfce4-accessibility-settings"), {}},
        {Pane::accessibility, QStringLiteral("MATE"), QStringLiteral("mate-at-properties"), {}},
        {Pane::sound, QStringLiteral("GNOME"), QStringLiteral("gnome-control-center"), {QStringLiteral("sound")}},
        {Pane::sound, QStringLiteral("KDE"), QStringLiteral("systemsettings"), {QStringLiteral("kcm_pulseaudio")}},
        // Xfce's own sound controls are the mixer the panel's volume plugin opens.
        {Pane::sound, QStringLiteral("XFCE"), QStringLiteral("pavucontrol"), {}},
        {Pane::sound, QString(), QStringLiteral("pavucontrol"), {}},
    };
    return programs;
}

QStringList currentDesktopNames(const QString& currentDesktop)
{
    QStringList names = currentDesktop.split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (QString& name : names) {
        name = name.trimmed().toUpper();
    }
    return names;
}

}

SystemSettingsLinks::SystemSettingsLinks()
    : SystemSettingsLinks(qEnvironmentVariable("XDG_CURRENT_DESKTOP"),
                          qEnvironmentVariable("PATH").split(QLatin1Char(':'), Qt::SkipEmptyParts))
{
}

SystemSettingsLinks::SystemSettingsLinks(const QString& currentDesktop, const QStringList& searchPath)
    : currentDesktops_(currentDesktopNames(currentDesktop))
    , searchPath_(searchPath)
{
}

std::optional<SystemSettingsLinks::Command> SystemSettingsLinks::command(Pane pane) const
{
    // An empty list would make the lookup fall back to the process's own PATH.
    if (searchPath_.isEmpty()) {
        return std::nullopt;
    }
    std::vector<const SettingsProgram*> candidates;
    for (const SettingsProgram& entry : settingsPrograms()) {
        if (entry.pane == pane) {
            candidates.push_back(&entry);
        }
    }
    // The running desktop's first, in the order XDG_CURRENT_DESKTOP names them; the rest keep
    // the table's order.
    const auto rank = [this](const SettingsProgram* entry) {
        const qsizetype index = currentDesktops_.indexOf(entry->desktop.toUpper());
        return entry->desktop.isEmpty() || index < 0 ? currentDesktops_.size() : index;
    };
    std::stable_sort(
        candidates.begin(), candidates.end(),
        [&rank](const SettingsProgram* left, const SettingsProgram* right) { return rank(left) < rank(right); });
    for (const SettingsProgram* entry : candidates) {
        const QString found = QStandardPaths::findExecutable(entry->program, searchPath_);
        if (!found.isEmpty()) {
            return Command {found, entry->arguments};
        }
    }
    return std::nullopt;
}

bool SystemSettingsLinks::open(Pane pane) const
{
    const std::optional<Command> found = command(pane);
    return found && QProcess::startDetached(found->program, found->arguments);
}
