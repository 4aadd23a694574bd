#pragma once

#include <QObject>
#include <optional>

// The desktop's light or dark preference, for views that follow the system. The application
// wires the desktop's own setting; a view without one falls back to the application palette.
class DesktopColorScheme : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // None while the desktop states no preference.
    virtual std::optional<bool> prefersDark() const = 0;

signals:
    void changed();
};
