#include "Utilities/DesktopEntryValue.h"

#include "Support/DesktopEntryExec.h"

#include <gtest/gtest.h>

namespace {

TEST(DesktopEntryValueTest, ExecGivesBackTheProgramPathAsALauncherReadsIt)
{
    const std::vector<QString> paths = {
        "/opt/Tarvik/bin/tarvik",       "/home/Ann Lee/.local/opt/Tarvik/bin/tarvik",     "/home/100%/bin/tarvik",
        "/home/a\"b`c$d\\e/bin/tarvik", "/home/it's (mine) & ours; #1 ~*?|<>/bin/tarvik", "/home/tab\there/bin/tarvik",
    };
    for (const QString& path : paths) {
        EXPECT_EQ(parsedDesktopEntryExec(DesktopEntryValue::exec(path)), QStringList {path}) << path.toStdString();
    }
}

TEST(DesktopEntryValueTest, QuotesOnlyWhatNeedsIt)
{
    EXPECT_EQ(DesktopEntryValue::exec("/opt/Tarvik/bin/tarvik"), "/opt/Tarvik/bin/tarvik");
    EXPECT_EQ(DesktopEntryValue::exec("/opt/100%/tarvik"), "/opt/100%%/tarvik");
    EXPECT_EQ(DesktopEntryValue::exec("/opt/a b/tarvik"), "\"/opt/a b/tarvik\"");
    EXPECT_EQ(DesktopEntryValue::exec("/opt/a\\b/tarvik"), "\"/opt/a\\\\\\\\b/tarvik\"");
}

TEST(DesktopEntryValueTest, StringEscapesWhatAKeyFileCannotHold)
{
    EXPECT_EQ(DesktopEntryValue::string(" lead\\line\nend"), "\\slead\\\\line\\nend");
}

}
