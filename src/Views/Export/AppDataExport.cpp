#include "Views/Export/AppDataExport.h"

#include "Services/Backup/DataExport.h"
#include "Views/Export/MainWindowExportDialogs.h"

namespace AppDataExport {

DataExport& shared()
{
    static MainWindowExportDialogs dialogs;
    static DataExport instance(DataExport::Sources::shared(), dialogs);
    return instance;
}

}
