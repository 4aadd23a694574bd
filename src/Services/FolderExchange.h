#pragma once

#include <QString>

// Puts a new folder in place of an old one in one step, so the old one is never missing: the two
// swap names (renameat2 RENAME_EXCHANGE). Where the file system cannot exchange, the old one is
// renamed aside and the new one moved in, and a failure puts the old one back. Afterwards the
// old folder lies at the new one's former path. Both must be on the same file system.
namespace FolderExchange {

// 0 on success, else the errno of the step that failed.
int exchangeReportingCode(const QString& newFolder, const QString& oldFolder);

// Empty on success, else the system's description of what failed.
QString exchange(const QString& newFolder, const QString& oldFolder);

}
