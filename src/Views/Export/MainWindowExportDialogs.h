#pragma once

#include "Services/Backup/DataExportDialogs.h"

class QQuickView;

// The save dialog and the failure alert of an export, over the main window, whose views ask for
// exports. The save dialog is the app's one file dialog (FileChooser). With no main window open
// the alert is only logged.
class MainWindowExportDialogs : public DataExportDialogs {
public:
    void chooseSaveFile(const QString& title, const QString& proposedFileName, SaveChoice chosen) override;
    void showFailure(const QString& message, const QString& detail) override;

private:
    static QQuickView* mainWindow();
};
