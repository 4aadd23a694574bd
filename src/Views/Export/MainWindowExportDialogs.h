#pragma once

#include "Services/Backup/DataExportDialogs.h"

class QQuickView;

// The save dialog and the failure alert of an export, over the main window, whose views ask for
// exports. The save dialog is a widget file dialog: the Quick one of this Qt refuses to propose a
// file name that does not exist yet. With no main window open the alert is only logged.
class MainWindowExportDialogs : public DataExportDialogs {
public:
    void chooseSaveFile(const QString& title, const QString& proposedFileName, SaveChoice chosen) override;
    void showFailure(const QString& message, const QString& detail) override;

private:
    static QQuickView* mainWindow();
};
