#include "Support/FieldWindowProcess.h"

FieldWindowProcess::FieldWindowProcess(const QProcessEnvironment& environment)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        failure_ = QStringLiteral("needs an X display and a D-Bus session (run under scripts/with-desktop-session.sh)");
        return;
    }
    if (!windowManager_.failure().isEmpty()) {
        failure_ = windowManager_.failure();
        return;
    }
    QProcessEnvironment windowEnvironment = QProcessEnvironment::systemEnvironment();
    windowEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    windowEnvironment.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
    windowEnvironment.insert(environment);
    if (!window_.start(QStringLiteral(TARVIK_FIELD_WINDOW), windowEnvironment)) {
        failure_ = QStringLiteral("the field window did not become ready");
    }
}

FieldWindowProcess::~FieldWindowProcess()
{
    window_.stop();
}

qint64 FieldWindowProcess::processId() const
{
    return window_.processId();
}

bool FieldWindowProcess::command(const QString& line)
{
    return window_.command(line);
}

std::optional<QStringList> FieldWindowProcess::query(const QString& line)
{
    return window_.query(line);
}
