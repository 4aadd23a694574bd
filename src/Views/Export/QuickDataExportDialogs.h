#pragma once

#include "Services/Backup/DataExportDialogs.h"

class QQuickWindow;

// The save dialog and the failure alert of an export, shown over the main window (whose views ask
// for exports). With no main window open the export is dropped, as if cancelled, and logged.
class QuickDataExportDialogs : public DataExportDialogs {
public:
    void chooseSaveFile(const QString& title, const QString& proposedFileName, SaveChoice chosen) override;
    void showFailure(const QString& message, const QString& detail) override;

private:
    static QQuickWindow* mainWindow();
};
