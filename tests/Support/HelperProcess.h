#pragma once

#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <optional>

// Stops a child process: asked first, then killed.
void stopProcess(QProcess& process);

// Whether a process still runs: there, and not a zombie waiting to be reaped by whoever
// inherited it, which is gone enough.
bool isProcessRunning(qint64 process);

// A helper program of the tests (tests/Helpers) run as a child process and steered through its
// standard input, one command a line; it answers on standard output. Stopped when this goes. Its
// temporary files go in a folder of this object's (its TMPDIR unless the caller sets one), which
// goes with it: a helper stopped by a signal cannot remove them itself.
class HelperProcess {
public:
    HelperProcess() = default;
    ~HelperProcess();
    HelperProcess(const HelperProcess&) = delete;
    HelperProcess& operator=(const HelperProcess&) = delete;

    // Starts the program and waits until it says "ready"; false when it never does.
    bool start(const QString& program, const QProcessEnvironment& environment);
    qint64 processId() const { return process_.processId(); }
    void stop() { stopProcess(process_); }
    // Sends one command without waiting for its answer, for a test that acts while it runs.
    void send(const QString& line);
    // Sends one command and waits for its "ok".
    bool command(const QString& line, int milliseconds = 5000);
    // Sends one command and answers the lines it says before its "ok"; none without an "ok".
    std::optional<QStringList> query(const QString& line, int milliseconds = 5000);
    // Waits for a line the program says of its own accord, passing over any other; blocks
    // without running the caller's event loop.
    bool awaitLine(const QString& line, int milliseconds = 10000);
    // The lines the program said that no wait has read yet, without waiting; they arrive while
    // the caller's event loop runs.
    QStringList takeLines();

private:
    bool waitForLine(const QByteArray& expected, int milliseconds, QStringList* before = nullptr);

    QTemporaryDir temporaryFolder_;
    QProcess process_;
};
