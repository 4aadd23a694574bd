#pragma once

#include "Support/TemporaryFolder.h"

#include <QProcess>
#include <QString>
#include <optional>

// A private PulseAudio server whose only microphone is a pipe the test writes samples into
// (16 kHz mono 16-bit), so what the capture receives is exactly what was written, with no idle
// start-up delay. Stopped by its PID when this goes, whatever happened.
class PulseAudioPipeMicrophone {
public:
    static inline const QString sourceName = QStringLiteral("pipemic");

    PulseAudioPipeMicrophone();
    ~PulseAudioPipeMicrophone();
    PulseAudioPipeMicrophone(const PulseAudioPipeMicrophone&) = delete;
    PulseAudioPipeMicrophone& operator=(const PulseAudioPipeMicrophone&) = delete;

    // Why the server is not there, or none when it is.
    const std::optional<QString>& problem() const { return problem_; }
    QString socketPath() const { return folder_.filePath(QStringLiteral("native")); }
    QString pipePath() const { return folder_.filePath(QStringLiteral("mic.fifo")); }
    QString log() const { return QString::fromLocal8Bit(folder_.readFile(QStringLiteral("pulseaudio.log"))); }
    // Points this process's sound clients at the server; before the first use of Qt Multimedia,
    // which connects once.
    void useInThisProcess() const;
    // Keeps a listener on the microphone, so the server reads the pipe as it is written and a new
    // recording hears only what is spoken from its start on, as from a real microphone; without
    // one the pipe is left unread and a recording begins with whatever waited in it. False when
    // the listener never connects.
    bool listenContinuously();
    // How many recording streams the server has open, this test's listener among them.
    int recordingStreams() const;
    // Whether the program of that process id is connected to the server.
    bool isConnected(qint64 processId) const;
    // Halts the server where it is, as a sound server that hangs: what a client asks from now on
    // gets no answer. It goes on again when this goes.
    void stopAnswering();

private:
    // What `pactl list` prints of those, nothing when it does not answer.
    QByteArray listed(const QStringList& what) const;

    TemporaryFolder folder_;
    QProcess server_;
    QProcess listener_;
    std::optional<QString> problem_;
};
