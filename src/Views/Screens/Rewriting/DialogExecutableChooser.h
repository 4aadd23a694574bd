#pragma once

#include "Views/Screens/Rewriting/ExecutableChooser.h"

// The app's file dialog (FileChooser) for an agent tool's executable: one existing file, hidden
// ones shown, confirmed with "Choose". A cancelled dialog calls nothing.
class DialogExecutableChooser : public ExecutableChooser {
public:
    static DialogExecutableChooser& shared();

    void choose(const Request& request, std::function<void(const QString& path)> chosen) override;
};
