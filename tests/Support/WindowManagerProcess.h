#pragma once

#include <QProcess>
#include <QString>
#include <memory>

// Openbox on the test display, when it is installed and no window manager runs yet, so windows
// get frames and focus as on a desktop. Stopped by its process id when this goes.
class WindowManagerProcess {
public:
    WindowManagerProcess();
    ~WindowManagerProcess();

    // Why no window manager runs when one should; else empty.
    const QString& failure() const { return failure_; }

private:
    std::unique_ptr<QProcess> process_;
    QString failure_;
};
