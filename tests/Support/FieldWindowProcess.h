#pragma once

#include "Support/HelperProcess.h"
#include "Support/WindowManagerProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <memory>

// The test window with a line edit, a text area and a password field (tests/Helpers), run as a
// child process on the test display with accessibility on, under openbox when it is installed
// so focus behaves as on a desktop. Both are stopped by their process ids when this goes.
class FieldWindowProcess {
public:
    // `environment` is added to the window's own.
    explicit FieldWindowProcess(const QProcessEnvironment& environment = QProcessEnvironment());
    ~FieldWindowProcess();

    // Shown, active and with the line edit focused; the reason when not, else empty.
    const QString& failure() const { return failure_; }
    qint64 processId() const;
    // Sends one command (see the helper) and waits for its answer.
    bool command(const QString& line);
    // Sends one command and answers what the window said before its "ok"; none without one.
    std::optional<QStringList> query(const QString& line);

private:
    WindowManagerProcess windowManager_;
    HelperProcess window_;
    QString failure_;
};
