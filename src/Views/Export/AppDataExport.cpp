#include "Views/Export/AppDataExport.h"

#include "Services/Backup/DataExport.h"
#include "Views/Export/QuickDataExportDialogs.h"

namespace AppDataExport {

DataExport& shared()
{
    static QuickDataExportDialogs dialogs;
    static DataExport instance(DataExport::Sources::shared(), dialogs);
    return instance;
}

}
