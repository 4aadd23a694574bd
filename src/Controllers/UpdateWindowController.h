#pragma once

#include "Models/AppVersion.h"

#include <QObject>
#include <QPointer>
#include <QQuickView>

class DefaultsStore;
class UpdateService;

// The "Software Update" window around the update sheet: fixed in size, closable, centred. There
// is only ever one; a request while it is open raises it.
class UpdateWindowController : public QObject {
    Q_OBJECT

public:
    UpdateWindowController(UpdateService& service, DefaultsStore& defaults, QObject* parent = nullptr);
    ~UpdateWindowController() override;

    void show(const AppVersion& update);
    // The open window, for tests; none when closed.
    QQuickView* window() const { return window_; }

private:
    UpdateService& service_;
    DefaultsStore& defaults_;
    QPointer<QQuickView> window_;
};
