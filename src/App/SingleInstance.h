#pragma once

#include <QDBusConnection>
#include <QObject>

// Keeps Tarvik to one process per session through a well-known name on the session bus. The
// first launch owns the name; a later one hands its startup id to it and leaves.
class SingleInstance : public QObject {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "no.kelmora.tarvik.Instance")

public:
    SingleInstance(QDBusConnection bus, QString serviceName, QObject* parent = nullptr);

    // Takes the name for this process; false when another process holds it (or there is no bus).
    bool claim();
    // Asks the process holding the name to raise its main window; false when none answered.
    bool activateRunning(const QString& startupId);

public slots:
    Q_SCRIPTABLE void Activate(const QString& startupId);

signals:
    void activationRequested(const QString& startupId);

private:
    QDBusConnection bus_;
    QString serviceName_;
};
