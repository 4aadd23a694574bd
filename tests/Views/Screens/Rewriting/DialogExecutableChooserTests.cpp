#include "Support/ShownFileDialog.h"
#include "Support/TemporaryFolder.h"
#include "Views/Screens/Rewriting/DialogExecutableChooser.h"

#include <gtest/gtest.h>

// An agent tool may sit among hidden files (~/.local/bin); only a confirmed file is passed on.
TEST(DialogExecutableChooser, OffersHiddenFilesAndPassesOnOnlyAConfirmedFile)
{
    TemporaryFolder folder;
    folder.writeFile(QStringLiteral(".tools/claude"), "#!/bin/sh\n");
    const QString tools = folder.filePath(QStringLiteral(".tools"));
    DialogExecutableChooser chooser;
    std::vector<QString> chosen;

    chooser.choose({QStringLiteral("Choose the Claude Code executable."), folder.path()},
                   [&](const QString& path) { chosen.push_back(path); });
    QFileDialog* dialog = shownFileDialog();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Choose the Claude Code executable."));
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("Choose"));
    EXPECT_TRUE(dialog->filter().testFlag(QDir::Hidden));
    EXPECT_EQ(dialog->directory().canonicalPath(), QDir(folder.path()).canonicalPath());
    dialog->reject();
    EXPECT_TRUE(chosen.empty());

    chooser.choose({QStringLiteral("Choose the Claude Code executable."), tools},
                   [&](const QString& path) { chosen.push_back(path); });
    dialog = shownFileDialog();
    ASSERT_TRUE(dialog);
    dialog->selectFile(QStringLiteral("claude"));
    static_cast<QDialog*>(dialog)->accept();
    EXPECT_EQ(chosen, std::vector<QString> {tools + QStringLiteral("/claude")});
}
