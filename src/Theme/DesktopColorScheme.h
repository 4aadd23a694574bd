#pragma once

#include <QObject>
#include <optional>

// The desktop's light or dark preference, for windows that follow the system. The application
// wires the desktop's own setting; without one the theme falls back to the application palette.
class DesktopColorScheme : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // None while the desktop states no preference.
    virtual std::optional<bool> prefersDark() const = 0;

signals:
    void changed();
};
