#include <QProcess>
#include <QProcessEnvironment>
#include <gtest/gtest.h>

// The options that only inform answer on standard output and leave with success, with no display
// to open a window on, as over ssh; also when they come after "--", where they are no options.
TEST(AppCommandLineTest, InformationOptionsAnswerWithoutADisplay)
{
    struct Case {
        QStringList arguments;
        const char* answer;
    };
    const Case cases[] = {
        {{QStringLiteral("--help")}, "Usage:"},
        {{QStringLiteral("-h")}, "Usage:"},
        {{QStringLiteral("--version")}, "Tarvik"},
        {{QStringLiteral("--"), QStringLiteral("--help")}, "Usage:"},
        {{QStringLiteral("--"), QStringLiteral("--version")}, "Usage:"},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("DISPLAY"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    environment.remove(QStringLiteral("QT_QPA_PLATFORM"));
    for (const Case& c : cases) {
        const std::string label = c.arguments.join(QLatin1Char(' ')).toStdString();
        QProcess tarvik;
        tarvik.setProcessEnvironment(environment);
        tarvik.start(QStringLiteral(TARVIK_APP), c.arguments);
        ASSERT_TRUE(tarvik.waitForFinished(30000)) << label;
        EXPECT_EQ(tarvik.exitStatus(), QProcess::NormalExit) << label << ": " << tarvik.readAllStandardError().toStdString();
        EXPECT_EQ(tarvik.exitCode(), 0) << label;
        EXPECT_TRUE(tarvik.readAllStandardOutput().contains(c.answer)) << label;
    }
}
