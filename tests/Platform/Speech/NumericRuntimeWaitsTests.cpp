#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <cstdio>
#include <cstring>
#include <gtest/gtest.h>

// Test programs start as the app does (see TestMain), so these run this very program again, in
// an environment of the test's choosing, from its start.
namespace {

constexpr const char* childEnvironmentTest = "NumericRuntimeWaits.DISABLED_ChildEnvironment";
constexpr const char* childEnvironmentStart = "child environment:\n";
constexpr const char* childEnvironmentEnd = "end of child environment\n";

// The test's environment without anything that chooses OpenMP's waits.
QProcessEnvironment unchosenEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* variable : {"GOMP_SPINCOUNT", "OMP_WAIT_POLICY", "OMP_DISPLAY_ENV"}) {
        environment.remove(QString::fromLatin1(variable));
    }
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

struct ProgramRun {
    QByteArray output;
    QByteArray errors;
};

ProgramRun runThisProgram(const QProcessEnvironment& environment, const QStringList& arguments)
{
    QProcess program;
    program.setProcessEnvironment(environment);
    program.start(QCoreApplication::applicationFilePath(), arguments);
    if (!program.waitForFinished(60000) || program.exitStatus() != QProcess::NormalExit || program.exitCode() != 0) {
        ADD_FAILURE() << "the test program's second run failed: " << program.readAllStandardError().toStdString();
    }
    return {program.readAllStandardOutput(), program.readAllStandardError()};
}

QMap<QString, QString> asMap(const QProcessEnvironment& environment)
{
    QMap<QString, QString> variables;
    for (const QString& name : environment.keys()) {
        variables.insert(name, environment.value(name));
    }
    return variables;
}

// The `env -0` listing between the markers.
QMap<QString, QString> childEnvironmentIn(const QByteArray& output)
{
    QMap<QString, QString> variables;
    const qsizetype start = output.indexOf(childEnvironmentStart);
    const qsizetype end = output.indexOf(childEnvironmentEnd);
    if (start < 0 || end < start) {
        return variables;
    }
    const qsizetype listingStart = start + qsizetype(std::strlen(childEnvironmentStart));
    for (const QByteArray& entry : output.mid(listingStart, end - listingStart).split('\0')) {
        const qsizetype equals = entry.indexOf('=');
        if (equals > 0) {
            variables.insert(QString::fromLocal8Bit(entry.left(equals)), QString::fromLocal8Bit(entry.mid(equals + 1)));
        }
    }
    return variables;
}

}

// The runtime reports its settings as it loads; the last report is the program that runs on.
TEST(NumericRuntimeWaits, TheRuntimeWaitsShortlyUnlessTheEnvironmentChose)
{
    struct Case {
        const char* variable;
        const char* value;
        const char* spinCount;
    };
    const Case cases[] = {
        {nullptr, nullptr, "2000"},
        {"GOMP_SPINCOUNT", "77", "77"},
        {"OMP_WAIT_POLICY", "passive", "0"},
    };
    for (const Case& c : cases) {
        QProcessEnvironment environment = unchosenEnvironment();
        environment.insert(QStringLiteral("OMP_DISPLAY_ENV"), QStringLiteral("VERBOSE"));
        if (c.variable != nullptr) {
            environment.insert(QString::fromLatin1(c.variable), QString::fromLatin1(c.value));
        }
        const ProgramRun run = runThisProgram(environment, {QStringLiteral("--gtest_list_tests")});
        const QRegularExpression report(QStringLiteral("GOMP_SPINCOUNT = '(\\d+)'"));
        QString last;
        for (auto match = report.globalMatch(QString::fromLocal8Bit(run.errors)); match.hasNext();) {
            last = match.next().captured(1);
        }
        EXPECT_EQ(last, QString::fromLatin1(c.spinCount)) << (c.variable ? c.variable : "nothing chosen");
    }
}

// Run only by the test below: the environment of a child this program starts, on standard output.
TEST(NumericRuntimeWaits, DISABLED_ChildEnvironment)
{
    QProcess child;
    child.start(QStringLiteral("env"), {QStringLiteral("-0")});
    ASSERT_TRUE(child.waitForFinished(30000));
    const QByteArray listing = child.readAllStandardOutput();
    std::fputs(childEnvironmentStart, stdout);
    std::fwrite(listing.constData(), 1, size_t(listing.size()), stdout);
    std::fputs(childEnvironmentEnd, stdout);
    std::fflush(stdout);
}

// Git, agent tools and a relaunched update get the environment the program was started with:
// the count the program added for itself stays its own, and one the user chose passes on.
TEST(NumericRuntimeWaits, ProgramsStartedLaterGetTheEnvironmentTheProgramWasGiven)
{
    for (const char* chosenCount : {static_cast<const char*>(nullptr), "77"}) {
        QProcessEnvironment environment = unchosenEnvironment();
        if (chosenCount != nullptr) {
            environment.insert(QStringLiteral("GOMP_SPINCOUNT"), QString::fromLatin1(chosenCount));
        }
        const ProgramRun run = runThisProgram(environment,
                                       {QStringLiteral("--gtest_also_run_disabled_tests"),
                                        QStringLiteral("--gtest_filter=") + childEnvironmentTest});
        EXPECT_EQ(childEnvironmentIn(run.output), asMap(environment))
            << (chosenCount ? chosenCount : "no count chosen");
    }
}
