#pragma once

#include "Utilities/SerialQueue.h"

#include <QDBusConnection>
#include <QHash>
#include <QObject>
#include <QSet>
#include <QString>
#include <optional>

class DefaultsStore;

// Makes sure that web-based apps (browsers, Electron and CEF apps) expose their text to the field
// readers. These build their accessibility tree only when the desktop's accessibility switch is
// on as they start; there is no per-app switch. That switch is Tarvik's own accessibility
// permission and only the user's "Allow" turns it on, so preparing an app never writes it: an
// app is ready when the switch is on, and nothing can be done for it when the switch is off.
// Since nothing is ever turned on here, there is nothing to turn off again either.
class WebAppAccessibility : public QObject {
    Q_OBJECT

public:
    enum class Engine {
        electron,
        // Chromium itself, CEF and other embedders of the web engine.
        webView,
    };
    enum class Preparation {
        // Reading is off, or the app may not be read.
        notAsked,
        notWebEngine,
        // The switch was already on: the app exposes its tree, nothing was changed.
        alreadyOn,
        // The switch is off, or a screen reader runs: nothing was changed.
        refused,
    };
    Q_ENUM(Preparation)

    // `bus` is the session bus whose accessibility status is read; `procRoot` stands in for /proc.
    WebAppAccessibility(DefaultsStore& defaults, QDBusConnection bus = QDBusConnection::sessionBus(),
                        QString procRoot = QStringLiteral("/proc"), QObject* parent = nullptr);

    static WebAppAccessibility& shared();

    // Code editors, never prepared: their text is read from the screen instead.
    static const QSet<QString>& codeEditors();
    static inline const QString settingKey = QStringLiteral("readsWebAppText");
    // The setting; anything but a stored Bool counts as on.
    static bool isOn(const DefaultsStore& defaults);
    // Reading web-app text is on, Tarvik is trusted and some feature reads other apps.
    bool readsText() const;
    static bool mayAsk(const DefaultsStore& defaults, const std::optional<QString>& bundleIdentifier);
    // The engine of a process by its executable and the files it maps.
    static std::optional<Engine> engine(const QString& executable, const QStringList& mappedFiles);

    // Main thread, once: prepares the front app, and again whenever another app is activated and
    // a second after the settings change. A second call does nothing.
    void start();
    // Main thread. Looks at the app on the worker queue and tells `prepared`, on the main thread,
    // what became of it.
    void prepare(std::optional<qint64> processIdentifier, const std::optional<QString>& bundleIdentifier);
    // Main thread. Nothing was ever turned on, so there is nothing to turn off; kept for the
    // places that stop reading (the setting turned off, quitting).
    void withdrawAll() { }
    // While quitting: waits for a preparation under way, so nothing reads the bus afterwards.
    void withdrawBeforeTermination();

signals:
    void prepared(Preparation preparation);

private:
    std::optional<Engine> engine(qint64 processIdentifier);
    void prepareFrontApp();
    void scheduleRefresh();
    void refresh();

    DefaultsStore& defaults_;
    QDBusConnection bus_;
    QString procRoot_;
    // By executable path, engine-less ones included; only touched on the worker.
    QHash<QString, std::optional<Engine>> engines_;
    bool isStarted_ = false;
    bool refreshPending_ = false;
    // Last, so its thread has finished before what its tasks use goes.
    SerialQueue worker_ {"no.kelmora.tarvik.web-app-accessibility"};
};
