// Pastes the way Tarvik does, from a process of its own that owns the clipboard, as Tarvik will
// while the target app pastes. Tests start it as a child process and steer it through standard
// input, one command a line:
//   paste TEXT      copy TEXT to the clipboard and post the paste keystroke for an ordinary field
//   terminal TEXT   the same for a terminal
//   copy TEXT       only copy TEXT to the clipboard, for a test process that posts the keys itself
// (\n in TEXT is a line break). It answers "ok" once the keys went out, "failed" when they could
// not, and keeps serving the clipboard until its input closes. It says "ready" when it runs.
#include "Services/ClipboardService.h"
#include "Utilities/DefaultsStore.h"

#include <QApplication>
#include <QSocketNotifier>
#include <QTemporaryDir>

#include "HelperCommands.h"

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    const QTemporaryDir folder;
    DefaultsStore defaults(folder.filePath(QStringLiteral("defaults.json")));
    ClipboardService clipboard(defaults);

    QSocketNotifier input(0, QSocketNotifier::Read);
    readCommands(input, [&](const QString& command) {
        const QString verb = command.section(QLatin1Char(' '), 0, 0);
        QString text = command.section(QLatin1Char(' '), 1);
        text.replace(QLatin1String("\\n"), QLatin1String("\n"));
        if (verb != QLatin1String("paste") && verb != QLatin1String("terminal") && verb != QLatin1String("copy")) {
            say("unknown");
            return;
        }
        clipboard.copy(text);
        if (verb == QLatin1String("copy")) {
            say("ok");
            return;
        }
        say(clipboard.paste(verb == QLatin1String("terminal")) ? "ok" : "failed");
    });
    say("ready");
    return QApplication::exec();
}
