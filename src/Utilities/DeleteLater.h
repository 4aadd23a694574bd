#pragma once

#include <QObject>

// Deleter for a std::unique_ptr to a QObject that may still be delivering a signal when its
// owner lets go: network replies and keyring jobs.
struct DeleteLater {
    void operator()(QObject* object) const { object->deleteLater(); }
};
