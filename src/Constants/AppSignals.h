#pragma once

#include <QObject>

// The app-wide notifications, one signal each, on one shared object. Subsystems add their
// signals here as they arrive.
class AppSignals : public QObject {
    Q_OBJECT

public:
    static AppSignals& shared();
};
