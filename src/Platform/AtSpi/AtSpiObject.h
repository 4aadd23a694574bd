#pragma once

#include <QHash>
#include <QString>

// An accessible object on the accessibility bus: the bus name of the app that serves it and
// its object path. Two references denote the same object when both parts are equal.
struct AtSpiObject {
    QString service;
    QString path;

    bool isNull() const { return service.isEmpty() || path.isEmpty(); }
    bool operator==(const AtSpiObject&) const = default;
};

inline size_t qHash(const AtSpiObject& object, size_t seed = 0)
{
    return qHashMulti(seed, object.service, object.path);
}
