// Tarvik's quit while an agent tool runs: the app delegate's quit sequence, as the app has it,
// and one run of the custom command given as the first argument through the shared agent
// harness. Says "ready" once the file named by the second argument exists (the tool writes it
// when it runs); a SIGTERM then quits as the end of the session does.
#include "App/AppDelegate.h"
#include "Services/AgentHarness/AgentHarnessService.h"

#include <QApplication>
#include <QFileInfo>
#include <QTimer>

#include "HelperCommands.h"

namespace {

// The reply never comes: the tool outlives the quit request, which is the point.
QCoro::Task<> runTool(AgentHarnessRequest request)
{
    try {
        auto running = AgentHarnessService::shared().generate(std::move(request), {});
        co_await std::move(running);
    } catch (...) {
    }
}

}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false);
    if (argc != 3) {
        return 2;
    }
    AppDelegate delegate;

    AgentHarnessRequest request;
    request.provider = LLMProvider::customCommand;
    request.executablePath = QString::fromLocal8Bit(argv[1]);
    request.timeout = 600;
    runTool(request);

    const QString started = QString::fromLocal8Bit(argv[2]);
    QTimer checks;
    sayReadyOnce(checks, [started] { return QFileInfo::exists(started); });
    return app.exec();
}
