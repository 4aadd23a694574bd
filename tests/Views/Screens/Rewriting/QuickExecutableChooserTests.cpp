#include "Support/LogCapture.h"
#include "Views/Screens/Rewriting/QuickExecutableChooser.h"

#include <QTest>
#include <gtest/gtest.h>

TEST(QuickExecutableChooser, OpensTheDialogAndPassesOnOnlyAConfirmedLocalFile)
{
    LogCapture log;
    QuickExecutableChooser chooser;
    std::vector<QString> chosen;
    chooser.choose({"Choose the Claude Code executable.", QStringLiteral("/usr/bin")},
                   [&](const QString& path) { chosen.push_back(path); });
    QTest::qWait(50);
    for (const auto& entry : log.entries()) {
        EXPECT_FALSE(entry.text.contains("Could not show the file dialog")) << entry.text.toStdString();
    }

    chooser.accept(QUrl(QStringLiteral("https://example.com/claude")));
    chooser.accept(QUrl::fromLocalFile(QStringLiteral("/usr/bin/claude")));
    EXPECT_EQ(chosen, std::vector<QString> {"/usr/bin/claude"});
}
