#include "Services/AgentHarness/AgentHarnessLoginShell.h"

#include "Services/AgentHarness/AgentHarnessToolDiscovery.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <pwd.h>
#include <unistd.h>

namespace AgentHarnessLoginShell {

const QString startMarker = QStringLiteral("__TARVIK_ENVIRONMENT_START__");
const QString endMarker = QStringLiteral("__TARVIK_ENVIRONMENT_END__");
const QString command =
    QStringLiteral("printf '%s' ") + startMarker + QStringLiteral("; /usr/bin/env -0; printf '%s' ") + endMarker;

namespace {

const QStringList acceptedShells {QStringLiteral("zsh"), QStringLiteral("bash"), QStringLiteral("sh"),
                                  QStringLiteral("fish")};

bool isUsableShell(const QString& path)
{
    return path.startsWith(QLatin1Char('/')) && acceptedShells.contains(QFileInfo(path).fileName())
        && AgentHarnessToolDiscovery::isExecutableFile(path);
}

bool hasWhitespace(const QString& name)
{
    return std::any_of(name.cbegin(), name.cend(), [](QChar character) { return character.isSpace(); });
}

}

std::optional<QString> userShell(const Environment& appEnvironment, const std::optional<QString>& databaseShell)
{
    std::optional<QString> appShell;
    if (const auto entry = appEnvironment.constFind(QStringLiteral("SHELL")); entry != appEnvironment.cend()) {
        appShell = entry.value();
    }
    for (const std::optional<QString>& candidate : {appShell, databaseShell}) {
        if (candidate && isUsableShell(*candidate)) {
            return candidate;
        }
    }
    return std::nullopt;
}

std::optional<QString> userDatabaseShell()
{
    const passwd* entry = ::getpwuid(::getuid());
    if (!entry || !entry->pw_shell) {
        return std::nullopt;
    }
    return QFile::decodeName(entry->pw_shell);
}

QCoro::Task<Environment> capture(AgentHarnessProcessRunner& runner, std::optional<QString> shell, bool interactive,
                                 Environment appEnvironment, QString home, AgentHarnessProcessRunner::Seconds timeout)
{
    if (!shell || (interactive && QFileInfo(*shell).fileName() == QLatin1String("fish"))) {
        co_return Environment();
    }
    QStringList arguments {QStringLiteral("-l"), QStringLiteral("-c"), command};
    if (interactive) {
        arguments.prepend(QStringLiteral("-i"));
    }
    appEnvironment.insert(QStringLiteral("TERM"), QStringLiteral("dumb"));
    try {
        const AgentHarnessProcessResult result =
            co_await runner.run(*shell, arguments, appEnvironment, home, QByteArray(), timeout);
        co_return parseEnvironment(result.standardOutput);
    } catch (...) {
        co_return Environment();
    }
}

Environment parseEnvironment(const QByteArray& output)
{
    const QString text = QString::fromUtf8(output);
    const qsizetype start = text.indexOf(startMarker);
    if (start < 0) {
        return {};
    }
    const qsizetype bodyStart = start + startMarker.size();
    const qsizetype end = text.indexOf(endMarker, bodyStart);
    if (end < 0) {
        return {};
    }
    Environment environment;
    for (const QStringView piece :
         QStringView(text).mid(bodyStart, end - bodyStart).split(QChar(0), Qt::SkipEmptyParts)) {
        const qsizetype equals = piece.indexOf(QLatin1Char('='));
        if (equals <= 0) {
            continue;
        }
        const QString name = piece.first(equals).toString();
        if (hasWhitespace(name)) {
            continue;
        }
        environment.insert(name, piece.sliced(equals + 1).toString());
    }
    return environment;
}

}
