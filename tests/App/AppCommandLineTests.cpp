#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <cstring>
#include <elf.h>
#include <gtest/gtest.h>

namespace {

// The dynamic loader the program names in its headers, as the kernel would start it; empty when
// the file is no 64-bit ELF program with one.
QString programInterpreter(const QString& path)
{
    QFile program(path);
    if (!program.open(QIODevice::ReadOnly)) {
        return {};
    }
    const QByteArray bytes = program.readAll();
    Elf64_Ehdr header;
    if (bytes.size() < qsizetype(sizeof header) || !bytes.startsWith(ELFMAG) || bytes[EI_CLASS] != ELFCLASS64) {
        return {};
    }
    std::memcpy(&header, bytes.constData(), sizeof header);
    for (int i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr entry;
        const qsizetype at = qsizetype(header.e_phoff) + qsizetype(i) * header.e_phentsize;
        if (at + qsizetype(sizeof entry) > bytes.size()) {
            return {};
        }
        std::memcpy(&entry, bytes.constData() + at, sizeof entry);
        if (entry.p_type == PT_INTERP) {
            return QString::fromLocal8Bit(bytes.mid(qsizetype(entry.p_offset), qsizetype(entry.p_filesz)).chopped(1));
        }
    }
    return {};
}

}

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

// Started through the dynamic loader, as a wrapper or a user with a loader of their own does, it is
// still Tarvik that starts, not the loader a second time.
TEST(AppCommandLineTest, AStartThroughTheDynamicLoaderReachesTarvik)
{
    const QString loader = programInterpreter(QStringLiteral(TARVIK_APP));
    ASSERT_FALSE(loader.isEmpty());
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("GOMP_SPINCOUNT"));
    environment.remove(QStringLiteral("OMP_WAIT_POLICY"));
    QProcess tarvik;
    tarvik.setProcessEnvironment(environment);
    tarvik.start(loader, {QStringLiteral(TARVIK_APP), QStringLiteral("--version")});
    ASSERT_TRUE(tarvik.waitForFinished(30000));
    EXPECT_EQ(tarvik.exitCode(), 0) << tarvik.readAllStandardError().toStdString();
    EXPECT_TRUE(tarvik.readAllStandardOutput().startsWith("Tarvik "));
}
