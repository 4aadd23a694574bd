#include "Platform/X11/DisplayConnectionLoss.h"

namespace {

QtMessageHandler messageHandlerBeforeLossWatch = nullptr;
std::function<void()> displayLossHandler;

void handleMessageWatchingForDisplayLoss(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (messageHandlerBeforeLossWatch) {
        messageHandlerBeforeLossWatch(type, context, message);
    }
    if (DisplayConnectionLoss::isLossReport(type, message)) {
        displayLossHandler();
    }
}

}

bool DisplayConnectionLoss::isLossReport(QtMsgType type, const QString& message)
{
    return type == QtWarningMsg && message.startsWith(QLatin1String("The X11 connection broke"));
}

void DisplayConnectionLoss::watch(std::function<void()> handler)
{
    displayLossHandler = std::move(handler);
    const QtMessageHandler previous = qInstallMessageHandler(handleMessageWatchingForDisplayLoss);
    // Watching again replaces the handler; it must not end up calling itself.
    if (previous != handleMessageWatchingForDisplayLoss) {
        messageHandlerBeforeLossWatch = previous;
    }
}
