#include "Views/Screens/Rewriting/DialogExecutableChooser.h"

#include "Views/Components/FileChooser.h"

DialogExecutableChooser& DialogExecutableChooser::shared()
{
    static DialogExecutableChooser chooser;
    return chooser;
}

void DialogExecutableChooser::choose(const Request& request, std::function<void(const QString&)> chosen)
{
    FileChooser::Request dialog;
    dialog.title = request.title;
    dialog.acceptLabel = QStringLiteral("Choose");
    dialog.startFolder = request.startFolder;
    dialog.showsHiddenFiles = true;
    FileChooser::shared().choose(dialog, [chosen = std::move(chosen)](std::optional<QString> path) {
        if (path) {
            chosen(*path);
        }
    });
}
