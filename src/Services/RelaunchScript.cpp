#include "Services/RelaunchScript.h"

#include <QProcess>
#include <unistd.h>

QString RelaunchScript::text()
{
    return QStringLiteral("while kill -0 \"$1\" 2>/dev/null; do sleep 0.2; done\n"
                          "if [ -n \"$3\" ]; then rm -rf -- \"$3\"; fi\n"
                          "exec \"$2\"");
}

QStringList RelaunchScript::arguments(qint64 processId, const QString& executable,
                                      const std::optional<QString>& oldCopy)
{
    QStringList arguments {QStringLiteral("-c"), text(), QStringLiteral("--"), QString::number(processId), executable};
    if (oldCopy) {
        arguments.append(*oldCopy);
    }
    return arguments;
}

bool RelaunchScript::start(qint64 processId, const QString& executable, const std::optional<QString>& oldCopy,
                           const QString& shell)
{
    QProcess process;
    process.setProgram(shell);
    process.setArguments(arguments(processId, executable, oldCopy));
    process.setStandardInputFile(QProcess::nullDevice());
    process.setStandardOutputFile(QProcess::nullDevice());
    process.setStandardErrorFile(QProcess::nullDevice());
    process.setChildProcessModifier([] { ::setsid(); });
    return process.startDetached();
}
